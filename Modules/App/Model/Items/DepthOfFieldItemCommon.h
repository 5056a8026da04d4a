#pragma once

#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QPointF>

namespace tsr::app {

// The values of a depth of field and their file form, shared by the effect-list item and the
// background/extra-layer filter item: the render pipeline draws both in a step of its own, so
// neither queues anything. The origin is the focus point as an offset from the canvas centre in
// fractions of the canvas's width and height; the blur is in full-size pixels; spread and range
// are fractions of the canvas's longer side.
template <typename FamilyBase>
class DepthOfFieldItemCommon : public RenderItemCommon<FamilyBase> {
    using Common = RenderItemCommon<FamilyBase>;

public:
    void ReadXml(QDomElement const& element) override
    {
        Common::ReadFlags(element, Common::FlagOrder::CollapsedFirst);

        // Files without a readable shape take the focus line.
        try {
            m_type = Common::template ReadValue<int>(element, QStringLiteral("type"));
        } catch (XmlException const&) {
            m_type = 0;
        }

        QDomElement const origin = element.firstChildElement(QStringLiteral("origin"));
        if (origin.isNull())
            throw XmlException(TSContentError, "Depth of Field origin element is missing");
        // Both coordinates or neither.
        double const x = Common::template ReadValue<double>(origin, QStringLiteral("x"));
        double const y = Common::template ReadValue<double>(origin, QStringLiteral("y"));
        m_origin = QPointF(x, y);

        m_angle = Common::template ReadValue<double>(element, QStringLiteral("angle"));
        m_blur = Common::template ReadValue<unsigned int>(element, QStringLiteral("blur"));
        m_spread = Common::template ReadValue<double>(element, QStringLiteral("spread"));
        m_range = Common::template ReadValue<double>(element, QStringLiteral("range"));
        m_transparency = Common::template ReadValue<double>(element, QStringLiteral("transparency"));
    }

    kvn::image::KvDepthOfFieldType DOFType() const { return static_cast<kvn::image::KvDepthOfFieldType>(m_type); }
    void SetDOFType(kvn::image::KvDepthOfFieldType type) { m_type = type; }
    QPointF Origin() const { return m_origin; }
    void SetOrigin(QPointF const& origin) { m_origin = origin; }
    double Angle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = angle; }
    // Stored as the file holds it; the render step limits it to the picture.
    unsigned int Blur() const { return m_blur; }
    void SetBlur(unsigned int blur) { m_blur = blur; }
    double Spread() const { return m_spread; }
    void SetSpread(double spread) { m_spread = spread; }
    double Range() const { return m_range; }
    void SetRange(double range) { m_range = range; }
    double Transparency() const { return m_transparency; }
    void SetTransparency(double transparency) { m_transparency = transparency; }

protected:
    // A new item from the program is collapsed and off; one built from values is enabled and open.
    DepthOfFieldItemCommon()
        : Common(false, true)
    {
    }
    DepthOfFieldItemCommon(kvn::image::KvDepthOfFieldType type, QPointF const& origin, double angle,
                           unsigned int blur, double spread, double range, double transparency)
        : Common(true, false)
        , m_type(type)
        , m_origin(origin)
        , m_angle(angle)
        , m_blur(blur)
        , m_spread(spread)
        , m_range(range)
        , m_transparency(transparency)
    {
    }

    // The item element under the class's own element name.
    TSerr WriteDepthOfField(QXmlStreamWriter& writer, QString const& elementName) const
    {
        return Common::WriteItemElement(writer, elementName, [&] {
            Common::WriteValue(writer, QStringLiteral("type"), m_type);
            Common::WriteNestedElement(writer, QStringLiteral("origin"), [&] {
                Common::WriteValue(writer, QStringLiteral("x"), m_origin.x());
                Common::WriteValue(writer, QStringLiteral("y"), m_origin.y());
            });
            Common::WriteValue(writer, QStringLiteral("angle"), m_angle);
            Common::WriteValue(writer, QStringLiteral("blur"), m_blur);
            Common::WriteValue(writer, QStringLiteral("spread"), m_spread);
            Common::WriteValue(writer, QStringLiteral("range"), m_range);
            Common::WriteValue(writer, QStringLiteral("transparency"), m_transparency);
        });
    }

private:
    int m_type = 0;
    QPointF m_origin = QPointF(0.5, 0.5);
    double m_angle = 90.0;
    unsigned int m_blur = 20;
    double m_spread = 0.0;
    double m_range = 0.5;
    double m_transparency = 0.0;
};

} // namespace tsr::app
