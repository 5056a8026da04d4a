#pragma once

#include "Modules/UI/Model/TsrModelObserver.h"

#include <QFrame>

namespace tsr::ui {

// The common base of the eleven toolbox pages: a frame that also observes the model. The toolbox
// dock uses only the widget side and registers each page with the model.
class AbstractToolboxSection : public QFrame, public TsrModelObserver {
    Q_OBJECT

public:
    explicit AbstractToolboxSection(QWidget* parent = nullptr);
    ~AbstractToolboxSection() override;
};

} // namespace tsr::ui
