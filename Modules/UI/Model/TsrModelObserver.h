#pragma once

#include "Modules/UI/Model/AbstractModelObserver.h"
#include "Modules/UI/Model/DataType.h"
#include "Modules/UI/Model/FieldType.h"

#include <QUuid>

#include <memory>

namespace tsr::ui {

class TsrModel;

// The base of the program's observers (main window, toolset, toolbox and its sections, canvas
// view and scene). Include TsrModel.h to register.
using TsrModelObserver = AbstractModelObserver<std::shared_ptr<TsrModel>, QUuid, DataType, FieldType>;

} // namespace tsr::ui
