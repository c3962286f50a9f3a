// The clip control panel in the running program over one simulated Zarn
// board: Window > "&Clip Control Panel" opens it, the operator picks deck
// port 1 and plays the deck; the panel's clip goes to a clip control file
// and comes back; "TLine &Add" puts a clip object on the canvas; File > Open
// of the file opens a second panel; the record dialog's clip file and the
// scene proxies' AddClip reach a panel; "OK" closes them all.

#include "app/OrviaApp.h"

#include "devices/ZarnTestBoards.h"
#include "document/commands/CommandIds.h"
#include "document/ports/RecordTargets.h"
#include "automation/ports/ClipControlPanel.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "ui/controls/TimeCode.h"
#include "scene/ports/ClipDevices.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/MainFrameWnd.h"
#include "ui/clipdevices/ClipPanelTemplate.h"
#include "ui/clipdevices/clippanel/ClipFileView.h"
#include "mainframe/MainFrame.h"
#include "views/MfcglView.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDialog>
#include <QTabWidget>
#include <QMdiSubWindow>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orvia::test::SimZarnBoards;
using orvia::test::ZarnWaitFor;

constexpr int32_t kClipPanelDeckPlaying = 1;

QString DeckLine(CClipFileView& panel, int32_t port)
{
    auto* list = static_cast<QComboBox*>(panel.Control(CClipFileView::kDeviceList));
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).contains(QStringLiteral("Port %1 :").arg(port, 2)))
            return list->itemText(i);
    return {};
}

