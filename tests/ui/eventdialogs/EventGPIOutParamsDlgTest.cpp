// The GPI Out event's panel over a GPI manager of one board: the pins it
// offers by GPI number, moving them across, the operation it shows, and the
// statements recorded while a macro records.

#include "ui/eventdialogs/EventGPIOutParamsDlg.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "events/kinds/PBEGPIOut.h"
#include "events/ports/GpiManagerHost.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"

#include "support/WidgetApplication.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PanelGpiHost : public orvia::events::IGpiManagerHost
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

class GpiLineRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

QStringList PinItems(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

class EventGPIOutParamsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        m_board.AddSdBoard(1);
        m_manager = std::make_unique<CDialogLEGpioMgr>(&m_board, &m_host);
        m_service = std::make_unique<orvia::ScopedService<CDialogLEGpioMgr>>(m_manager.get());
        m_panel = std::make_unique<CEventGPIOutParamsDlg>();
        m_panel->show();
    }
    void TearDown() override
    {
        m_panel.reset();
        m_service.reset();
        m_manager.reset();
    }

    orvia::events::SimulatedGpiBoard m_board;
    PanelGpiHost m_host;
    std::unique_ptr<CDialogLEGpioMgr> m_manager;
    std::unique_ptr<orvia::ScopedService<CDialogLEGpioMgr>> m_service;
    GpiLineRecorder m_recorder;
    orvia::ScopedService<orvia::IMacroRecorder> m_recording{&m_recorder};
    CPBEGPIOut m_event{nullptr};
    std::unique_ptr<CEventGPIOutParamsDlg> m_panel;
};

TEST_F(EventGPIOutParamsDlgTest, PinsMoveAcrossByNumberAndEachMoveIsRecorded)
{
    ASSERT_GT(m_manager->GetTotalPinCount(), 2);
    m_event.AddPin(2);
    m_event.SetOperation(CGPIPin::kActive);
    ASSERT_TRUE(m_panel->SetEvent(&m_event));
    EXPECT_EQ(m_panel->OperationLabel()->text(), QStringLiteral("High"));
    EXPECT_EQ(PinItems(*m_panel->ChosenList()), QStringList{QStringLiteral(" 2")});
    EXPECT_FALSE(PinItems(*m_panel->AvailableList()).contains(QStringLiteral(" 2"))) << "never both";
    EXPECT_EQ(m_panel->AvailableList()->currentItem()->text(), QStringLiteral(" 1"));
    ASSERT_EQ(m_panel->MoveButton()->text(), QStringLiteral("&Add >>"));
    m_panel->MoveButton()->click();
    EXPECT_EQ(m_event.GetPins(), (std::vector<uint16_t>{2, 1}));

    m_panel->ChosenList()->setCurrentRow(0);
    ASSERT_EQ(m_panel->MoveButton()->text(), QStringLiteral("<< &Remove"));
    m_panel->MoveButton()->click();
    EXPECT_EQ(m_event.GetPins(), (std::vector<uint16_t>{1}));
    EXPECT_EQ(m_recorder.lines,
              (QStringList{"ActiveCanvas.Scene.ActiveTransition.GetEvent(5, 0).SetParam \"Add.GPIOut\", 1\r\n",
                           "ActiveCanvas.Scene.ActiveTransition.GetEvent(5, 0).SetParam \"Del.GPIOut\", 2\r\n"}));
}

TEST_F(EventGPIOutParamsDlgTest, WithoutAManagerNothingIsOfferedAndWithoutAnEventNothingMoves)
{
    m_service.reset();
    ASSERT_TRUE(m_panel->SetEvent(&m_event));
    EXPECT_EQ(m_panel->AvailableList()->count(), 0);
    EXPECT_TRUE(m_panel->MoveButton()->isHidden());
    EXPECT_EQ(m_panel->OperationLabel()->text(), QStringLiteral("Pulse"));
    EXPECT_FALSE(m_panel->SetEvent(nullptr));
    m_panel->MoveButton()->click();
    EXPECT_TRUE(m_recorder.lines.isEmpty());
}

} // namespace
