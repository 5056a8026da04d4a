#include "Modules/UI/Widgets/KitStyle.h"

#include "Modules/UI/Application/Application.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace tsr::ui {

namespace {

// Qt 6 multiplies a spin box step by ten while Control is held; the value controls give Control
// a step of its own instead.
class KitProxyStyle : public QProxyStyle {
public:
    KitProxyStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    int styleHint(StyleHint hint, QStyleOption const* option, QWidget const* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_SpinBox_StepModifier)
            return Qt::NoModifier;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QStyle* KitStyle::Shared()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new KitProxyStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

QFont KitStyle::Font(int pointSize)
{
    QFont font(Application::DEFAULT_FONT, pointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace tsr::ui
