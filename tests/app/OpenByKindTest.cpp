// Files opened by name in the running program (headless), by their kind: a
// node file adds its nodes to the canvas, an HTML page that mirrors a
// message opens the message under the page's name, the File Open command
// opens the file chosen in its dialog, and a recent file that no longer
// opens leaves the list.

#include "app/OrviaApp.h"
#include "document/RecentFileList.h"
#include "document/TimelineDoc.h"
#include "platform/archive/Archive.h"
#include "platform/archive/File.h"
#include "remote/TemplateDataFile.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <fstream>

#include <gtest/gtest.h>

namespace {

std::vector<CNode*> AllNodes(CSceneGraph& scene)
{
    std::vector<CNode*> nodes;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        nodes.push_back(node);
    return nodes;
}

// An HTML page whose mirror mark names `message`, after `padding` bytes of text.
void WriteMirrorPage(const std::string& path, const std::string& message, std::size_t padding)
{
    std::ofstream out(path, std::ios::binary);
    out << "<html>" << std::string(padding, ' ') << "<!--//OrviaMirrorFile " << message << "//-->\n</html>\n";
}

TEST(OrviaAppOpenByKind, EachKindGoesToItsOwnerAndEveryOpenEndsInTheDispatcher)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    static int argc = 2;
    static char name[] = "orvia";
    static char headless[] = "--headless";
    static char* argv[] = {name, headless, nullptr};
    orvia::test::TempDir dir;
    orvia::test::LogCapture log;
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);

    // A message with camera and lights, saved.
    const std::string empty = dir.file("00000001.orv");
    std::ofstream(empty, std::ios::binary).close();
    ASSERT_EQ(app.OpenDocumentFileW(QString::fromStdString(empty), true), COrviaApp::OpenResult::Document);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    scene->CreateDefaultContent();
    const std::size_t nodes = AllNodes(*scene).size();
    ASSERT_GT(nodes, 0u);
    const std::string message = dir.file("00000042.orv");
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(message)));

    // A node file of the canvas's nodes adds them again; interactively the
    // open answers nothing (no document), as the kind's rule says.
    const QString nodeFile = QString::fromStdString(dir.file("all.orn"));
    document->SelectNodes(AllNodes(*scene));
    {
        CFile file(nodeFile, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ASSERT_TRUE(document->WriteNodes(ar, false));
        ar.Close();
    }
    const std::size_t timeline = [&] {
        std::size_t count = 0;
        for (CNode* node = document->GetNextTimelineNode(nullptr); node; node = document->GetNextTimelineNode(node))
            ++count;
        return count;
    }();
    ASSERT_GT(timeline, 0u);
    EXPECT_EQ(app.OpenDocumentFileW(nodeFile, false), COrviaApp::OpenResult::Nothing);
    EXPECT_GT(AllNodes(*scene).size(), nodes);

    // A page that mirrors message 42 within its first 1024 bytes opens it
    // and names the canvas after the page; the mark further on does not.
    const std::string mirror = dir.file("Lower.htm");
    WriteMirrorPage(mirror, message, 100);
    EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(mirror), false), COrviaApp::OpenResult::Document);
    EXPECT_EQ(AllNodes(*document->GetCurrentScene()).size(), nodes);
    // The main frame's read took message 42 and, as its reads do while
    // numbers advance after a save, stepped to the next number.
    EXPECT_EQ(document->GetMessageNumber(), 43);
    EXPECT_EQ(document->GetDisplayName(), QStringLiteral("lower.htm"));
    const std::string late = dir.file("late.htm");
    WriteMirrorPage(late, message, 1100);
    EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(late), false), COrviaApp::OpenResult::Nothing);
    EXPECT_EQ(document->GetDisplayName(), QStringLiteral("lower.htm"));

    // A template data message opened by name goes the main frame's read
    // road: its description, message 42, fills the canvas.
    const std::string data = dir.file("00000043.orv");
    {
        std::ofstream out(data, std::ios::binary);
        out << orvia::vexlan::BuildTemplateDataFile("00000043", "00000042", "\\\\", false);
    }
    document->SetDisplayName(QString());
    EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(data), false), COrviaApp::OpenResult::Document);
    EXPECT_EQ(AllNodes(*document->GetCurrentScene()).size(), nodes);
    EXPECT_EQ(document->GetMessageFile(), QString::fromStdString(data));

    // File Open: the dialog starts in the message folder and its file opens.
    QString startFolder;
    app.DocManager().SetAnswer([&](QFileDialog& dialog) {
        startFolder = dialog.directory().absolutePath();
        dialog.selectFile(QString::fromStdString(empty));
        return true;
    });
    ASSERT_TRUE(app.OnCommand(COrviaApp::kCmdFileOpen));
    EXPECT_EQ(document->GetMessageNumber(), 2);
    EXPECT_TRUE(AllNodes(*document->GetCurrentScene()).empty());
    // The opened message heads the recent files and names the document.
    ASSERT_FALSE(document->RecentFiles().Files().isEmpty());
    EXPECT_EQ(QFileInfo(document->RecentFiles().Files().front()), QFileInfo(QString::fromStdString(empty)));
    EXPECT_EQ(QFileInfo(document->GetDisplayName()), QFileInfo(QString::fromStdString(empty)));
    EXPECT_FALSE(startFolder.isEmpty());
    EXPECT_EQ(app.DocManager().GetRememberedFolder(), QFileInfo(QString::fromStdString(empty)).absolutePath());

    // Recent files: the entry that opens stays, the one that does not goes.
    CRecentFileList& recent = document->RecentFiles();
    const QString gone = QString::fromStdString(dir.file("00000099.orv"));
    recent.Add(QString::fromStdString(message));
    recent.Add(gone);
    ASSERT_EQ(recent.Files().front(), gone);
    EXPECT_TRUE(app.OnCommand(COrviaApp::kCmdFirstRecentFile));
    EXPECT_FALSE(recent.Files().contains(gone));
    ASSERT_EQ(recent.Files().front(), QString::fromStdString(message));
    EXPECT_TRUE(app.OnCommand(COrviaApp::kCmdFirstRecentFile));
    EXPECT_EQ(document->GetMessageNumber(), 43);
    EXPECT_TRUE(recent.Files().contains(QString::fromStdString(message)));
    EXPECT_TRUE(app.OnCommand(COrviaApp::kCmdLastRecentFile)) << "past the list's end: handled, nothing opens";
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The kinds whose subsystems are not built each say so in one log line and
// open nothing; a page that mirrors no message waits for the HTML browser.
TEST(OrviaAppOpenPendingKinds, EveryKindWithoutItsSubsystemLogsOneLineAndOpensNothing)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    static int argc = 2;
    static char name[] = "orvia";
    static char headless[] = "--headless";
    static char* argv[] = {name, headless, nullptr};
    orvia::test::TempDir dir;
    orvia::test::LogCapture log;
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    const struct
    {
        const char* file;
        const char* line;
    } rows[] = {
        {"show.ply", "playlist is not built yet: OpenFileByType does nothing"},
        {"show.cpl", "playlist is not built yet: OpenFileByType does nothing"},
        {"clips.ccf", "clip control file is not built yet: OpenFileByType does nothing"},
        {"studio.fbx", "FBX scene is not built yet: OpenFileByType does nothing"},
        {"studio.dae", "COLLADA scene is not built yet: OpenFileByType does nothing"},
        {"intro.swf", "Flash file is not built yet: OpenFileByType does nothing"},
        {"open.omx", "macro file is not built yet: OpenFileByType does nothing"},
        {"areas.saf", "safe-title file is not built yet: OpenFileByType does nothing"},
        {"studio.orp", "user profile is not built yet: OpenFileByType does nothing"},
        {"studio.reg", "user profile is not built yet: OpenFileByType does nothing"},
        {"squeezeback.ini", "squeezeback settings is not built yet: OpenFileByType does nothing"},
        {"page.htm", "HTML browser is not built yet: OpenFileByType does nothing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = dir.file(row.file);
        std::ofstream(path, std::ios::binary) << "x";
        const size_t before = log.Count("Main", row.line);
        EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(path), false), COrviaApp::OpenResult::Nothing);
        EXPECT_EQ(log.Count("Main", row.line), before + 1);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
