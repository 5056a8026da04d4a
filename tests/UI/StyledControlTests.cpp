/*
 * Tests the styled widgets: the fonts, focus policies, heights and object names set by their
 * constructors, the combo box with a custom popup, the colour picker's swatch and dialog, the
 * table widget's row moves and takes, the name-editing delegate and the compiled-in kit pictures.
 * Widgets that need to be laid out or clicked are created on the heap and passed to
 * StyledHost::Show; the rest are checked without being shown. A modal colour dialog is answered by
 * a self-deleting polling timer, set up before the click that opens it.
 */
#include "UI/UiTestSupport.h"

#include "Modules/UI/Widgets/CheckBox.h"
#include "Modules/UI/Widgets/ColorPickerWidget.h"
#include "Modules/UI/Widgets/ComboBox.h"
#include "Modules/UI/Widgets/ComboBoxCustomPopup.h"
#include "Modules/UI/Widgets/LineEditDelegate.h"
#include "Modules/UI/Widgets/TabWidget.h"
#include "Modules/UI/Widgets/TableWidget.h"
#include "Modules/UI/Widgets/ToolboxLabel.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>

namespace tsr::ui::test {
namespace {

TEST(StyledControlTest, FontsFocusAndObjectNames)
{
    QWidget parent;
    QFont parentFont(QStringLiteral("Sans"), 17);
    parent.setFont(parentFont);
    CheckBox plain(&parent);
    // A CheckBox without text keeps the font inherited from its parent, while one built with text
    // switches to the application's default font at 11 points.
    EXPECT_EQ(plain.font().pointSize(), 17);
    CheckBox withText(QStringLiteral("Invert"), &parent);
    EXPECT_EQ(withText.font().pointSize(), 11);
    EXPECT_EQ(withText.font().family(), Application::DEFAULT_FONT);

    ComboBox combo;
    // The plain ComboBox never takes focus, but the custom-popup variant does; both are capped at
    // a height of 25.
    EXPECT_EQ(combo.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(combo.maximumHeight(), 25);
    ComboBoxCustomPopup custom;
    EXPECT_NE(custom.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(custom.maximumHeight(), 25);

    ToolboxLabel label(QStringLiteral("Radius"));
    EXPECT_EQ(label.objectName(), QStringLiteral("ToolboxLabel"));
    EXPECT_EQ(label.font().pointSize(), 11);
    TabWidget tabs;
    EXPECT_EQ(tabs.font().pointSize(), 12);
    // The tab widget's style sheet refers to the compiled-in selected-tab picture.
    EXPECT_TRUE(tabs.styleSheet().contains(QStringLiteral(":Tab/TabSelected.png")));
}

TEST(ComboBoxCustomPopupTest, PressingAnEntryReportsItsRow)
{
    StyledHost host;
    auto* combo = new ComboBoxCustomPopup;
    for (QString name : {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Drop")})
        combo->AddCustomItem(QIcon(QStringLiteral(":Icons/Reset.png")), name);
    host.Show(combo);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Drop"));
    QSignalSpy chosen(combo, &ComboBoxCustomPopup::CustomItemChosen);

    // The popup's view is a QListWidget with 48 by 48 icons.
    combo->showPopup();
    auto* list = qobject_cast<QListWidget*>(combo->view());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->iconSize(), QSize(48, 48));
    // A press alone, with no release, is enough to report the row: the third entry reports 2.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    combo->hidePopup();
}

QImage Swatch(ColorPickerWidget const& picker)
{
    // Renders the picker's icon at 12 by 12, the size the pixel checks below assume.
    return picker.icon().pixmap(12, 12).toImage();
}

TEST(ColorPickerWidgetTest, SwatchIsFramedOnlyWhileEnabled)
{
    ColorPickerWidget picker(Qt::red);
    EXPECT_EQ(picker.objectName(), QStringLiteral("ColorPickerWidget"));
    EXPECT_EQ(picker.maximumHeight(), 24);
    EXPECT_EQ(picker.focusPolicy(), Qt::NoFocus);
    // While enabled, the corners show a grey frame of (66, 66, 66) and the inside shows the
    // colour.
    EXPECT_EQ(PixelAt(Swatch(picker), 0, 0), QColor(66, 66, 66));
    EXPECT_EQ(PixelAt(Swatch(picker), 11, 11), QColor(66, 66, 66));
    EXPECT_EQ(PixelAt(Swatch(picker), 5, 5), QColor(Qt::red));

    picker.setEnabled(false);
    // While disabled, the whole swatch is the colour, edges included; enabling it again brings the
    // frame back.
    EXPECT_EQ(PixelAt(Swatch(picker), 0, 0), QColor(Qt::red));
    EXPECT_EQ(PixelAt(Swatch(picker), 11, 5), QColor(Qt::red));
    picker.setEnabled(true);
    EXPECT_EQ(PixelAt(Swatch(picker), 0, 0), QColor(66, 66, 66));

    picker.SetColor(QColor(10, 200, 30));
    EXPECT_EQ(picker.Color(), QColor(10, 200, 30));
    EXPECT_EQ(PixelAt(Swatch(picker), 6, 6), QColor(10, 200, 30));
}

// Answers the colour dialog as soon as it is open.
void AnswerColourDialog(std::function<void(QColorDialog*)> answer)
{
    // The timer is created on the heap and deletes itself once it finds the dialog. It must be
    // started before the click, because the dialog's exec does not return until it is answered.
    auto* poll = new QTimer;
    // Using poll as the connection's context ties the connection's life to the timer.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}

TEST(ColorPickerWidgetTest, CancelledDialogChangesNothingAndAcceptedOneReports)
{
    StyledHost host;
    auto* picker = new ColorPickerWidget(Qt::red);
    host.Show(picker);
    QSignalSpy changed(picker, &ColorPickerWidget::ColorChanged);

    AnswerColourDialog([](QColorDialog* dialog) {
        dialog->setCurrentColor(Qt::blue);
        dialog->reject();
    });
    // A cancelled dialog emits nothing and keeps red, even though blue was chosen inside it.
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(picker->Color(), QColor(Qt::red));

    AnswerColourDialog([](QColorDialog* dialog) {
        // The dialog opens on the picker's current colour, and accepting it unchanged still counts
        // as a change.
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::red));
        dialog->accept();
    });
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);

    AnswerColourDialog([](QColorDialog* dialog) {
        dialog->setCurrentColor(Qt::blue);
        dialog->accept();
    });
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(picker->Color(), QColor(Qt::blue));
}

class TableWidgetTest : public ::testing::Test {
protected:
    TableWidgetTest()
    {
        // Fills every cell with its own row and column, such as "2:1", so the Row strings below
        // show where each item went.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                table.setItem(row, column, new QTableWidgetItem(QStringLiteral("%1:%2").arg(row).arg(column)));
        }
    }

    QString Row(int row) const
    {
        QStringList texts;
        for (int column = 0; column < 3; ++column)
            texts << (table.item(row, column) ? table.item(row, column)->text() : QStringLiteral("-"));
        return texts.join(QLatin1Char(' '));
    }

    TableWidget table{3, 3};
};

TEST_F(TableWidgetTest, MoveRowSwapsWholeRowsSilently)
{
    QSignalSpy changed(&table, &QTableWidget::itemChanged);
    QSignalSpy current(&table, &QTableWidget::currentCellChanged);
    // MoveRow(2, true) swaps row 2 with the row above it, and MoveRow(0, false) swaps row 0 with
    // the row below it.
    table.MoveRow(2, true);
    EXPECT_EQ(Row(0), QStringLiteral("0:0 0:1 0:2"));
    EXPECT_EQ(Row(1), QStringLiteral("2:0 2:1 2:2"));
    EXPECT_EQ(Row(2), QStringLiteral("1:0 1:1 1:2"));
    table.MoveRow(0, false);
    EXPECT_EQ(Row(0), QStringLiteral("2:0 2:1 2:2"));
    EXPECT_EQ(Row(1), QStringLiteral("0:0 0:1 0:2"));
    // The swaps emit neither itemChanged nor currentCellChanged.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(current.count(), 0);

    // A move without a neighbour keeps every item where it is.
    table.MoveRow(0, true);
    table.MoveRow(2, false);
    EXPECT_EQ(Row(0), QStringLiteral("2:0 2:1 2:2"));
    EXPECT_EQ(Row(2), QStringLiteral("1:0 1:1 1:2"));
}

TEST_F(TableWidgetTest, TakeRowEmptiesTheCellsAndSetRowFillsThem)
{
    delete table.takeItem(1, 1);
    // TakeRow returns one entry per column, including a null for the cell already emptied, and
    // leaves the whole row empty.
    const QList<QTableWidgetItem*> items = table.TakeRow(1);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1], nullptr);
    EXPECT_EQ(Row(1), QStringLiteral("- - -"));
    table.SetRow(1, items);
    // SetRow puts the items back column by column, keeping the null gap in the middle.
    EXPECT_EQ(Row(1), QStringLiteral("1:0 - 1:2"));
    // The taken items no longer belong to the table, so the test deletes them itself.
    qDeleteAll(table.TakeRow(0));
    EXPECT_EQ(Row(0), QStringLiteral("- - -"));
}

