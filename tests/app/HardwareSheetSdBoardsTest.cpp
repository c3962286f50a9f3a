// The program with two simulated SD boards ("Simulated SD Boards" 2), run
// headless for an automation client: Config | Hardware opens the hardware sheet; on its outputs page
// Output 2 set to "Disabled" and Apply delete frame buffer 2 and store the
// roles ("Board Setup Extended", "Board Setup", "Board Configs") and the
// outputs' records; on its settings page a standard the board refuses is
// told and taken back, one it takes is kept in the output's record. The
// board search installed the SD board controller for automation's capture.

#include "app/OrviaApp.h"
#include "core/ports/SdBoardController.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/SdBoardSettings.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "support/SimSdBoards.h"
#include "ui/controls/TabCtrlEx.h"
#include "ui/eventdialogs/HardwareConfigurationSheet.h"
#include "ui/eventdialogs/ZarnLEBoardsPage.h"
#include "ui/eventdialogs/ZarnLESettingPage.h"
#include "AutomationBusClient.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using orvia::test::SimSdBoards;

constexpr uint32_t kRefusedStandard = 530; // "1080i / 59.94": no SD board takes it
constexpr uint32_t kPalStandard = 1;

int32_t CountSdOutputs(const orvia::CFrameBufferMgr& manager)
{
    int32_t outputs = 0;
    for (int32_t n = 1; n < manager.GetCount(); ++n) {
        const orvia::CFrameBuffer* buffer = manager.FindFrameBuffer(n);
        outputs += buffer && buffer->GetOutputKind() == orvia::CFrameBufferMgr::kKindSd ? 1 : 0;
    }
    return outputs;
}

TEST(HardwareSheetSdBoards, DisablingOutputTwoDeletesItsFrameBufferAndStoresTheRoles)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    // Started for an automation client: the windows are made, hidden.
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    SimSdBoards sim(2);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(document->GetFrameBufferMgr());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(CountSdOutputs(*manager), 2);
        // The board search found SD boards: automation's video capture has its controller.
        orvia::ISdBoardController* controller = orvia::Service<orvia::ISdBoardController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->CheckChannel(0), orvia::ISdBoardController::kChannelUsable);
        EXPECT_EQ(controller->CheckChannel(6), orvia::ISdBoardController::kChannelAboveRange);
        orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
        ASSERT_NE(frame, nullptr);
        auto* sheet = dynamic_cast<CHardwareConfigurationSheet*>(orvia::Service<orvia::IHardwareConfiguration>());
        ASSERT_NE(sheet, nullptr);
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();

        int32_t secondBoard = -1;
        QString output2Texts;
        bool applied = false;
        std::vector<orvia::PromptRecord> prompts;
        uint32_t shownAfterRefusal = 0;
        QTimer::singleShot(0, [&] {
            CZarnLEBoardsPage* outputs = sheet->OutputsPage();
            CZarnLESettingPage* settings = sheet->SettingsPage();
            ASSERT_NE(outputs, nullptr);
            ASSERT_NE(settings, nullptr);
            // The sheet's tabs are the tab control that disables pages one by one.
            auto* tabs = dynamic_cast<CTabCtrlEx*>(sheet->Pages()->tabBar());
            ASSERT_NE(tabs, nullptr);
            // Outputs, settings, the Zarn boards' deck ports, GPI and time code.
            EXPECT_EQ(tabs->count(), 5);
            // The settings page of output 0: a refused standard comes back.
            sheet->Pages()->setCurrentWidget(settings);
            settings->SelectOutput(0);
            QComboBox* standards = settings->StandardList();
            ASSERT_EQ(standards->count(), 2) << "an SD board offers NTSC and PAL";
            {
                orvia::PromptCollector collector;
                standards->addItem(QStringLiteral("1080i / 59.94"), QVariant::fromValue(kRefusedStandard));
                standards->setCurrentIndex(standards->count() - 1);
                settings->OnStandardChanged();
                prompts = collector.Records();
            }
            shownAfterRefusal = standards->currentData().toUInt();
            standards->setCurrentIndex(standards->findData(QVariant::fromValue(kPalStandard)));
            settings->OnStandardChanged();
            sheet->Pages()->setCurrentWidget(outputs);

            // Output 2 "Disabled", then Apply.
            secondBoard = outputs->Model().Slot(1);
            for (const orvia::BoardSetupEntry& e : sheet->Roles())
                output2Texts += QStringLiteral("[%1 %2]").arg(e.role).arg(e.slot);
            QComboBox* output2 = outputs->List(1);
            for (int i = 0; i < output2->count(); ++i)
                output2Texts += output2->itemText(i) + QLatin1Char(';');
            const int disabled = output2->findText(QStringLiteral("Disabled"));
            ASSERT_GE(disabled, 0);
            output2->setCurrentIndex(disabled);
            EXPECT_TRUE(outputs->IsModified());
            sheet->Apply();
            applied = true;
            sheet->reject();
        });
        EXPECT_EQ(frame->OnConfigureHardware(), CHardwareConfigurationSheet::kRan);
        ASSERT_TRUE(applied) << qPrintable(output2Texts);
        ASSERT_GE(secondBoard, 0) << "output 2 held a board" << qPrintable(output2Texts);

        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].text, QStringLiteral("Cannot set selected video standard"));
        EXPECT_NE(shownAfterRefusal, kRefusedStandard) << "the list went back";

        EXPECT_EQ(CountSdOutputs(*manager), 1) << "frame buffer 2 is gone";
        EXPECT_EQ(manager->FindFrameBufferById(secondBoard), nullptr);
        EXPECT_EQ(orvia::StripRoleFlags(manager->GetFrameBufferRole(secondBoard)), orvia::kRoleUnused);

        // Stored: the roles in both forms and in the output table, the records.
        const auto extended = store.GetBinary(QStringLiteral("ZarnLE Config"), QStringLiteral("Board Setup Extended"));
        ASSERT_TRUE(extended.has_value());
        orvia::BoardSetupExtended setup;
        ASSERT_TRUE(setup.FromBytes(*extended));
        EXPECT_EQ(setup.slots[static_cast<size_t>(secondBoard)].usage, orvia::kRoleUnused);
        EXPECT_EQ(setup.slots[static_cast<size_t>(secondBoard)].options, -1);
        const auto older = store.GetBinary(QStringLiteral("ZarnLE Config"), QStringLiteral("Board Setup"));
        ASSERT_TRUE(older.has_value());
        EXPECT_EQ(older->size(), orvia::kBoardSetupBytes);
        EXPECT_EQ(store.GetString(QStringLiteral("Board Configs\\Board%1").arg(secondBoard + 1), QStringLiteral("USE"),
                                  QString()),
                  QStringLiteral("UNUSED"));
        const auto record = store.GetBinary(QStringLiteral("ZarnLE Config\\Settings"), QStringLiteral("FB0"));
        ASSERT_TRUE(record.has_value());
        orvia::HardwareSettingsRecord stored;
        ASSERT_TRUE(orvia::ReadOutputSettings(*record, &stored));
        EXPECT_EQ(stored.videoStandard, static_cast<int32_t>(kPalStandard)) << "the standard it took";
        EXPECT_TRUE(stored.internalKeyer);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
