/*
 * Defines the defaulted virtual destructor out of line, so effect items can be destroyed through
 * base pointers.
 */
#include "Modules/App/Model/Items/AbstractCompositeItem.h"

namespace tsr::app {

AbstractCompositeItem::~AbstractCompositeItem() = default;

} // namespace tsr::app
