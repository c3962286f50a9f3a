// Save, Save As, the close prompt, the record commands with their dialog
// targets, and the program events of an open and a save, reached through
// the document's command table where the menus reach them.

#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "core/preferences/Preferences.h"
#include "document/message/MessageEntry.h"
#include "document/ports/DocumentChoices.h"
#include "document/ports/MacroEngine.h"
#include "document/ports/RecordTargets.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneListFile.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"
#include "support/scene/FakePropertyManager.h"
#include "support/AnsweringPresenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fstream>
#include <map>
#include <utility>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

class NotedEvents : public IPluginEvents
{
public:
    void FireEventEx(int32_t event, const Variant& value) override
    {
        events.push_back({event, static_cast<int32_t>(value.Int64())});
    }
    std::vector<std::pair<int32_t, int32_t>> events;
};

class ScriptedSaveDialogs : public IDocumentDialogs
{
public:
    SaveAsChoice ChooseSaveAs(const QString& currentPath) override
    {
        asked.append(currentPath);
        return saveAs;
    }
    RecordChoice ChooseRecordTarget(const RecordDialogSetup& setup) override
    {
        recordSetups.push_back(setup);
        return record;
    }
    SaveAsChoice saveAs;
    RecordChoice record;
    QStringList asked;
    std::vector<RecordDialogSetup> recordSetups;
};

class NotedMacros : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

// A macro engine that answers as told and notes what it ran.
class ScriptedMacroEngine : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString& text) override
    {
        ran.append(text);
        return result;
    }
    QString GetMacroErrorText() const override { return error; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return false; }
    QStringList ran;
    int32_t result = 0;
    QString error;
};

// Record targets owned above the document: notes what was recorded.
class NotedRecordTargets : public IRecordTargets
{
public:
    bool CanRecord(int32_t kind) const override { return kind == 9 || kind == 13; }
    bool Record(int32_t kind, const QString& path) override
    {
        recorded.push_back({kind, path});
        return true;
    }
    std::vector<std::pair<int32_t, QString>> recorded;
};

class SaveCommandsTest : public CanvasDocumentTest
{
protected:
    void SetUp() override
    {
        CanvasDocumentTest::SetUp();
        // Prompts go to the answering presenter: not headless, not suppressed.
        m_wasSuppressed = orvia::ServiceOrDefault<PromptService>().IsSuppressed();
        m_wasHeadless = orvia::ServiceOrDefault<PromptService>().IsHeadless();
        orvia::ServiceOrDefault<PromptService>().SetSuppressed(false);
        orvia::ServiceOrDefault<PromptService>().SetHeadless(false);
        orvia::ServiceOrDefault<PromptService>().SetPresenter(m_presenter);
        m_messages = QString::fromStdString(orvia::ServiceOrDefault<PathService>().MessagesFolder());
        m_effects = QString::fromStdString(orvia::ServiceOrDefault<PathService>().EffectsFolder());
        ASSERT_TRUE(QDir().mkpath(m_messages));
        ASSERT_TRUE(QDir().mkpath(m_effects));
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
        orvia::ServiceOrDefault<PromptService>().SetSuppressed(m_wasSuppressed);
        orvia::ServiceOrDefault<PromptService>().SetHeadless(m_wasHeadless);
        CanvasDocumentTest::TearDown();
    }
    QString File(const char* name) { return QString::fromStdString(m_dir.file(name)); }
    // A scene as the program has it: camera and lights (the scene's
    // settings, the embedded macro among them, live in the global light).
    void AddCameraAndLights()
    {
        RegisterCameraAndLightPrimitives();
        m_scene->SetPropertyManager(&m_properties);
        m_scene->CreateDefaultContent();
        ASSERT_NE(m_scene->GetGlobalLight(), nullptr);
    }

    bool m_wasSuppressed = false;
    bool m_wasHeadless = false;
    TempDir m_dir;
    FakePropertyManager m_properties;
    QString m_messages;
    QString m_effects;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    NotedEvents m_events;
    ScopedService<IPluginEvents> m_eventService{&m_events};
    ScriptedSaveDialogs m_dialogs;
    ScopedService<IDocumentDialogs> m_dialogService{&m_dialogs};
    std::shared_ptr<AnsweringPresenter> m_presenter = std::make_shared<AnsweringPresenter>(IDYES);
};