TEST(OrviaAppClipPanel, ThePanelPlaysADeckSavesRecallsAndAddsTheClipToTheCanvas)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::WriteZarnConfig({1}, {});
    SimZarnBoards sim(1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
    CMainFrameWnd* window = app.GetMainWindow();
    CMfcglView* view = app.GetCanvasView();
    if (!window || !view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    auto* panels = orvia::Service<CClipPanelTemplate>();
    ASSERT_NE(panels, nullptr);

    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_CLIP_CONTROL_PANEL));
    CClipFileView* panel = panels->FirstPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panels->ClipFileFrame()->size(), QSize(CClipFileView::kWidth, CClipFileView::kHeight));
    const QString line = DeckLine(*panel, 1);
    ASSERT_FALSE(line.isEmpty());
    ASSERT_TRUE(panel->SelectListLine(line));
    EXPECT_EQ(panel->SelectedPort(), 1);
    panel->SetClipId(QStringLiteral("tape"));
    panel->OnPlay();
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(SimZarnBoards::DeckMode(0, 0), kClipPanelDeckPlaying);
    EXPECT_TRUE(ZarnWaitFor([] {
        QCoreApplication::processEvents();
        return SimZarnBoards::DeckFrame(0, 0) > 3;
    }));
    // A looping clip a message gave the board's player is recorded there
    // through the clip devices' service; the panel's stop forgets it.
    orvia::IClipDevices* clipDevices = orvia::Service<orvia::IClipDevices>();
    ASSERT_NE(clipDevices, nullptr);
    CClipData looping;
    looping.SetDeviceName(CClipData::kBoardPlayerDevice);
    looping.SetClipName("Open.avi");
    looping.SetLoop(true);
    EXPECT_FALSE(clipDevices->IsInPlayerChannel(looping, 0));
    EXPECT_TRUE(clipDevices->IsInPlayerChannel(looping, 0)) << "the channel holds it since the first load";
    panel->OnStop();
    EXPECT_NE(SimZarnBoards::DeckMode(0, 0), kClipPanelDeckPlaying);
    EXPECT_FALSE(clipDevices->IsInPlayerChannel(looping, 0)) << "the panel's stop forgot it";

    // "Con&figure" on a deck opens the hardware sheet on its deck-port page;
    // its "Timecode" page sets the main frame's time-code source and
    // drop-frame flag, which the page's Cancel leaves as they are.
    QString shownPage;
    bool timeCodePage = false;
    QTimer::singleShot(0, [&shownPage, &timeCodePage] {
        auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* tabs = sheet ? sheet->findChild<QTabWidget*>() : nullptr;
        if (tabs)
            shownPage = tabs->tabText(tabs->currentIndex());
        QRadioButton* external = nullptr;
        QCheckBox* dropFrame = nullptr;
        for (auto* radio : sheet ? sheet->findChildren<QRadioButton*>() : QList<QRadioButton*>())
            external = radio->text() == QStringLiteral("External") ? radio : external;
        for (auto* check : sheet ? sheet->findChildren<QCheckBox*>() : QList<QCheckBox*>())
            dropFrame = check->text() == QStringLiteral("Drop Frame") ? check : dropFrame;
        if (external && dropFrame) {
            timeCodePage = external->isEnabled();
            external->click();
            dropFrame->click();
        }
        if (sheet)
            sheet->reject();
    });
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTimecodeSource(), orvia::CMainFrame::kTimecodeInternal);
    EXPECT_FALSE(frame->GetDropFrame());
    panel->OnConfigure();
    EXPECT_EQ(shownPage, QStringLiteral("Device Control"));
    EXPECT_TRUE(timeCodePage) << "the boards are the time-code board";
    EXPECT_EQ(frame->GetTimecodeSource(), orvia::CMainFrame::kTimecodeExternal);
    EXPECT_TRUE(frame->GetDropFrame());
    frame->SetTimecodeSource(orvia::CMainFrame::kTimecodeInternal);
    frame->SetDropFrame(false);

    // Save and recall.
    orvia::test::TempDir temp;
    const QString folder = QString::fromStdString(temp.path());
    const QString path = folder + QStringLiteral("/deck.ccf");
    ASSERT_TRUE(panel->SaveToFile(path, false));
    const CClipData saved = panel->Clip();
    EXPECT_EQ(saved.GetClipName(), "tape");
    EXPECT_EQ(saved.GetPort(), 1);
    panel->SetClipId(QStringLiteral("other"));
    ASSERT_TRUE(clipDevices->IsInPlayerChannel(looping, 0));
    ASSERT_TRUE(panel->RecallFromFile(path));
    EXPECT_EQ(panel->Clip(), saved);
    EXPECT_FALSE(clipDevices->IsInPlayerChannel(looping, 0)) << "the recall put another clip on the device";

    // "TLine &Add": the decks have no timeline of their own.
    CSceneGraph* scene = view->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->FindLastTimelinePrimitiveOfType(orvia::ptype::Clip), nullptr);
    panel->OnTimelineAdd();
    auto* clip = dynamic_cast<CClipPrimitive*>(scene->FindLastTimelinePrimitiveOfType(orvia::ptype::Clip));
    for (const orvia::PromptRecord& record : prompts.Records())
        ADD_FAILURE() << record.text.toStdString();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetClip().GetClipName(), "tape");

    // "TLine &Update": the first clip node takes the panel's in and out,
    // and its end follows the clip's length.
    CNode* node = nullptr;
    for (CNode* each = scene->GetNextTimelineNode(nullptr); each && !node; each = scene->GetNextTimelineNode(each))
        if (each->GetPrimitive() == clip)
            node = each;
    ASSERT_NE(node, nullptr);
    static_cast<orvia::ui::CTimeCode*>(panel->Control(CClipFileView::kInPoint))->SetFrames(10);
    static_cast<orvia::ui::CTimeCode*>(panel->Control(CClipFileView::kOutPoint))->SetFrames(70);
    static_cast<QCheckBox*>(panel->Control(CClipFileView::kPlayToEnd))->setChecked(false);
    panel->OnTimelineUpdate();
    EXPECT_EQ(clip->GetClip().GetInPoint(), 10);
    EXPECT_EQ(clip->GetClip().GetOutPoint(), 70);
    EXPECT_EQ(node->GetEndFrame(), node->GetStartFrame() + 60);

    // The record dialog's clip control file, File > Open of one, AddClip.
    orvia::IRecordTargets* targets = orvia::Service<orvia::IRecordTargets>();
    ASSERT_NE(targets, nullptr);
    EXPECT_TRUE(targets->CanRecord(5));
    const QString recorded = folder + QStringLiteral("/recorded.ccf");
    EXPECT_TRUE(targets->Record(5, recorded));
    EXPECT_TRUE(QFileInfo::exists(recorded));
    EXPECT_EQ(app.OpenFileByType(recorded, true), COrviaApp::OpenResult::Document);
    ASSERT_EQ(panels->Panels().size(), 2u);
    EXPECT_EQ(panels->Panels()[1]->Clip().GetClipName(), "tape");
    orvia::automation::IClipControlPanel* adder = orvia::automation::ClipControlPanel();
    ASSERT_NE(adder, nullptr);
    EXPECT_TRUE(adder->LoadAndAddClip(QStringLiteral("tape2"), line));

    // A loaded profile has the panel placed again where the profile keeps
    // it (message 1198 from the main window).
    QMdiSubWindow* panelFrame = panels->ClipFileFrame();
    ASSERT_NE(panelFrame, nullptr);
    panelFrame->move(40, 60);
    const QString profile = folder + QStringLiteral("/panel.reg");
    ASSERT_TRUE(frame->OnStoreConfig(profile, window));
    ASSERT_TRUE(window->RestoreClipFileLayout());
    const QPoint kept = panelFrame->pos();
    panelFrame->move(300, 200);
    ASSERT_TRUE(frame->LoadUserProfile(profile, window));
    EXPECT_EQ(panelFrame->pos(), kept);

    panel->OnOK();
    EXPECT_TRUE(ZarnWaitFor([panels] {
        QCoreApplication::processEvents();
        return panels->Panels().empty();
    }));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
