#pragma once

#include "Modules/UI/Model/DataType.h"
#include "Modules/UI/Model/FieldType.h"
#include "Modules/UI/Model/NotificationModel.h"
#include "Modules/UI/Model/TsrModelObserver.h"

#include <QUuid>

#include <memory>

namespace tsr::app {
class Project;
}

namespace tsr::ui {

class TsrDocument;

using TsrNotificationModel =
    NotificationModel<std::shared_ptr<app::Project>, QUuid, TsrModelObserver*, DataType, FieldType>;

// The one change-notification model of the program, built by the main window over the document.
// A notification carries only (data type, id, field): observers read the project itself through
// Document()->CurrentProject().
class TsrModel : public TsrNotificationModel, public std::enable_shared_from_this<TsrModel> {
public:
    // Keeps the document's current project alive for as long as the model lives.
    explicit TsrModel(std::shared_ptr<TsrDocument> const& document);
    ~TsrModel() override;

    std::shared_ptr<TsrDocument> Document() const;

    using TsrNotificationModel::DataInserted;
    using TsrNotificationModel::DataRemoved;
    void DataInserted(DataType type, QUuid const& id) override;
    void DataRemoved(DataType type, QUuid const& id) override;

private:
    class TsrModelImpl;
    std::unique_ptr<TsrModelImpl> d;
};

} // namespace tsr::ui
