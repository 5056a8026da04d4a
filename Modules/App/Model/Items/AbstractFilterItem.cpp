/*
 * Defines the defaulted virtual destructor out of line, so filter items can be destroyed through
 * base pointers.
 */
#include "Modules/App/Model/Items/AbstractFilterItem.h"

namespace tsr::app {

AbstractFilterItem::~AbstractFilterItem() = default;

} // namespace tsr::app
