/*
 * Builds a placeholder page with a title label at the top of a vertical layout. A stretch below
 * the label keeps it at the top, and the title is kept for Title().
 */
#include "Modules/UI/Toolbox/EmptyToolboxSection.h"

#include "Modules/UI/Widgets/KitStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tsr::ui {

EmptyToolboxSection::EmptyToolboxSection(QString const& title, QWidget* parent)
    : AbstractToolboxSection(parent)
    , m_title(title)
{
    auto* label = new QLabel(title, this);
    // The object name lets the application style sheet address this label.
    label->setObjectName(QStringLiteral("ToolboxSectionTitle"));
    label->setFont(KitStyle::Font(12));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(label);
    layout->addStretch(1);
}

QString EmptyToolboxSection::Title() const
{
    return m_title;
}

} // namespace tsr::ui
