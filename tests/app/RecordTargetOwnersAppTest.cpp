// The record dialog's targets the program's own owners write: File >
// "Record Only:" with "Cloc&ks/Timers" writes the canvas's timers, "&Macros"
// the shot box's macros and "&Playlist (.ply)" the open playlist into the
// numbered file of the playlists folder. Each comes back where the program
// reads its kind: the clock/timer file and the macro file through the main
// frame's message read, the playlist by opening it. "&Scene Tree" writes
// the output's scene list. Without their objects the dialog greys the
// targets.

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/DocumentChoices.h"
#include "macros/shotbox/MacroShotBox.h"
#include "mainframe/MainFrame.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "support/TempDir.h"
#include "text/window/Window2D.h"
#include "ui/DocumentDialogs.h"
#include "ui/RecordDialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kRecordedMacros = "'M01  !!! DO NOT EDIT THE FIRST 4 LINES OF THIS FILE !!!\r\n"
                                    "'CHARSET:ANSI\r\n"
                                    "'ONLOAD:\r\n"
                                    "'RESET:NO\r\n"
                                    "Sub Recorded\r\n"
                                    "Orvia.Status = \"recorded macro\"\r\n"
                                    "End Sub\r\n";

int32_t CountClocks(CSceneGraph& scene)
{
    int32_t clocks = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        if (dynamic_cast<CClockTimer*>(node->GetPrimitive()))
            ++clocks;
    return clocks;
}

// Runs File > "Record Only:" choosing `kind` with `file` in the dialog's
// file field; whether the dialog offered (enabled) the target.
struct RecordRun
{
    bool offered = false;
};

RecordRun RecordThroughDialog(CTimelineDoc& document, int32_t kind, const QString& file)
{
    orvia::CDocumentDialogs dialogs(nullptr);
    orvia::ScopedService<orvia::IDocumentDialogs> service(&dialogs);
    RecordRun run;
    dialogs.SetRecordAnswer([&run, kind, &file](CRecordDialog& dialog) {
        dialog.FileField()->setText(file);
        run.offered = dialog.SelectTarget(kind);
        return run.offered;
    });
    EXPECT_TRUE(document.OnCommand(orvia::cmd::ID_RECORD_WITH_DIALOG));
    return run;
}

class RecordTargetOwnersApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(RecordTargetOwnersApp, TimersMacrosAndThePlaylistAreRecordedAndReadBack)
{
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    ASSERT_NE(frame, nullptr);
    orvia::test::TempDir folder;

    // Cloc&ks/Timers: greyed while the canvas has none; one timer recorded
    // and read back as a message makes two.
    const QString clocks = QString::fromStdString(folder.file("clocks.orv"));
    EXPECT_FALSE(RecordThroughDialog(*document, 6, clocks).offered);
    auto* timer = new CClockTimer(CWindow2D::kTimerUp);
    ASSERT_EQ(timer->SetFormat("ss"), 0);
    auto* node = new CNode(timer, scene, true);
    node->AddRef();
    node->SetName(QStringLiteral("Timer 1"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    node->Release();
    ASSERT_EQ(CountClocks(*scene), 1);
    const RecordRun timers = RecordThroughDialog(*document, 6, clocks);
    EXPECT_TRUE(timers.offered);
    ASSERT_TRUE(QFileInfo::exists(clocks));
    EXPECT_EQ(frame->OnReadMessagePath(61, clocks), 1);
    EXPECT_EQ(CountClocks(*scene), 2) << "the recorded timer joined the canvas";

    // &Macros: the shot box's macros saved into the file; read as a message
    // they are in the shot box again.
    auto* shotBox = orvia::Service<orvia::macros::CMacroShotBox>();
    ASSERT_NE(shotBox, nullptr);
    const QString source = QString::fromStdString(folder.file("source.orv"));
    orvia::test::writeFile(source.toStdString(), kRecordedMacros);
    ASSERT_EQ(frame->OnReadMessagePath(62, source), 1);
    ASSERT_NE(shotBox->FindEntry(QStringLiteral("Recorded")), nullptr);
    const QString macros = QString::fromStdString(folder.file("macros.orv"));
    const RecordRun macroRun = RecordThroughDialog(*document, 7, macros);
    EXPECT_TRUE(macroRun.offered);
    ASSERT_TRUE(QFileInfo::exists(macros));
    EXPECT_NE(orvia::test::readFile(macros.toStdString()).find("Sub Recorded"), std::string::npos);
    EXPECT_EQ(frame->OnReadMessagePath(63, macros), 1);
    EXPECT_NE(shotBox->FindEntry(QStringLiteral("Recorded")), nullptr);

    // &Playlist (.ply): greyed without a playlist; the open one written to
    // the numbered file in the playlists folder, which then opens.
    auto* playlists = orvia::Service<orvia::playlist::CPlaylistDocTemplate>();
    ASSERT_NE(playlists, nullptr);
    const QString numbered = QString::fromStdString(folder.file("00000042.orv"));
    const QString ply = document->GetAssetFilePath(42, orvia::PathService::kPlaylistsValue, QStringLiteral(".ply"));
    std::filesystem::create_directories(QFileInfo(ply).absolutePath().toStdString());
    EXPECT_FALSE(RecordThroughDialog(*document, 9, numbered).offered);
    ASSERT_NE(playlists->NewPlayList(), nullptr);
    const RecordRun playlistRun = RecordThroughDialog(*document, 9, numbered);
    EXPECT_TRUE(playlistRun.offered);
    ASSERT_TRUE(QFileInfo::exists(ply)) << ply.toStdString();
    orvia::playlist::CPlayListDoc* opened = playlists->OpenPlayList(ply);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetPathName(), ply);
    std::filesystem::remove(ply.toStdString());

    // &Scene Tree: offered with the output's scene list; a list without a
    // saved scene writes nothing and says so.
    const QString tree = QString::fromStdString(folder.file("tree.txt"));
    bool told = false;
    {
        orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
        EXPECT_TRUE(RecordThroughDialog(*document, 10, tree).offered);
        for (const orvia::PromptRecord& record : prompts.Records())
            told = told || record.text == QStringLiteral("Save at least 1 scene and try again.");
    }
    EXPECT_TRUE(told);
    EXPECT_FALSE(QFileInfo::exists(tree));
}

} // namespace
