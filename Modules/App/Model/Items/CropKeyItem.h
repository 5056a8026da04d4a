/*
 * Declares a key-list item that holds four crop margins and, through its overrides, reads and
 * writes them as XML, hands them to the image keyer at a render scale and copies itself into an
 * item list.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Margins cut away from the matte, as fractions of the foreground's width (left, right) and
// height (top, bottom).
class CropKeyItem : public RenderItemCommon<AbstractKeyItem> {
public:
    CropKeyItem();
    // Takes the margins in the order left, right, bottom, top, which is also the field order.
    CropKeyItem(double left, double right, double bottom, double top);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    KeyItemType Type() const override { return KeyItemCrop; }
    void AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const override;

    double Left() const { return m_left; }
    // The setters store any value as given, with no range check.
    void SetLeft(double left) { m_left = left; }
    double Right() const { return m_right; }
    void SetRight(double right) { m_right = right; }
    double Bottom() const { return m_bottom; }
    void SetBottom(double bottom) { m_bottom = bottom; }
    double Top() const { return m_top; }
    void SetTop(double top) { m_top = top; }

private:
    // All four margins start at zero, so a default item cuts nothing away.
    double m_left = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
    double m_top = 0.0;
};

} // namespace tsr::app
