/*
 * Constructs and destroys the shared page base; the page's parent widget owns it.
 */
#include "Modules/UI/Toolbox/AbstractToolboxSection.h"

namespace tsr::ui {

AbstractToolboxSection::AbstractToolboxSection(QWidget* parent)
    : QFrame(parent)
{
}

AbstractToolboxSection::~AbstractToolboxSection() = default;

} // namespace tsr::ui
