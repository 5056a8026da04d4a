#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/TSerr.h"

#include <QBuffer>
#include <QByteArray>
#include <QDomDocument>
#include <QLocale>
#include <QString>
#include <QXmlStreamWriter>

#include <clocale>
#include <functional>
#include <string>

namespace xmltest {

// What a write produced inside a <project> root, without the XML declaration.
inline QByteArray WriteInRoot(std::function<void(QXmlStreamWriter&)> const& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.writeStartElement(QStringLiteral("project"));
    write(writer);
    writer.writeEndElement();
    buffer.close();
    return bytes;
}

inline QByteArray WriteItem(tsr::app::AbstractProjectItem const& item, tsr::app::TSerr* status = nullptr)
{
    return WriteInRoot([&](QXmlStreamWriter& writer) {
        tsr::app::TSerr const result = item.WriteToXml(writer);
        if (status)
            *status = result;
    });
}

// The root element of xml; the document keeps the tree alive.
inline QDomElement ParseRoot(QDomDocument& document, QByteArray const& xml)
{
    document.setContent(xml);
    return document.documentElement();
}

inline tsr::app::TSerr LoadItem(tsr::app::AbstractProjectItem& item, QByteArray const& xml)
{
    QDomDocument document;
    QDomElement root = ParseRoot(document, xml);
    return item.LoadFromXml(root);
}

// Switches the C library and Qt to German number conventions (decimal comma) while alive.
// Active() is false when the system has no German locale installed.
class GermanLocale {
public:
    GermanLocale()
        : m_previousQt(QLocale())
    {
        char const* const previous = std::setlocale(LC_ALL, nullptr);
        m_previousC = previous ? previous : "C";
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (m_active)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanLocale()
    {
        std::setlocale(LC_ALL, m_previousC.c_str());
        QLocale::setDefault(m_previousQt);
    }
    GermanLocale(GermanLocale const&) = delete;
    GermanLocale& operator=(GermanLocale const&) = delete;

    bool Active() const { return m_active; }

private:
    bool m_active = false;
    std::string m_previousC;
    QLocale m_previousQt;
};

} // namespace xmltest
