#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"

#include <QUuid>

namespace tsr::app {

// One parameter set of a key, filter, effect or transform step. Every item has an id that is
// never saved, the user's enabled switch and the panel's collapsed flag (both saved), and an
// active flag that the editor panels keep (never saved, true after every constructor).
class AbstractRenderItem : public AbstractProjectItem {
public:
    ~AbstractRenderItem() override;

    virtual QUuid const& Id() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool IsCollapsed() const = 0;
    virtual bool IsActive() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetCollapsed(bool collapsed) = 0;
    virtual void SetActive(bool active) = 0;

protected:
    AbstractRenderItem() = default;
    AbstractRenderItem(AbstractRenderItem const&) = default;
    AbstractRenderItem& operator=(AbstractRenderItem const&) = default;
};

} // namespace tsr::app
