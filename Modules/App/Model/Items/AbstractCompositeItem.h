#pragma once

#include "Modules/App/Model/Items/AbstractRenderItem.h"
#include "Modules/App/Model/Items/CompositeItemType.h"

#include <memory>
#include <vector>

namespace kvn::image {
class KvImageProcessor;
}
namespace kvn::maths {
class KvRect;
}

namespace tsr::app {

// A photographic effect on the finished canvas picture: queues at most one operation on the
// image processor.
class AbstractCompositeItem : public AbstractRenderItem {
public:
    ~AbstractCompositeItem() override;

    virtual CompositeItemType Type() const = 0;
    // Queues the effect over `canvas` (the canvas's rectangle in the picture) at `renderScale`
    // (full-size canvas pixels to picture pixels). The caller has already checked the flags; a
    // value the processor refuses queues nothing and is not reported.
    virtual void AddToImageProcessor(kvn::image::KvImageProcessor& processor, kvn::maths::KvRect const& canvas,
                                     double renderScale) const = 0;
    // Appends a clone with the same id, flags and parameters.
    virtual void CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const = 0;

protected:
    AbstractCompositeItem() = default;
    AbstractCompositeItem(AbstractCompositeItem const&) = default;
    AbstractCompositeItem& operator=(AbstractCompositeItem const&) = default;
};

} // namespace tsr::app
