// Files opened by name in the running program (headless), by their kind: a
// node file adds its nodes to the canvas, an HTML page that mirrors a
// message opens the message under the page's name, the File Open command
// opens the file chosen in its dialog, and a recent file that no longer
// opens leaves the list.

#include "app/OrviaApp.h"
#include "app/ports/FileOpeners.h"
#include "document/CanvasHints.h"
#include "document/ports/DocumentView.h"
#include "document/ports/MacroEngine.h"
#include "document/RecentFileList.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "platform/archive/Archive.h"
#include "platform/archive/File.h"
#include "remote/TemplateDataFile.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"
#include "platform/registry/RegistryStore.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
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
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::TempDir dir;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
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
    ASSERT_TRUE(app.OnCommand(orvia::cmd::ID_FILE_OPEN));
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
    EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_FILE_MRU_FIRST));
    EXPECT_FALSE(recent.Files().contains(gone));
    ASSERT_EQ(recent.Files().front(), QString::fromStdString(message));
    EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_FILE_MRU_FIRST));
    EXPECT_EQ(document->GetMessageNumber(), 43);
    EXPECT_TRUE(recent.Files().contains(QString::fromStdString(message)));
    EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_FILE_MRU_LAST)) << "past the list's end: handled, nothing opens";
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The kinds whose subsystems are not built each say so in one log line and
// open nothing (squeezeback settings: no SD board made a quick tool); a page that mirrors no message finds no main window to open
// its HTML document in, nor does a playlist.
TEST(OrviaAppOpenPendingKinds, EveryKindWithoutItsSubsystemLogsOneLineAndOpensNothing)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::TempDir dir;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    const struct
    {
        const char* file;
        const char* line;
    } rows[] = {
        {"clips.ccf", "No main window to open a clip control panel in"},
        {"areas.saf", "The safe title could not be recalled from"},
        {"squeezeback.ini", "No squeezeback quick tool to read"},
        {"page.htm", "No main window to open an HTML document in"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = dir.file(row.file);
        std::ofstream(path, std::ios::binary) << "x";
        const size_t before = log.Count("Main", row.line);
        EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(path), false), COrviaApp::OpenResult::Nothing);
        EXPECT_EQ(log.Count("Main", row.line), before + 1);
    }
    // A macro file opens in the script editor: a document of its own.
    {
        const std::string path = dir.file("open.omx");
        std::ofstream(path, std::ios::binary) << "' a comment";
        EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(path), false), COrviaApp::OpenResult::Document);
        EXPECT_EQ(log.Count("Main", "macro file is not built yet"), 0u);
    }
    // Playlists find no main window to open in.
    for (const char* file : {"show.ply", "show.cpl"}) {
        SCOPED_TRACE(file);
        const std::string path = dir.file(file);
        std::ofstream(path, std::ios::binary) << "x";
        const size_t before = log.Count("Playlist", "No main window to open a playlist in");
        EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(path), false), COrviaApp::OpenResult::Nothing);
        EXPECT_EQ(log.Count("Playlist", "No main window to open a playlist in"), before + 1);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A user profile opened as a file replaces the settings: a .reg text export
// and a registry hive alike; a damaged one changes nothing.
TEST(OrviaAppOpenProfile, AProfileOpenedAsAFileLoadsIntoTheSettings)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::TempDir dir;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    CRegistryStore& settings = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QStringLiteral("Preference");
    const QString marker = QStringLiteral("ProfileMarker");

    const std::string text = dir.file("studio.reg");
    std::ofstream(text, std::ios::binary) << "Windows Registry Editor Version 5.00\r\n\r\n"
                                             "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
                                             "\"ProfileMarker\"=\"from text\"\r\n";
    settings.SetString(section, marker, QStringLiteral("before"));
    app.OpenDocumentFileW(QString::fromStdString(text), false);
    EXPECT_EQ(settings.GetString(section, marker), QStringLiteral("from text"));
    EXPECT_EQ(log.Count("Main", "Loaded user profile"), 1u);

    CRegistryStore source(dir.file("source.reg"));
    source.SetString(section, marker, QStringLiteral("from a hive"));
    ASSERT_TRUE(source.ExportHive(dir.file("studio.ORP")));
    app.OpenDocumentFileW(QString::fromStdString(dir.file("studio.ORP")), false);
    EXPECT_EQ(settings.GetString(section, marker), QStringLiteral("from a hive"));

    std::ofstream(dir.file("broken.orp"), std::ios::binary) << "x";
    app.OpenDocumentFileW(QString::fromStdString(dir.file("broken.orp")), false);
    EXPECT_EQ(settings.GetString(section, marker), QStringLiteral("from a hive"));
    EXPECT_EQ(log.Count("Main", "not restored"), 1u);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A COLLADA file with one triangle.
constexpr const char* kTriangleScene = R"(<?xml version="1.0"?>
<COLLADA><asset><contributor><authoring_tool>FBX COLLADA exporter</authoring_tool></contributor></asset>
<library_geometries><geometry id="g"><mesh>
<source id="p"><float_array>0 0 0 1 0 0 0 1 0</float_array></source>
<vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
<triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
</mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene><node name="Tri"><translate>0 0 0</translate>
<instance_geometry url="#g"/></node></visual_scene></library_visual_scenes></COLLADA>)";