TEST_F(TableWidgetTest, NeverKeepsFocusAndDraggingDoesNotSelect)
{
    StyledHost host;
    auto* shown = new TableWidget(3, 2);
    for (int row = 0; row < 3; ++row)
        shown->setItem(row, 1, new QTableWidgetItem(QStringLiteral("Mask %1").arg(row)));
    host.Show(shown);
    // A TableWidget sets its own object name, whole-row single selection and no grid.
    EXPECT_EQ(shown->objectName(), QStringLiteral("MaskTable"));
    EXPECT_EQ(shown->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(shown->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(shown->showGrid());

    QWidget* viewport = shown->viewport();
    const QPoint first = shown->visualItemRect(shown->item(0, 1)).center();
    const QPoint last = shown->visualItemRect(shown->item(2, 1)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, first);
    // Dragging from the first row to the last leaves only the first row selected.
    QTest::mouseMove(viewport, last);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, last);
    ASSERT_EQ(shown->selectedItems().size(), 1);
    EXPECT_EQ(shown->selectedItems().at(0)->row(), 0);

    // Even in the active window, an explicit setFocus is refused.
    QApplication::setActiveWindow(host.Widget());
    shown->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(shown->hasFocus());
}

TEST(LineEditDelegateTest, EditsNamesOfAtMostSixtyFourCharacters)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("Mask 1"), Qt::EditRole);
    LineEditDelegate delegate;
    QWidget parent;
    QStyleOptionViewItem option;
    option.rect = QRect(4, 5, 120, 20);
    const QModelIndex index = model.index(0, 0);
    auto* editor = qobject_cast<QLineEdit*>(delegate.createEditor(&parent, option, index));
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->hasFrame());
    EXPECT_EQ(editor->contextMenuPolicy(), Qt::NoContextMenu);
    delegate.updateEditorGeometry(editor, option, index);
    // The editor takes exactly the option's rectangle.
    EXPECT_EQ(editor->geometry(), option.rect);

    delegate.setEditorData(editor, index);
    EXPECT_EQ(editor->text(), QStringLiteral("Mask 1"));
    editor->clear();
    // Typing 70 characters stores only 64.
    QTest::keyClicks(editor, QString(70, QLatin1Char('n')));
    delegate.setModelData(editor, &model, index);
    EXPECT_EQ(model.data(index, Qt::EditRole).toString(), QString(64, QLatin1Char('n')));
    editor->clear();
    delegate.setModelData(editor, &model, index);
    // An empty editor stores an empty name rather than keeping the old one.
    EXPECT_EQ(model.data(index, Qt::EditRole).toString(), QString());
}

