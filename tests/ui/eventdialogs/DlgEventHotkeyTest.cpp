// The transition hot-key dialog: the shortcut its key field captures while
// it has the focus, the GPI pins it offers, and the key and GPI it gives
// the transition with the statements recorded while a macro records.

#include "ui/eventdialogs/DlgEventHotkey.h"

#include "document/ports/TransitionGpi.h"
#include "document/transformevents/TransformEvent.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPI.h"
#include "events/gpi/GPIPin.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "events/ports/GpiManagerHost.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hotkey_dialog_test {

constexpr uint16_t kF5Code = 0x3F;
constexpr uint16_t kKCode = 0x25;

class HotkeyGpiHost : public orvia::events::IGpiManagerHost
{
public:
    void ReadGlobalMessage(int32_t, const QString&) override {}
    void PlaylistTake() override {}
    void PlaylistLine(int32_t) override {}
    void Squeezeback(int32_t, uintptr_t, intptr_t) override {}
    void RunClockTimerAction(int32_t, void*, bool) override {}
    bool ActivateTransition(int32_t, int32_t, const QString&) override { return false; }
    bool OfferToWaitDialog(int32_t) override { return false; }
};

class LineRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

class GpiInputs : public orvia::ITransitionGpi
{
public:
    bool AssignTransition(CSceneGraph*, int32_t gpi, const QString& transition) override
    {
        calls.push_back(QStringLiteral("assign %1 %2").arg(gpi).arg(transition));
        return true;
    }
    void ReleaseTransition(CSceneGraph*, int32_t gpi, const QString& transition) override
    {
        calls.push_back(QStringLiteral("release %1 %2").arg(gpi).arg(transition));
    }
    std::vector<QString> calls;
};

// A key event as the window system delivers it to the focused field,
// through the application's filters.
bool Deliver(QWidget* field, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool repeat = false)
{
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    QCoreApplication::sendEvent(field, &event);
    return event.isAccepted();
}

void Focus(QWidget* field, bool in)
{
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut);
    QCoreApplication::sendEvent(field, &event);
}

QStringList ComboItems(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

class DlgEventHotkeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        m_board.AddSdBoard(1);
        m_manager = std::make_unique<CDialogLEGpioMgr>(&m_board, &m_host);
        m_service = std::make_unique<orvia::ScopedService<CDialogLEGpioMgr>>(m_manager.get());
        ASSERT_GT(m_manager->GetTotalPinCount(), 3);
    }
    CGPIPin* PinNumbered(int32_t number)
    {
        for (int32_t device = 0; device < m_manager->GetGPICount(); ++device) {
            CGPI* gpi = m_manager->GetGPI(device);
            for (int32_t index = 0; gpi && index < gpi->GetPinCount(); ++index) {
                if (gpi->GetPin(index)->number == number)
                    return gpi->GetPin(index);
            }
        }
        return nullptr;
    }

    orvia::events::SimulatedGpiBoard m_board;
    HotkeyGpiHost m_host;
    std::unique_ptr<CDialogLEGpioMgr> m_manager;
    std::unique_ptr<orvia::ScopedService<CDialogLEGpioMgr>> m_service;
};