// The owners of the other kinds: each answers as it is told and notes the
// files it was given.
class AnsweringOwners : public orvia::IFileOpeners
{
public:
    Opened Open(orvia::FileKind kind, const QString& path) override
    {
        opened.push_back({kind, path});
        return answer;
    }
    Opened answer;
    std::vector<std::pair<orvia::FileKind, QString>> opened;
};

class ExecutingMacro : public orvia::IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return executing; }
    bool executing = false;
};

class HintedView : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

// With the owners installed each kind goes to them once, and the open's
// result follows the kind's rule: a document for playlists, clip-control
// files and macros when one came of it; a handled open for imported scenes
// only at start-up or from a macro; a handled open for safe-title files,
// profiles and squeezeback settings whenever the open is unattended;
// nothing for Flash files and pages the browser opens.
TEST(OrviaAppOpenByOwner, EachKindGoesToItsOwnerAndItsResultFollowsTheKindsRule)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::TempDir dir;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    AnsweringOwners owners;
    orvia::ScopedService<orvia::IFileOpeners> ownersService(&owners);
    ExecutingMacro macros;
    orvia::ScopedService<orvia::IMacroEngine> macroService(&macros);
    HintedView view;
    app.GetTimelineDoc()->AddView(&view);

    using R = COrviaApp::OpenResult;
    using K = orvia::FileKind;
    const struct
    {
        const char* file;
        K kind;
        bool done;
        bool document;
        bool macro;
        R result;
    } rows[] = {
        {"show.ply", K::Playlist, true, true, false, R::Document},
        {"show.cpl", K::Playlist, false, false, true, R::Nothing},
        {"clips.ccf", K::ClipControl, true, true, false, R::Document},
        {"clips.ccf", K::ClipControl, true, false, true, R::Nothing},
        {"studio.fbx", K::FbxScene, true, false, false, R::Nothing},
        {"studio.fbx", K::FbxScene, true, false, true, R::Handled},
        {"studio.fbx", K::FbxScene, false, false, true, R::Nothing},
        {"intro.swf", K::Flash, true, false, true, R::Nothing},
        {"open.omx", K::Macro, true, true, false, R::Document},
        {"open.omx", K::Macro, true, false, false, R::Nothing},
        {"areas.saf", K::SafeTitle, true, false, false, R::Nothing},
        {"areas.saf", K::SafeTitle, true, false, true, R::Handled},
        {"studio.orp", K::Profile, true, false, true, R::Handled},
        {"studio.reg", K::Profile, true, false, false, R::Nothing},
        {"squeezeback.ini", K::Squeezeback, true, false, true, R::Handled},
        {"page.htm", K::Html, true, true, true, R::Nothing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file) + (row.macro ? " from a macro" : ""));
        const QString path = QString::fromStdString(dir.file(row.file));
        std::ofstream(path.toStdString(), std::ios::binary) << "x";
        owners.opened.clear();
        owners.answer = {row.done, row.document};
        macros.executing = row.macro;
        EXPECT_EQ(app.OpenDocumentFileW(path, false), row.result);
        ASSERT_EQ(owners.opened.size(), 1u);
        EXPECT_EQ(owners.opened[0].first, row.kind);
        EXPECT_EQ(owners.opened[0].second, path);
    }
    // A COLLADA scene goes to no owner: the import needs a canvas view,
    // which a program without a display has none of.
    const QString collada = QString::fromStdString(dir.file("studio.dae"));
    std::ofstream(collada.toStdString(), std::ios::binary) << kTriangleScene;
    owners.opened.clear();
    macros.executing = true;
    EXPECT_EQ(app.OpenDocumentFileW(collada, false), R::Nothing);
    macros.executing = false;
    EXPECT_TRUE(owners.opened.empty());
    const uint32_t loaded = orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1);
    EXPECT_EQ(std::count(view.hints.begin(), view.hints.end(), loaded), 0);
    EXPECT_EQ(log.Count("Main", "playlist is not built yet: OpenFileByType does nothing"), 0u);

    // A keyframe file loaded from a macro answers handled; interactively
    // nothing, though it loads.
    const QString keyframes = QString::fromStdString(dir.file("all.kyf"));
    ASSERT_TRUE(app.GetTimelineDoc()->SaveTimelineFile(keyframes));
    macros.executing = true;
    EXPECT_EQ(app.OpenDocumentFileW(keyframes, false), R::Handled);
    macros.executing = false;
    EXPECT_EQ(app.OpenDocumentFileW(keyframes, false), R::Nothing);
    // While the main frame's automation-open flag is set (an automation
    // client's open runs) the open is unattended too.
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_EQ(app.GetMainFrame()->SetAutomationOpen(1), 0);
    EXPECT_EQ(app.OpenDocumentFileW(keyframes, false), R::Handled);
    EXPECT_EQ(app.GetMainFrame()->SetAutomationOpen(0), 1);
    EXPECT_EQ(app.OpenDocumentFileW(keyframes, false), R::Nothing);
    app.GetTimelineDoc()->RemoveView(&view);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
