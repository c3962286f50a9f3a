// Save, Save As, the close prompt, the record commands with their dialog
// targets, and the program events of an open and a save, reached through
// the document's command table where the menus reach them.

#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/ports/DocumentDialogs.h"
#include "platform/dispatch/Variant.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fstream>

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

class AnsweringPresenter : public PromptPresenter
{
public:
    int32_t Present(const PromptRecord& prompt) override
    {
        texts.append(prompt.text);
        return answer;
    }
    void Dismiss(uint64_t, int32_t) override {}
    int32_t answer = IDYES;
    QStringList texts;
};

class NotedMacros : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

class SaveCommandsTest : public CanvasDocumentTest
{
protected:
    void SetUp() override
    {
        CanvasDocumentTest::SetUp();
        // Prompts go to the answering presenter: not headless, not suppressed.
        m_wasSuppressed = PromptService::Instance().IsSuppressed();
        m_wasHeadless = PromptService::Instance().IsHeadless();
        PromptService::Instance().SetSuppressed(false);
        PromptService::Instance().SetHeadless(false);
        PromptService::Instance().SetPresenter(m_presenter);
        m_messages = QString::fromStdString(PathService::Instance().MessagesFolder());
        m_effects = QString::fromStdString(PathService::Instance().EffectsFolder());
        ASSERT_TRUE(QDir().mkpath(m_messages));
        ASSERT_TRUE(QDir().mkpath(m_effects));
    }
    void TearDown() override
    {
        PromptService::Instance().SetPresenter(nullptr);
        PromptService::Instance().SetSuppressed(m_wasSuppressed);
        PromptService::Instance().SetHeadless(m_wasHeadless);
        CanvasDocumentTest::TearDown();
    }
    QString File(const char* name) { return QString::fromStdString(m_dir.file(name)); }

    bool m_wasSuppressed = false;
    bool m_wasHeadless = false;
    TempDir m_dir;
    QString m_messages;
    QString m_effects;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    NotedEvents m_events;
    ScopedService<IPluginEvents> m_eventService{&m_events};
    ScriptedSaveDialogs m_dialogs;
    ScopedService<IDocumentDialogs> m_dialogService{&m_dialogs};
    std::shared_ptr<AnsweringPresenter> m_presenter = std::make_shared<AnsweringPresenter>();
};

TEST_F(SaveCommandsTest, AnOpenFiresEventsThreeThenFourOrFive)
{
    const QString good = File("00000010.orv");
    ASSERT_TRUE(m_doc->SaveMessage(good));
    EXPECT_EQ(m_events.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 0}}));
    m_events.events.clear();
    ASSERT_TRUE(m_doc->OpenMessage(good));
    EXPECT_EQ(m_events.events, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {4, 0}}));
    m_events.events.clear();
    const QString bad = File("00000011.orv");
    std::ofstream(bad.toStdString(), std::ios::binary) << "not a message at all";
    m_presenter->answer = IDOK;
    EXPECT_FALSE(m_doc->OpenMessage(bad));
    EXPECT_EQ(m_events.events, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {5, 0}}));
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
        ASSERT_TRUE(m_doc->OnCommand(kFileSave));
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
        {"a target not joined yet", 9, message, QString(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_presenter->texts.clear();
        m_dialogs.record = {};
        m_dialogs.record.accepted = true;
        m_dialogs.record.kind = c.kind;
        m_dialogs.record.path = c.path;
        EXPECT_EQ(m_doc->OnCommand(kRecordWithDialog), true);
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
    ASSERT_TRUE(m_doc->OnCommand(kRecordWithDialogAlternate));
    EXPECT_TRUE(m_dialogs.recordSetups.back().alternate);
}

TEST_F(SaveCommandsTest, RecordCommandsRecordTheirMacroLines)
{
    NotedMacros macros;
    ScopedService<IMacroRecorder> recorder(&macros);
    m_doc->SetMessageNumber(44);
    ASSERT_TRUE(m_doc->OnCommand(kRecordMessage));
    EXPECT_TRUE(QFileInfo::exists(QDir(m_messages).filePath(QStringLiteral("00000044.orv"))));
    ASSERT_TRUE(m_doc->OnCommand(kAltRecord));
    EXPECT_EQ(macros.lines, (QStringList{"Orvia.Record", "Orvia.AltRecord"}));
}

} // namespace
} // namespace orvia::test