TEST_F(SaveCommandsTest, AnOpenFiresEventsThreeThenFourOrFive)
{
    const QString good = File("00000010.orv");
    ASSERT_TRUE(m_doc->SaveMessage(good));
    EXPECT_EQ(m_events.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 0}}));
    m_events.events.clear();
    ASSERT_TRUE(m_doc->OpenMessage(good));
    // Event 11 says, inside the read, that the message was read; event 14
    // that the read message's selection became current.
    EXPECT_EQ(m_events.events, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {11, 0}, {14, 0}, {4, 0}}));
    m_events.events.clear();
    const QString bad = File("00000011.orv");
    std::ofstream(bad.toStdString(), std::ios::binary) << "not a message at all";
    m_presenter->answer = IDOK;
    EXPECT_FALSE(m_doc->OpenMessage(bad));
    // The canvas put back takes its selection again (event 14).
    EXPECT_EQ(m_events.events, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {5, 0}, {14, 0}}));
    EXPECT_EQ(m_doc->GetSerializationState(), 0);
    // A save that cannot be written announces only its start.
    m_events.events.clear();
    EXPECT_FALSE(m_doc->SaveMessage(QStringLiteral("/no/such/folder/1.orv")));
    EXPECT_EQ(m_events.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
}

TEST_F(SaveCommandsTest, SaveOnAnUntitledDocumentRunsSaveAs)
{
    for (const char* name : {"", "Untitled", "untitled"}) {
        SCOPED_TRACE(name);
        m_doc->SetDisplayName(QString::fromLatin1(name));
        m_dialogs.asked.clear();
        m_dialogs.saveAs = {};
        ASSERT_TRUE(m_doc->OnCommand(ID_FILE_SAVE));
        EXPECT_EQ(m_dialogs.asked.size(), 1);
    }
    // A named document saves in place without the dialog, and says "Saved".
    const QString path = File("00000020.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    m_doc->SetMessageFile(path);
    m_doc->SetDisplayName(path);
    m_dialogs.asked.clear();
    ASSERT_TRUE(m_doc->OnFileSave());
    EXPECT_TRUE(m_dialogs.asked.isEmpty());
}

TEST_F(SaveCommandsTest, SaveAsWritesTheChosenFormat)
{
    struct Case
    {
        const char* label;
        const char* name;
        SaveAsChoice::Format format;
        const char* written; // empty: nothing written
        bool result;
        const char* message;
    };
    const Case cases[] = {
        {"a message without an extension", "plain", SaveAsChoice::kMessage, "plain.orv", true, ""},
        {"a message by its extension", "named.orv", SaveAsChoice::kEffects, "named.orv", true, ""},
        {"an effects file", "scene", SaveAsChoice::kEffects, "scene.efx", true, ""},
        {"an export", "movie.avi", SaveAsChoice::kExport, "", false, "Cannot save animation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_presenter->texts.clear();
        m_dialogs.saveAs.accepted = true;
        m_dialogs.saveAs.path = File(c.name);
        m_dialogs.saveAs.format = c.format;
        EXPECT_EQ(m_doc->OnFileSaveAs(), c.result);
        if (*c.written) {
            EXPECT_TRUE(QFileInfo::exists(File(c.written)));
        } else {
            EXPECT_FALSE(QFileInfo::exists(File(c.name)));
        }
        EXPECT_EQ(m_presenter->texts, *c.message ? QStringList{c.message} : QStringList{});
    }
    // A saved message names the document and heads the recent files.
    EXPECT_EQ(m_doc->GetMessageFile(), File("named.orv"));
    // A dialog that failed says so; a plain cancel says nothing.
    m_presenter->texts.clear();
    m_dialogs.saveAs = {};
    m_dialogs.saveAs.dialogError = true;
    EXPECT_FALSE(m_doc->OnFileSaveAs());
    EXPECT_EQ(m_presenter->texts, QStringList{"Cannot save animation due to internal error"});
}

TEST_F(SaveCommandsTest, SaveAsOfPartOfTheTimelineWritesThoseFramesAndKeepsTheDocumentsName)
{
    // N2 starts at frame 30 and runs past frame 60.
    m_nodes[2]->SetStartFrame(30, false);
    ASSERT_TRUE(m_nodes[2]->SetKeyFrame(0, 40, 1.0, 0, 0, nullptr, false));
    ASSERT_GT(m_scene->GetMaxEndFrame(), 20);
    m_doc->SetPathNameW(File("00000010.orv"), false);
    m_dialogs.saveAs.accepted = true;
    m_dialogs.saveAs.firstFrame = 20;
    m_dialogs.saveAs.lastFrame = 25;
    m_dialogs.saveAs.format = SaveAsChoice::kEffects;
    m_dialogs.saveAs.path = File("part.efx");
    ASSERT_TRUE(m_doc->OnFileSaveAs());
    EXPECT_EQ(m_doc->GetFirstFrame(), -1) << "the range holds for that save only";
    // Read back over start frames of 0: N2 starts 10 frames into the range.
    for (CNode* node : m_nodes)
        node->SetStartFrame(0, false);
    ASSERT_TRUE(m_doc->EffectsFile(File("part.efx"), true));
    EXPECT_EQ(m_nodes[2]->GetStartFrame(), 10);

    // A message of part of the timeline saved elsewhere keeps the document's name.
    m_dialogs.saveAs.format = SaveAsChoice::kMessage;
    m_dialogs.saveAs.path = File("part.orv");
    ASSERT_TRUE(m_doc->OnFileSaveAs());
    EXPECT_TRUE(QFileInfo::exists(File("part.orv")));
    EXPECT_EQ(m_doc->GetMessageFile(), File("00000010.orv"));
    // The whole timeline renames it.
    m_dialogs.saveAs.firstFrame = -1;
    m_dialogs.saveAs.lastFrame = -1;
    m_dialogs.saveAs.path = File("whole.orv");
    ASSERT_TRUE(m_doc->OnFileSaveAs());
    EXPECT_EQ(m_doc->GetMessageFile(), File("whole.orv"));
}

// The Save As dialog's frames 20 to 25 saved as a message: read back, the
// message holds the nodes that overlap those frames, each cut to them (N1's
// key at frame 100 falls away), and not the node that starts after them.
TEST_F(SaveCommandsTest, AMessageSavedWithARangeReadsBackWithThoseFramesOnly)
{
    m_nodes[1]->SetStartFrame(10, false);
    ASSERT_TRUE(m_nodes[1]->SetKeyFrame(0, 90, 1.0, 0, 0, nullptr, false));
    m_nodes[2]->SetStartFrame(30, false);
    ASSERT_TRUE(m_nodes[2]->SetKeyFrame(0, 40, 1.0, 0, 0, nullptr, false));
    ASSERT_GE(m_nodes[1]->GetEndFrame(), 100);
    m_dialogs.saveAs.accepted = true;
    m_dialogs.saveAs.format = SaveAsChoice::kMessage;
    m_dialogs.saveAs.firstFrame = 20;
    m_dialogs.saveAs.lastFrame = 25;
    m_dialogs.saveAs.path = File("part.orv");
    ASSERT_TRUE(m_doc->OnFileSaveAs());
    m_dialogs.saveAs.firstFrame = -1;
    m_dialogs.saveAs.lastFrame = -1;
    m_dialogs.saveAs.path = File("whole.orv");
    ASSERT_TRUE(m_doc->OnFileSaveAs());

    const auto readBack = [&](const char* name) {
        std::map<QString, std::pair<int32_t, int32_t>> frames;
        EXPECT_TRUE(m_doc->OpenMessage(File(name))) << name;
        for (CNode* node = m_scene->GetNextNodeInTransform(nullptr, nullptr); node;
             node = m_scene->GetNextNodeInTransform(node, nullptr))
            frames[node->GetNodeName()] = {node->GetStartFrame(), node->GetEndFrame()};
        return frames;
    };
    const auto part = readBack("part.orv");
    EXPECT_EQ(part.count(QStringLiteral("N2")), 0u) << "N2 starts after the range";
    ASSERT_EQ(part.count(QStringLiteral("N1")), 1u);
    EXPECT_EQ(part.at(QStringLiteral("N1")), std::make_pair(20, 25));
    for (const auto& [name, range] : part) {
        EXPECT_GE(range.first, 20) << name.toStdString();
        EXPECT_LE(range.second, 25) << name.toStdString();
    }
    const auto whole = readBack("whole.orv");
    ASSERT_EQ(whole.count(QStringLiteral("N2")), 1u);
    ASSERT_EQ(whole.count(QStringLiteral("N1")), 1u);
    EXPECT_GE(whole.at(QStringLiteral("N1")).second, 100) << "the key at frame 100 stays";
}

TEST_F(SaveCommandsTest, TheClosePromptAsksOnlyForAModifiedDocument)
{
    const QString path = File("00000030.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    m_doc->SetDisplayName(path);
    struct Case
    {
        const char* label;
        bool modified;
        int32_t answer;
        bool passes;
        bool saved;
    };
    const Case cases[] = {
        {"unmodified", false, IDCANCEL, true, false},
        {"cancelled", true, IDCANCEL, false, false},
        {"not saved", true, IDNO, true, false},
        {"saved", true, IDYES, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(QFile::remove(path) || !QFileInfo::exists(path));
        std::ofstream(path.toStdString()) << "";
        const qint64 before = QFileInfo(path).size();
        m_doc->SetModified(c.modified);
        m_presenter->texts.clear();
        m_presenter->answer = c.answer;
        EXPECT_EQ(m_doc->SaveModified(), c.passes);
        const QStringList asked = c.modified ? QStringList{"Save changes to 00000030.orv?"} : QStringList{};
        EXPECT_EQ(m_presenter->texts, asked);
        EXPECT_EQ(QFileInfo(path).size() > before, c.saved);
    }
}

TEST_F(SaveCommandsTest, TheRecordDialogWritesItsTargets)
{
    m_doc->SetMessageNumber(42);
    const QString message = QDir(m_messages).filePath(QStringLiteral("00000042.orv"));
    struct Case
    {
        const char* label;
        int32_t kind;
        QString path;
        QString written; // empty: nothing written
        bool result;
        const char* message;
    };
    const Case cases[] = {
        {"keyframes", 3, message, QDir(m_effects).filePath("00000042.kyf"), true, ""},
        {"scene effects", 4, message, QDir(m_effects).filePath("00000042.efx"), true, ""},
        {"message with options", 21, File("00000043.orv"), File("00000043.orv"), true, ""},
        {"option 8", 8, message, QString(), false, "Option not supported"},
        {"option 12", 12, message, QString(), false, "Option not supported"},
        {"a target whose owner is missing", 9, message, QString(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_presenter->texts.clear();
        m_dialogs.record = {};
        m_dialogs.record.accepted = true;
        m_dialogs.record.kind = c.kind;
        m_dialogs.record.path = c.path;
        EXPECT_EQ(m_doc->OnCommand(ID_RECORD_WITH_DIALOG), true);
        ASSERT_FALSE(m_dialogs.recordSetups.empty());
        EXPECT_EQ(m_dialogs.recordSetups.back().path, message);
        EXPECT_EQ(m_dialogs.recordSetups.back().number, 42);
        if (!c.written.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(c.written));
        }
        EXPECT_EQ(m_presenter->texts, *c.message ? QStringList{c.message} : QStringList{});
    }
    // The message target names the document after its file.
    EXPECT_EQ(m_doc->GetMessageFile(), File("00000043.orv"));
    // The alternate dialog says so to the dialog.
    m_dialogs.record = {};
    ASSERT_TRUE(m_doc->OnCommand(ID_RECORD_WITH_DIALOG_ALTERNATE));
    EXPECT_TRUE(m_dialogs.recordSetups.back().alternate);
}

TEST_F(SaveCommandsTest, RecordCommandsRecordTheirMacroLines)
{
    NotedMacros macros;
    ScopedService<IMacroRecorder> recorder(&macros);
    m_doc->SetMessageNumber(44);
    ASSERT_TRUE(m_doc->OnCommand(ID_RECORD_MESSAGE));
    EXPECT_TRUE(QFileInfo::exists(QDir(m_messages).filePath(QStringLiteral("00000044.orv"))));
    ASSERT_TRUE(m_doc->OnCommand(ID_ALT_RECORD));
    EXPECT_EQ(macros.lines, (QStringList{"Orvia.Record", "Orvia.AltRecord"}));
}

TEST_F(SaveCommandsTest, TargetsOwnedAboveTheDocumentRecordThroughTheirOwners)
{
    NotedRecordTargets targets;
    ScopedService<IRecordTargets> targetService(&targets);
    m_doc->SetMessageNumber(46);
    const QString message = QDir(m_messages).filePath(QStringLiteral("00000046.orv"));
    const QString playlists = QString::fromStdString(orvia::ServiceOrDefault<PathService>().PlaylistsFolder());
    ASSERT_TRUE(QDir().mkpath(playlists));
    struct Case
    {
        int32_t kind;
        QString recordedTo; // empty: nothing recorded
    };
    const Case cases[] = {
        {9, QDir(playlists).filePath(QStringLiteral("00000046.ply"))},
        {13, File("plugin.dat")},
        {7, QString()}, // the macro library's owner has nothing to record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        targets.recorded.clear();
        m_dialogs.record = {};
        m_dialogs.record.accepted = true;
        m_dialogs.record.kind = c.kind;
        m_dialogs.record.path = c.kind == 13 ? File("plugin.dat") : message;
        EXPECT_EQ(m_doc->RecordSpecial(false, message), !c.recordedTo.isEmpty());
        const auto expected = c.recordedTo.isEmpty() ? std::vector<std::pair<int32_t, QString>>{}
                                                     : std::vector<std::pair<int32_t, QString>>{{c.kind, c.recordedTo}};
        EXPECT_EQ(targets.recorded, expected);
    }
    // The dialog offers what can be recorded.
    const RecordDialogSetup& offered = m_dialogs.recordSetups.back();
    EXPECT_TRUE(offered.IsEnabled(9));
    EXPECT_TRUE(offered.IsEnabled(13));
    EXPECT_FALSE(offered.IsEnabled(7));
    EXPECT_FALSE(offered.IsEnabled(5));
    EXPECT_TRUE(offered.IsEnabled(CTimelineDoc::kRecordMessageWithOptions));
    // Without an output there is no scene list to record.
    EXPECT_FALSE(offered.IsEnabled(CTimelineDoc::kRecordSceneTree));
}

TEST_F(SaveCommandsTest, TheRecordedEmbeddedMacroRunsWhenTheMessageIsRead)
{
    AddCameraAndLights();
    ScriptedMacroEngine engine;
    ScopedService<IMacroEngine> engineService(&engine);
    // The record dialog's message target stores the chosen macro.
    m_dialogs.record.accepted = true;
    m_dialogs.record.kind = CTimelineDoc::kRecordMessageWithOptions;
    m_dialogs.record.path = File("00000050.orv");
    m_dialogs.record.storeMacro = true;
    m_dialogs.record.macro = QStringLiteral("ActiveCanvas.Play");
    ASSERT_TRUE(m_doc->RecordSpecial(false, File("00000050.orv")));
    EXPECT_TRUE(engine.ran.isEmpty()); // a save runs nothing
    ASSERT_TRUE(m_doc->OpenMessage(File("00000050.orv")));
    EXPECT_EQ(engine.ran, QStringList{"ActiveCanvas.Play"});
    QString stored;
    ASSERT_TRUE(m_scene->GetReadMacro(&stored, false));
    EXPECT_EQ(stored, QStringLiteral("ActiveCanvas.Play"));
    // The next record dialog shows it.
    m_dialogs.record = {};
    m_doc->RecordSpecial(false, File("00000050.orv"));
    EXPECT_EQ(m_dialogs.recordSetups.back().macro, QStringLiteral("ActiveCanvas.Play"));
    // Run on request, then the template-update event goes out.
    engine.ran.clear();
    m_events.events.clear();
    EXPECT_EQ(m_doc->RunEmbeddedMacro(true), 0);
    EXPECT_EQ(engine.ran, QStringList{"ActiveCanvas.Play"});
    EXPECT_EQ(m_events.events, (std::vector<std::pair<int32_t, int32_t>>{{12, 0}}));
    // Without the run flag only the event.
    engine.ran.clear();
    EXPECT_EQ(m_doc->RunEmbeddedMacro(false), 0);
    EXPECT_TRUE(engine.ran.isEmpty());
    // Other events run no macro.
    m_doc->OnSceneEvent(CTimelineDoc::kEventTemplateUpdated, nullptr);
    m_doc->OnSceneEvent(CTimelineDoc::kEventSaved, nullptr);
    EXPECT_TRUE(engine.ran.isEmpty());
}

TEST_F(SaveCommandsTest, AFailingEmbeddedMacroSaysWhy)
{
    AddCameraAndLights();
    ASSERT_TRUE(m_scene->SetReadMacro(QStringLiteral("Bad Statement"), false));
    const QString title = m_doc->GetMessageEntry().name;
    ScriptedMacroEngine engine;
    struct Case
    {
        const char* label;
        bool engineInstalled;
        int32_t result;
        bool macrosOn;
        const char* shown; // empty: nothing shown
        int ran;
    };
    const Case cases[] = {
        {"succeeds", true, 3, true, "", 1},
        {"another macro runs", true, IMacroEngine::kMacroExecuting, true,
         "Embedded macro failed!\nMsg: %1\nAnother macro is currently executing.", 1},
        {"engine error", true, -7, true, "Embedded macro failed!\nMsg: %1\nLine 1: unknown word", 1},
        {"no engine", false, 0, true, "Embedded macro failed!\nMsg: %1\nNo Macro Engine", 0},
        {"turned off", true, -7, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<ScopedService<IMacroEngine>> engineService;
        if (c.engineInstalled)
            engineService = std::make_unique<ScopedService<IMacroEngine>>(&engine);
        CPreferences preferences;
        preferences.Set(PrefInt::RunEmbeddedMacros, c.macrosOn ? 1 : 0);
        ScopedService<CPreferences> preferencesService(&preferences);
        engine.ran.clear();
        engine.result = c.result;
        engine.error = QStringLiteral("Line 1: unknown word");
        m_presenter->texts.clear();
        m_presenter->answer = IDOK;
        const int32_t result = m_doc->RunEmbeddedMacro(true);
        EXPECT_EQ(engine.ran.size(), c.ran);
        EXPECT_EQ(m_presenter->texts, *c.shown ? QStringList{QString::fromUtf8(c.shown).arg(title)} : QStringList{});
        EXPECT_EQ(result, !c.macrosOn ? 0 : c.engineInstalled ? c.result : IMacroEngine::kNoEngine);
    }
}

TEST_F(SaveCommandsTest, ClearSceneAsksFirstWhileErasesAreConfirmed)
{
    struct Case
    {
        const char* label;
        bool noPrompt;
        bool confirm;
        int32_t answer;
        bool asked;
        bool cleared;
    };
    const Case cases[] = {
        {"declined", false, true, IDNO, true, false},
        {"confirmed", false, true, IDYES, true, true},
        {"no prompt asked for", true, true, IDNO, false, true},
        {"confirmation off", false, false, IDNO, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!m_scene->FindNode("N0", nullptr) && !m_scene->FindNode("again", nullptr)) {
            ASSERT_GE(m_scene->AddLink(MakeNode(0, QStringLiteral("again")), nullptr, -1, false), 0);
        }
        CPreferences preferences;
        preferences.Set(PrefInt::ConfirmOnErase, c.confirm ? 1 : 0);
        ScopedService<CPreferences> preferencesService(&preferences);
        m_presenter->texts.clear();
        m_presenter->answer = c.answer;
        EXPECT_EQ(m_doc->ClearSceneCommand(c.noPrompt), c.cleared);
        EXPECT_EQ(m_presenter->texts, c.asked ? QStringList{"Clear scene of all objects?"} : QStringList{});
        EXPECT_EQ(m_scene->FindNode("N0", nullptr) == nullptr && m_scene->FindNode("again", nullptr) == nullptr, c.cleared);
    }
}

TEST_F(SaveCommandsTest, TheSceneTreeTargetRecordsTheOutputsSceneList)
{
    CFrameBuffer buffer(nullptr);
    m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get(), &buffer));
    for (const char* name : {"00000061.orv", "00000062.orv"}) {
        auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
        item->SetFilePath(File(name));
        ASSERT_GE(buffer.GetOutputSceneManager()->AddScene(item, 0, true), 0);
    }
    const QString list = File("tree.scl");
    m_dialogs.record.accepted = true;
    m_dialogs.record.kind = CTimelineDoc::kRecordSceneTree;
    m_dialogs.record.path = list;
    ASSERT_TRUE(m_doc->RecordSpecial(false, File("00000060.orv")));
    EXPECT_TRUE(m_dialogs.recordSetups.back().IsEnabled(CTimelineDoc::kRecordSceneTree));
    const auto paths = SceneListFile::Read(list);
    ASSERT_TRUE(paths.has_value());
    EXPECT_EQ(*paths, (QStringList{File("00000061.orv"), File("00000062.orv")}));
    m_doc.reset();
}

} // namespace
} // namespace orvia::test
