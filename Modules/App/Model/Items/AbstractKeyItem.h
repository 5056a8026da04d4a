#pragma once

#include "Modules/App/Model/Items/AbstractRenderItem.h"
#include "Modules/App/Model/Items/KeyItemType.h"

#include <memory>
#include <vector>

namespace kvn::image {
class KvImageKeyer;
}

namespace tsr::app {

// A keying step: queues at most one operation on the keyer.
class AbstractKeyItem : public AbstractRenderItem {
public:
    ~AbstractKeyItem() override;

    virtual KeyItemType Type() const = 0;
    // Queues the step with the current parameters at the render scale (the canvas zoom for the
    // preview, 1 for export). The caller has already checked the flags. A value the keyer refuses
    // queues nothing and is not reported: that step is simply absent from the render.
    virtual void AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const = 0;
    // Appends a clone with the same id, flags and parameters.
    virtual void CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const = 0;

protected:
    AbstractKeyItem() = default;
    AbstractKeyItem(AbstractKeyItem const&) = default;
    AbstractKeyItem& operator=(AbstractKeyItem const&) = default;
};

} // namespace tsr::app