TEST_F(DlgEventHotkeyTest, TheKeyFieldCapturesOneShortcutWhileItHasTheFocus)
{
    CDlgEventHotkey dialog(CDlgEventHotkey::kNoGpi, 0, QStringLiteral("Effect In"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Transition 'Effect In' Hotkey Configuration"));
    QLineEdit* field = dialog.KeyField();
    EXPECT_TRUE(field->text().isEmpty());

    Deliver(field, QEvent::KeyPress, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(dialog.GetKeyWord(), 0) << "without the focus nothing is captured";

    Focus(field, true);
    Deliver(field, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(dialog.GetKeyWord(), 0) << "Shift alone changes nothing";
    EXPECT_FALSE(dialog.ShiftBox()->isChecked());
    Deliver(field, QEvent::KeyPress, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(dialog.GetKeyWord(), kF5Code);
    EXPECT_TRUE(dialog.GetShift());
    EXPECT_TRUE(dialog.ShiftBox()->isChecked());
    EXPECT_FALSE(dialog.CtrlBox()->isChecked());
    EXPECT_EQ(field->text(), QStringLiteral("F5"));

    Deliver(field, QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    Deliver(field, QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, true);
    EXPECT_EQ(dialog.GetKeyWord(), kF5Code) << "a release and an auto-repeat keep the shortcut";
    EXPECT_TRUE(dialog.GetShift());
    Deliver(field, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(dialog.GetKeyWord(), kF5Code) << "Escape goes on to the dialog";

    Focus(field, false);
    Deliver(field, QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(dialog.GetKeyWord(), kF5Code) << "the capture ends with the focus";

    dialog.ClearButton()->click();
    EXPECT_EQ(dialog.GetPackedKey(), 0u);
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(DlgEventHotkeyTest, TheGpiListOffersThePinsNotAssignedToAGlobalFile)
{
    PinNumbered(1)->description = QStringLiteral("Studio start");
    PinNumbered(2)->SetOperation(kGpiGlobal);
    CDlgEventHotkey dialog(1, 0, QStringLiteral("Effect In"));
    const QStringList items = ComboItems(*dialog.GpiCombo());
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0], QStringLiteral("None"));
    EXPECT_EQ(items[1], QStringLiteral("1"));
    EXPECT_FALSE(items.contains(QStringLiteral("2"))) << "a global file's pin";
    EXPECT_EQ(items[2], QStringLiteral("3"));
    EXPECT_EQ(dialog.GpiCombo()->currentIndex(), 1);
    EXPECT_EQ(dialog.GpiDescription()->text(), QStringLiteral("Studio start"));

    dialog.GpiCombo()->setCurrentIndex(2);
    EXPECT_EQ(dialog.GetGpi(), 3);
    EXPECT_EQ(dialog.GpiDescription()->text(), QStringLiteral("GPI 3 has no description"));
    dialog.GpiCombo()->setCurrentIndex(0);
    EXPECT_EQ(dialog.GetGpi(), CDlgEventHotkey::kNoGpi);
    EXPECT_EQ(dialog.GpiDescription()->text(), QStringLiteral("No GPI"));

    m_service.reset();
    CDlgEventHotkey alone(1, 0, QStringLiteral("Effect In"));
    EXPECT_FALSE(alone.GpiCombo()->isEnabled());
    EXPECT_EQ(alone.GpiDescription()->text(), QStringLiteral("No Valid GPIs Available"));
    EXPECT_FALSE(alone.GpiDescription()->isEnabled());
}

TEST_F(DlgEventHotkeyTest, OkGivesTheTransitionItsKeyAndGpiAndRecordsThemAsLiterals)
{
    LineRecorder recorder;
    orvia::ScopedService<orvia::IMacroRecorder> recording(&recorder);
    GpiInputs inputs;
    orvia::ScopedService<orvia::ITransitionGpi> wiring(&inputs);
    CTransformEvent transition(QStringLiteral("Say \"Go\""));
    transition.SetGPI(1);
    const uint32_t packed = (uint32_t{kF5Code} << 16) | CDlgEventHotkey::kAltBit;
    transition.SetHotKey(packed);

    CDlgEventHotkey dialog(transition.GetGPI(), transition.GetHotKey(), transition.GetName());
    EXPECT_TRUE(dialog.AltBox()->isChecked()) << "the packed flags are shown";
    EXPECT_EQ(dialog.KeyField()->text(), QStringLiteral("F5"));
    Focus(dialog.KeyField(), true);
    Deliver(dialog.KeyField(), QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    dialog.ShiftBox()->setChecked(true);
    dialog.GpiCombo()->setCurrentIndex(dialog.GpiCombo()->findText(QStringLiteral("3")));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.ApplyTo(nullptr, transition);

    const uint32_t expected = (uint32_t{kKCode} << 16) | CDlgEventHotkey::kCtrlBit | CDlgEventHotkey::kShiftBit;
    EXPECT_EQ(transition.GetHotKey(), expected) << "the boxes as OK found them";
    EXPECT_TRUE(transition.MatchesHotKey(kKCode, true, false, true));
    EXPECT_EQ(transition.GetGPI(), 3);
    EXPECT_EQ(inputs.calls, (std::vector<QString>{QStringLiteral("release 1 Say \"Go\""),
                                                  QStringLiteral("assign 3 Say \"Go\"")}));
    EXPECT_EQ(recorder.lines,
              (QStringList{QStringLiteral("ActiveCanvas.Scene.Transition(\"Say \"\"Go\"\"\").HotKey %1\r\n").arg(expected),
                           QStringLiteral("ActiveCanvas.Scene.Transition(\"Say \"\"Go\"\"\").SetGPI 3\r\n")}));

    recorder.lines.clear();
    dialog.ApplyTo(nullptr, transition);
    EXPECT_TRUE(recorder.lines.isEmpty()) << "nothing changed, nothing recorded";
}

} // namespace hotkey_dialog_test
