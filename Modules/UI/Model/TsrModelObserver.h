#pragma once

#include "Modules/UI/Model/AbstractModelObserver.h"
#include "Modules/UI/Model/DataType.h"
#include "Modules/UI/Model/FieldType.h"

#include <QUuid>

#include <memory>

namespace tsr::ui {

class TsrModel;

// The base of the program's observers (main window, toolset, toolbox and its sections, canvas
// view and scene). Include TsrModel.h where the observer registers.
using TsrModelObserver = AbstractModelObserver<std::shared_ptr<TsrModel>, QUuid, DataType, FieldType>;

// Takes a destroyed observer out of its model, also out of a delivery under way.
void NotifyObserverDestroyed(std::shared_ptr<TsrModel> const& model, TsrModelObserver* observer);

} // namespace tsr::ui
