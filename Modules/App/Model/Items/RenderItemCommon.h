#pragma once

#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomElement>
#include <QString>
#include <QUuid>
#include <QXmlStreamWriter>

namespace tsr::app {

// The fields every concrete item has (id, enabled, collapsed, active) over one family base,
// with the element frame that all items share: the attributes "collapsed" then "enabled", the
// parameters as children, and an XmlException turned into the status it carries.
template <typename FamilyBase>
class RenderItemCommon : public FamilyBase {
public:
    QUuid const& Id() const override { return m_id; }
    bool IsEnabled() const override { return m_enabled; }
    bool IsCollapsed() const override { return m_collapsed; }
    bool IsActive() const override { return m_active; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    void SetCollapsed(bool collapsed) override { m_collapsed = collapsed; }
    void SetActive(bool active) override { m_active = active; }

    // Reads the item's own element. Nothing is rolled back: the values stored before a failure
    // keep their new values. The id and the active flag are never read.
    TSerr LoadFromXml(QDomElement& element) override
    {
        try {
            ReadXml(element);
        } catch (XmlException const& e) {
            return e.Status();
        }
        return TSSuccess;
    }

    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    virtual void ReadXml(QDomElement const& element) = 0;

protected:
    // Which of the two attributes a class reads first; it decides which flag is already stored
    // when the other one is missing.
    enum class FlagOrder { CollapsedFirst, EnabledFirst };

    RenderItemCommon(bool enabled, bool collapsed)
        : m_id(QUuid::createUuid())
        , m_enabled(enabled)
        , m_collapsed(collapsed)
    {
    }
    RenderItemCommon(RenderItemCommon const&) = default;
    RenderItemCommon& operator=(RenderItemCommon const&) = default;

    // Writes the item element with writeChildren() inside. A value without a text form ends the
    // write with its status; the element is closed all the same so that the rest of the file
    // stays well-formed.
    template <typename WriteChildren>
    TSerr WriteItemElement(QXmlStreamWriter& writer, QString const& element, WriteChildren&& writeChildren) const
    {
        writer.writeStartElement(element);
        try {
            WriteXmlAttribute(writer, QStringLiteral("collapsed"), m_collapsed);
            WriteXmlAttribute(writer, QStringLiteral("enabled"), m_enabled);
            writeChildren();
        } catch (XmlException const& e) {
            writer.writeEndElement();
            return e.Status();
        }
        writer.writeEndElement();
        return TSSuccess;
    }

    // A child element that holds further elements or attributes; closed also when its content
    // fails, so that the item element can be closed after it.
    template <typename WriteContent>
    static void WriteNestedElement(QXmlStreamWriter& writer, QString const& element, WriteContent&& writeContent)
    {
        writer.writeStartElement(element);
        try {
            writeContent();
        } catch (XmlException const&) {
            writer.writeEndElement();
            throw;
        }
        writer.writeEndElement();
    }

    // Stores each flag as soon as it is read.
    void ReadFlags(QDomElement const& element, FlagOrder order)
    {
        if (order == FlagOrder::EnabledFirst)
            m_enabled = GetXmlAttribute<bool>(element, QStringLiteral("enabled"), false);
        m_collapsed = GetXmlAttribute<bool>(element, QStringLiteral("collapsed"), false);
        if (order == FlagOrder::CollapsedFirst)
            m_enabled = GetXmlAttribute<bool>(element, QStringLiteral("enabled"), false);
    }

    // Parameters are plain text children; items never write CDATA and read with the required
    // flag clear, so an empty child fails as a value that does not convert.
    template <XmlValueType T>
    static void WriteValue(QXmlStreamWriter& writer, QString const& name, T const& value)
    {
        WriteXmlElement(writer, value, name, false);
    }
    template <XmlValueType T>
    static T ReadValue(QDomElement const& element, QString const& name)
    {
        return GetXmlElementValue<T>(element, name, false);
    }

    // A stored enumeration must lie in low..high; anything else fails the load with message.
    static int RequireInRange(int value, int low, int high, char const* message)
    {
        if (value < low || value > high)
            throw XmlException(TSContentError, message);
        return value;
    }

private:
    QUuid m_id;
    bool m_enabled;
    bool m_collapsed;
    bool m_active = true;
};

} // namespace tsr::app
