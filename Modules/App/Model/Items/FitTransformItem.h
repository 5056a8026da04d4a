#pragma once

#include "Modules/App/Model/Items/AbstractTransformItem.h"
#include "Modules/App/Model/Items/FitTo.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Records the reference a layer is fitted to; the render pipeline's fit helpers act on it.
class FitTransformItem : public RenderItemCommon<AbstractTransformItem> {
public:
    FitTransformItem();
    explicit FitTransformItem(FitTo fit);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    TransformItemType Type() const override { return TransformItemFit; }
    void CopyToVector(std::vector<std::shared_ptr<AbstractTransformItem>>& items) const override;

    FitTo Fit() const { return static_cast<FitTo>(m_fit); }
    void SetFit(FitTo fit) { m_fit = fit; }

private:
    int m_fit = FitNone;
};

} // namespace tsr::app
