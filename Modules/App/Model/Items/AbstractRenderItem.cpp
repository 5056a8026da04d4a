#include "Modules/App/Model/Items/AbstractRenderItem.h"

namespace tsr::app {

// Out of line so the vtable lives in the library; lists release items through base pointers.
AbstractRenderItem::~AbstractRenderItem() = default;

} // namespace tsr::app
