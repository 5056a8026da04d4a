#pragma once

#include "Modules/UI/Toolbox/AbstractToolboxSection.h"

#include <QString>

namespace tsr::ui {

// The page of a section whose editors are not in the program yet: its title and nothing else.
class EmptyToolboxSection : public AbstractToolboxSection {
    Q_OBJECT

public:
    EmptyToolboxSection(QString const& title, QWidget* parent = nullptr);

    QString Title() const;

private:
    QString m_title;
};

} // namespace tsr::ui
