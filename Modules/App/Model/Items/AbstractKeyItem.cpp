/*
 * Defines the defaulted virtual destructor out of line, so key items can be destroyed through base
 * pointers.
 */
#include "Modules/App/Model/Items/AbstractKeyItem.h"

namespace tsr::app {

AbstractKeyItem::~AbstractKeyItem() = default;

} // namespace tsr::app
