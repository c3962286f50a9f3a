// "Configure Global GPIs": the rows of the renderer boards' inputs or of the
// GPI manager's pins, what OK makes of the ticks and files, the file
// chosen by a double click, and Enter editing a row's file in place.

#include "devices/zarn/GlobalGpiControl.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "platform/registry/RegistryStore.h"
#include "support/WidgetApplication.h"
#include "ui/clipdevices/GlobalGpiDlg.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace orvia::test {
namespace {

using devices::CGlobalGpiControl;
using devices::GlobalGpiInputs;
using ui::CGlobalGPIDlg;

GlobalGpiInputs BoardInputs(bool open)
{
    GlobalGpiInputs inputs;
    inputs.isOpen = [open] { return open; };
    inputs.isConnectedInput = [](int32_t gpi) { return gpi >= 1 && gpi <= 4; };
    inputs.listText = [](int32_t gpi) { return QString::asprintf("* GPI %2d : INPUT (deck %d)", gpi, gpi); };
    return inputs;
}

QStringList Column(const QTreeWidget& list, int column)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts.append(list.topLevelItem(i)->text(column));
    return texts;
}

QTreeWidgetItem& Row(const CGlobalGPIDlg& dialog, int row)
{
    return *dialog.List()->topLevelItem(row);
}

class GlobalGpiDlgTest : public ::testing::Test
{
protected:
    GlobalGpiDlgTest() { WidgetApplication(); }
    CGlobalGpiControl boards{nullptr};
};

TEST_F(GlobalGpiDlgTest, TheBoardsInputsAreListedWithTheirAssignments)
{
    boards.SetInputs(BoardInputs(true));
    boards.Map().Set(3, 1, QStringLiteral("15"));
    boards.Map().Set(4, 0, QStringLiteral("/messages/weather.orv"));
    CGlobalGPIDlg dialog(nullptr, &boards);
    EXPECT_EQ(Column(*dialog.List(), CGlobalGPIDlg::kGpiColumn),
              (QStringList{"* GPI  1 : INPUT (deck 1)", "* GPI  2 : INPUT (deck 2)", "* GPI  3 : INPUT (deck 3)",
                           "* GPI  4 : INPUT (deck 4)"}));
    EXPECT_EQ(Column(*dialog.List(), CGlobalGPIDlg::kFileColumn),
              (QStringList{"", "", "15", "/messages/weather.orv"}));
    EXPECT_EQ(Row(dialog, 2).checkState(0), Qt::Checked);
    EXPECT_EQ(Row(dialog, 3).checkState(0), Qt::Unchecked);
    EXPECT_EQ(CGlobalGPIDlg::RowGpi(Row(dialog, 3)), 4);
    EXPECT_FALSE(dialog.EnableBox()->isChecked()) << "global GPIs are off";
}

TEST_F(GlobalGpiDlgTest, ClosedBoardsGiveAnEmptyList)
{
    boards.SetInputs(BoardInputs(false));
    boards.Map().SetOn(true);
    CGlobalGPIDlg dialog(nullptr, &boards);
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.EnableBox()->isChecked()) << "on, but the boards are closed";
    CGlobalGPIDlg none(nullptr, nullptr);
    EXPECT_EQ(none.List()->topLevelItemCount(), 0);
}

TEST_F(GlobalGpiDlgTest, OkMakesTheRowsTheBoardsAssignmentsAndStoresThem)
{
    boards.SetInputs(BoardInputs(true));
    boards.Map().Set(4, 0, QStringLiteral("/messages/weather.orv"));
    CGlobalGPIDlg dialog(nullptr, &boards);
    QString askedTitle;
    dialog.SetFileChooser([&](const QString& title, const QString&) {
        askedTitle = title;
        return QStringLiteral("/messages/news.orv");
    });
    Q_EMIT dialog.List()->itemDoubleClicked(&Row(dialog, 0), 0);
    EXPECT_EQ(askedTitle, QStringLiteral("Select File To Assign To GPI 1"));
    Row(dialog, 0).setCheckState(0, Qt::Checked);
    Row(dialog, 1).setCheckState(0, Qt::Checked);  // ticked, no file: kept as enabled
    Row(dialog, 3).setText(CGlobalGPIDlg::kFileColumn, QString()); // unticked and empty: removed
    dialog.EnableBox()->setChecked(true);
    dialog.accept();

    int32_t enabled = 0;
    QString file;
    ASSERT_TRUE(boards.Map().Get(1, enabled, file));
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(file, QStringLiteral("/messages/news.orv"));
    ASSERT_TRUE(boards.Map().Get(2, enabled, file));
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_FALSE(boards.Map().Get(3, enabled, file));
    EXPECT_FALSE(boards.Map().Get(4, enabled, file));
    EXPECT_TRUE(boards.AreOn());
    EXPECT_TRUE(boards.HasRunningWorker());
    const QString stored = QStringLiteral("Zarn Config\\GlobalGPIs");
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetString(stored, QStringLiteral("01 File")),
              QStringLiteral("/messages/news.orv"));
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(stored, QStringLiteral("02 Enable"), 0), 1u);
    boards.Shutdown();
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Zarn Config"));
}

