#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include <QColor>

namespace tsr::app {

// Replaces the colour bytes of every pixel with one colour and keeps the alpha, so the layer
// becomes a flat cut-out. Only the colour's red, green and blue are saved and used.
class SilhouetteFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    SilhouetteFilterItem();
    explicit SilhouetteFilterItem(QColor const& color);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemSilhouette; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    QColor Color() const { return m_color; }
    void SetColor(QColor const& color) { m_color = color; }

private:
    QColor m_color = QColor(0, 0, 0);
};

} // namespace tsr::app
