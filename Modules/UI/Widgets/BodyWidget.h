#pragma once

#include <QFrame>

namespace tsr::ui {

// The framed body under a TitleWidget; its host shows, hides, enables and disables it.
class BodyWidget : public QFrame {
    Q_OBJECT

public:
    explicit BodyWidget(QWidget* parent = nullptr);

    void DisableWidget(bool disabled);
};

} // namespace tsr::ui