TEST_F(GlobalGpiDlgTest, EnterInTheListEditsTheRowsFileInsteadOfClosing)
{
    boards.SetInputs(BoardInputs(true));
    CGlobalGPIDlg dialog(nullptr, &boards);
    dialog.show();
    dialog.List()->setCurrentItem(&Row(dialog, 1));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.List(), &enter);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    auto* editor = dialog.List()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "an edit opens on the row's file";
    EXPECT_TRUE(editor->isVisible());
    dialog.reject();
}

TEST_F(GlobalGpiDlgTest, WithTheManagerItsInputPinsAreListedAndBecomeGlobal)
{
    events::SimulatedGpiBoard board;
    board.AddGenericDevice({4, -1, {}});
    CDialogLEGpioMgr manager(&board, nullptr);
    ASSERT_GT(manager.GetGPICount(), 0);
    for (int32_t number = 1; number <= 4; ++number) {
        CGPIPin* pin = manager.FindPin(number);
        ASSERT_NE(pin, nullptr);
        pin->enabled = number != 4;
        pin->direction = number == 3 ? CGPIPin::kOutput : CGPIPin::kInput;
        pin->description = QString::asprintf("Pin %d", number);
        pin->SetOperation(kGpiUnassigned);
    }
    manager.FindPin(2)->SetOperation(kGpiGlobal);
    manager.FindPin(2)->file = QStringLiteral("12");
    boards.SetInputs(BoardInputs(true));

    CGlobalGPIDlg dialog(&manager, &boards);
    EXPECT_EQ(Column(*dialog.List(), 0), (QStringList{"01: Pin 1", "02: Pin 2"})) << "inputs in use only";
    EXPECT_EQ(Column(*dialog.List(), 1), (QStringList{"", "12"}));
    EXPECT_EQ(Row(dialog, 1).checkState(0), Qt::Checked);
    Row(dialog, 0).setCheckState(0, Qt::Checked);
    Row(dialog, 0).setText(1, QStringLiteral("/messages/a.orv"));
    Row(dialog, 1).setCheckState(0, Qt::Unchecked);
    dialog.EnableBox()->setChecked(true);
    dialog.accept();

    EXPECT_EQ(manager.FindPin(1)->operation, kGpiGlobal);
    EXPECT_EQ(manager.FindPin(1)->file, QStringLiteral("/messages/a.orv"));
    EXPECT_EQ(manager.FindPin(2)->operation, kGpiUnassigned);
    ASSERT_EQ(manager.GetGlobalGPIMap().size(), 1u);
    EXPECT_EQ(manager.GetGlobalGPIMap().begin()->first, 1);
    EXPECT_TRUE(manager.AreGlobalGpisEnabled());
    EXPECT_TRUE(boards.Map().Assignments().empty()) << "the manager's pins are not the boards'";
    EXPECT_FALSE(boards.AreOn());
}

TEST_F(GlobalGpiDlgTest, APinNumberBelowTenHasALeadingZero)
{
    CGPIPin pin;
    pin.description = QStringLiteral("Studio");
    pin.number = 9;
    EXPECT_EQ(CGlobalGPIDlg::PinRowText(pin), QStringLiteral("09: Studio"));
    pin.number = 10;
    EXPECT_EQ(CGlobalGPIDlg::PinRowText(pin), QStringLiteral("10: Studio"));
}

} // namespace
} // namespace orvia::test
