#include "Modules/App/Model/AbstractProjectItem.h"

namespace tsr::app {

// Defined here so the vtable lives in the library: model objects are released through base
// pointers from other libraries.
AbstractProjectItem::~AbstractProjectItem() = default;

} // namespace tsr::app
