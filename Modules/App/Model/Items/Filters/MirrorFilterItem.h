/*
 * Declares the mirror item: two booleans, one per axis, behind getters and setters, and the
 * overrides for loading, saving, copying and queuing.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Mirrors the picture horizontally and/or vertically. Only project files make one.
class MirrorFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    MirrorFilterItem();
    MirrorFilterItem(bool horizontal, bool vertical);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemMirror; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }

private:
    // Both are false by default, so a default item asks SetMirror for neither direction; with both
    // true, both directions are requested in one call.
    bool m_horizontal = false;
    bool m_vertical = false;
};

} // namespace tsr::app
