/*
 * Defines the defaulted virtual destructor out of line, so transform items can be destroyed
 * through base pointers.
 */
#include "Modules/App/Model/Items/AbstractTransformItem.h"

namespace tsr::app {

AbstractTransformItem::~AbstractTransformItem() = default;

} // namespace tsr::app
