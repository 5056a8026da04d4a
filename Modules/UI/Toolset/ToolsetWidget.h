#pragma once

#include "Modules/UI/Model/TsrModelObserver.h"

#include "Modules/App/Model/Project/ToolsetPositionID.h"
#include "Modules/App/Model/Project/ToolsetSections.h"
#include "Modules/App/Model/Project/ToolsetStateID.h"

#include <QFrame>

#include <memory>

namespace tsr::ui {

class ToolsetButton;

// The column of section buttons over the canvas. A click writes the section into the project and
// announces it; the bar changes its own look only when the announcement comes back to it, so it
// works once the main window has registered it for DataProject and DataInterface.
class ToolsetWidget : public QFrame, public TsrModelObserver {
    Q_OBJECT

public:
    explicit ToolsetWidget(QWidget* parent = nullptr);
    ~ToolsetWidget() override;

    // The width the column asks for: with labels when expanded, icons only when minimised.
    int ButtonLayoutWidth() const;
    // Apply a look; neither writes the project.
    void SetToolsetState(app::ToolsetStateID state);
    void SetToolsetPosition(app::ToolsetPositionID position);
    // Write the value into the current project and announce it.
    void NotifyToolsetSectionChanged(app::ToolsetSections section);
    void NotifyToolsetStateChanged(app::ToolsetStateID state);

    // Null for 11 and 12.
    ToolsetButton* Button(app::ToolsetSections section) const;

    void ModelDataChanged(DataType type, QUuid const& id, FieldType field) override;

signals:
    void MinimiseToolset(bool minimise);

private slots:
    void SlotButtonChecked();
    void SlotCycleToolsetDown();
    void SlotCycleToolsetUp();
    void SlotToolsetSlideClicked();

private:
    void ApplyStoredLook();
    void Announce(DataType type, FieldType field);

    class ToolsetWidgetImpl;
    std::unique_ptr<ToolsetWidgetImpl> d;
};

} // namespace tsr::ui
