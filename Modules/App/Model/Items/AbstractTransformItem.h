#pragma once

#include "Modules/App/Model/Items/AbstractRenderItem.h"
#include "Modules/App/Model/Items/TransformItemType.h"

#include <memory>
#include <vector>

namespace tsr::app {

// Where a layer lies on the canvas. Transform items queue nothing: the render pipeline reads
// their values itself.
class AbstractTransformItem : public AbstractRenderItem {
public:
    ~AbstractTransformItem() override;

    virtual TransformItemType Type() const = 0;
    // Appends a clone with the same id, flags and values.
    virtual void CopyToVector(std::vector<std::shared_ptr<AbstractTransformItem>>& items) const = 0;

protected:
    AbstractTransformItem() = default;
    AbstractTransformItem(AbstractTransformItem const&) = default;
    AbstractTransformItem& operator=(AbstractTransformItem const&) = default;
};

} // namespace tsr::app