TEST(KitResourcesTest, EveryNamedPictureIsCompiledInAtItsSize)
{
    struct Case {
        const char* path;
        QSize size;
    };
    const Case cases[] = {
        {":Button/ButtonDefault.png", {124, 27}},          {":Button/ButtonOver.png", {124, 27}},
        {":Button/ButtonDown.png", {124, 27}},             {":Button/ButtonDisabled.png", {124, 27}},
        {":Button/PopupButtonTextDefault.png", {91, 27}},  {":Button/PopupButtonTextDown.png", {91, 27}},
        {":Button/PopupButtonMenuDefault.png", {33, 27}},  {":Button/PopupButtonMenuDown.png", {33, 27}},
        {":Tab/TabSelected.png", {114, 25}},               {":Tab/TabUnselectedDefault.png", {114, 25}},
        {":Tab/TabUnselectedOver.png", {114, 25}},         {":/Toolbox/FilterTitle.png", {274, 25}},
        {":/Toolbox/FilterTitleCollapsed.png", {274, 25}}, {":Slider/SliderHandle.png", {16, 16}},
        {":Slider/SliderHandleOver.png", {16, 16}},        {":Slider/SliderHandleDisabled.png", {16, 16}},
        {":CheckBox/TickboxTickedDefaultColor.png", {16, 16}}, {":CheckBox/TickboxFlameTickedDown.png", {16, 16}},
        {":Icons/ArrowLeft.png", {16, 16}},                {":Icons/ResetDisabled.png", {16, 16}},
    };
    // Each listed picture must load from the resources at exactly the given size; an image that
    // fails to load has an empty size and fails the check.
    for (Case const& c : cases)
        EXPECT_EQ(QImage(QString::fromLatin1(c.path)).size(), c.size) << c.path;
    // The application style sheet contains the selector for the default button.
    EXPECT_TRUE(ApplicationStyleSheet().contains(QStringLiteral("QPushButton#ButtonDefault")));
}

} // namespace
} // namespace tsr::ui::test
