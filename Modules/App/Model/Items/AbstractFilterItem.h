#pragma once

#include "Modules/App/Model/Items/AbstractRenderItem.h"
#include "Modules/App/Model/Items/FilterItemType.h"

#include <memory>
#include <vector>

namespace kvn::image {
class KvImageProcessor;
}

namespace tsr::app {

// A filter step of a layer: queues at most one operation on the image processor.
class AbstractFilterItem : public AbstractRenderItem {
public:
    ~AbstractFilterItem() override;

    virtual FilterItemType Type() const = 0;
    // Queues the step with the current parameters at the render scale. The caller has already
    // checked the flags; a value the processor refuses queues nothing and is not reported.
    virtual void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const = 0;
    // Appends a clone with the same id, flags and parameters.
    virtual void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const = 0;

protected:
    AbstractFilterItem() = default;
    AbstractFilterItem(AbstractFilterItem const&) = default;
    AbstractFilterItem& operator=(AbstractFilterItem const&) = default;
};

} // namespace tsr::app
