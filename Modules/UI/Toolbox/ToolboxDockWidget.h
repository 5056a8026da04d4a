#pragma once

#include "Modules/UI/Model/TsrModelObserver.h"

#include "Modules/App/Model/Project/ToolsetSections.h"

#include <QDockWidget>

#include <memory>

class QStackedWidget;

namespace tsr::ui {

class AbstractToolboxSection;
class TsrModel;

// The dockable toolbox: a stack of the eleven section pages, the project's current section on
// top. It moves between the left and right dock areas and floats, but never closes or hides.
class ToolboxDockWidget : public QDockWidget, public TsrModelObserver {
    Q_OBJECT

public:
    ToolboxDockWidget(QString const& title, QWidget* parent = nullptr);
    ~ToolboxDockWidget() override;

    // Registers the dock, then every page in section order.
    void SetObservers(std::shared_ptr<TsrModel> const& model);

    QStackedWidget* Stack() const;
    // Null for 11 and 12.
    AbstractToolboxSection* Section(app::ToolsetSections section) const;

    using TsrModelObserver::ModelDataChanged;
    using TsrModelObserver::ModelDataInserted;
    using TsrModelObserver::ModelDataRemoved;
    void ModelDataInserted(DataType type, QUuid const& id) override;
    void ModelDataChanged(DataType type, QUuid const& id, FieldType field) override;
    void ModelDataRemoved(DataType type, QUuid const& id) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private slots:
    void SlotDockIsFloating(bool floating);
    void SlotDockVisibilityChanged(bool visible);

private:
    void Announce(DataType type, FieldType field);

    class ToolboxDockWidgetImpl;
    std::unique_ptr<ToolboxDockWidgetImpl> d;
};

} // namespace tsr::ui
