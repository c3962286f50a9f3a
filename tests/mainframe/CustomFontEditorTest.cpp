// The custom font editors of the main frame over a fake editor server:
// what each kind of source opens (an empty editor, a font file, a browser
// record by its data source's database file), the list of open editors
// (a closed one leaves it at the next open, the others keep their order),
// no server (the re-install message once, nothing kept) and the server's
// errors ("CFE Error: ..."). Command 33272 opens an empty editor.

#include "mainframe/MainFrameTestSupport.h"

#include "document/commands/CommandIds.h"
#include "mainframe/CustomFontEditor.h"
#include "mainframe/ports/FontEditorServer.h"
#include "platform/prompt/PromptService.h"
#include "support/AnsweringPresenter.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

// What the fake editors were asked, and the answers they give.
struct FakeFontEditorState
{
    struct Editor
    {
        bool open = true;
        std::vector<std::string> calls;
    };
    std::vector<Editor> editors;
    bool installed = true;
    QString openError;
    int released = 0;
};

class FakeFontEditorSession : public IFontEditorSession
{
public:
    FakeFontEditorSession(FakeFontEditorState& state, std::size_t index) : m_state(state), m_index(index) {}
    ~FakeFontEditorSession() override { ++m_state.released; }
    QString OpenState(int32_t* state) override
    {
        *state = m_state.editors[m_index].open ? 1 : 0;
        return QString();
    }
    QString OpenFont(const QString& text, int32_t first, int32_t second) override
    {
        Note("font '" + text.toStdString() + "' " + std::to_string(first) + " " + std::to_string(second));
        return m_state.openError;
    }
    QString OpenRecord(const QString& database, int32_t record, int32_t first, int32_t second) override
    {
        Note("record '" + database.toStdString() + "' " + std::to_string(record) + " " + std::to_string(first) + " "
             + std::to_string(second));
        return m_state.openError;
    }

private:
    void Note(const std::string& call) { m_state.editors[m_index].calls.push_back(call); }
    FakeFontEditorState& m_state;
    std::size_t m_index;
};

class FakeFontEditorServer : public IFontEditorServer
{
public:
    explicit FakeFontEditorServer(FakeFontEditorState& state) : m_state(state) {}
    std::unique_ptr<IFontEditorSession> CreateEditor() override
    {
        if (!m_state.installed)
            return nullptr;
        m_state.editors.emplace_back();
        return std::make_unique<FakeFontEditorSession>(m_state, m_state.editors.size() - 1);
    }

private:
    FakeFontEditorState& m_state;
};

const QString kNoFontEditorServer = QStringLiteral("Could not instantiate the CFE server.\nRe-install Orvia.");

class CustomFontEditors : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        InstallService<IFontEditorServer>(&m_server);
        orvia::ServiceOrDefault<PromptService>().SetPresenter(m_prompts);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
        InstallService<IFontEditorServer>(nullptr);
        MainFrameTest::TearDown();
    }

    FakeFontEditorState m_state;
    FakeFontEditorServer m_server{m_state};
    std::shared_ptr<AnsweringPresenter> m_prompts = std::make_shared<AnsweringPresenter>(IDOK);
};

TEST_F(CustomFontEditors, EachSourceOpensWhatItNames)
{
    // A data source of the browser, its database file in odbc.ini.
    std::ofstream(settingsDir.file("odbc.ini")) << "[OrviaFonts]\nDriver=SQLite3\nDatabase=" << settingsDir.file("fonts.db") << "\n";
    ::setenv("ODBCINI", settingsDir.file("odbc.ini").c_str(), 1);
    ASSERT_TRUE(frame->OpenFontEditor(QString(), 0));
    ASSERT_TRUE(frame->OpenFontEditor(QStringLiteral("/fonts/Title.fnt"), -1));
    ASSERT_TRUE(frame->OpenFontEditor(QStringLiteral("OrviaFonts"), 12));
    ASSERT_TRUE(frame->OpenFontEditor(QStringLiteral("NoSuchSource"), 3));
    ::unsetenv("ODBCINI");
    ASSERT_EQ(m_state.editors.size(), 4u);
    EXPECT_EQ(m_state.editors[0].calls, std::vector<std::string>{"font '' 0 0"});
    EXPECT_EQ(m_state.editors[1].calls, std::vector<std::string>{"font '/fonts/Title.fnt' 0 0"});
    EXPECT_EQ(m_state.editors[2].calls, std::vector<std::string>{"record '" + settingsDir.file("fonts.db") + "' 12 0 0"});
    EXPECT_EQ(m_state.editors[3].calls, std::vector<std::string>{"record '' 3 0 0"})
        << "a source without a database file opens the record of none";
    EXPECT_EQ(frame->FontEditorCount(), 4u);
    EXPECT_TRUE(m_prompts->texts.isEmpty());
}

TEST_F(CustomFontEditors, AnEditorClosedInTheServerLeavesTheListAtTheNextOpen)
{
    for (const char* name : {"f0", "f1", "f2"})
        ASSERT_TRUE(frame->OpenFontEditor(QString::fromLatin1(name), -1));
    ASSERT_EQ(frame->FontEditorCount(), 3u);
    const CCustomFontEditor* first = frame->FontEditor(0);
    const CCustomFontEditor* third = frame->FontEditor(2);
    m_state.editors[1].open = false;
    EXPECT_EQ(frame->FontEditorCount(), 3u) << "the list changes only at the next open";
    ASSERT_TRUE(frame->OpenFontEditor(QStringLiteral("f3"), -1));
    ASSERT_EQ(frame->FontEditorCount(), 3u);
    EXPECT_EQ(frame->FontEditor(0), first);
    EXPECT_EQ(frame->FontEditor(1), third);
    EXPECT_EQ(m_state.released, 1) << "the closed editor is let go";
}

TEST_F(CustomFontEditors, WithoutAServerTheOperatorIsToldOnceAndNothingIsKept)
{
    ASSERT_TRUE(frame->OpenFontEditor(QStringLiteral("f0"), -1));
    m_state.installed = false;
    EXPECT_TRUE(frame->OnCommand(cmd::ID_POP_UP_FONT_EDITOR));
    EXPECT_EQ(m_prompts->texts, QStringList{kNoFontEditorServer});
    EXPECT_EQ(frame->FontEditorCount(), 1u);
    EXPECT_FALSE(frame->OpenFontEditor(QString(), 0));
    EXPECT_EQ(frame->FontEditorCount(), 1u);
    // No service installed at all: the same.
    InstallService<IFontEditorServer>(nullptr);
    EXPECT_FALSE(frame->OpenFontEditor(QString(), 0));
    EXPECT_EQ(m_prompts->texts.size(), 3);
    EXPECT_EQ(m_prompts->texts.back(), kNoFontEditorServer);
}

TEST_F(CustomFontEditors, AServerErrorIsShownAndTheEditorStaysWhileOpen)
{
    m_state.openError = QStringLiteral("The font file /gone.fnt cannot be opened");
    EXPECT_TRUE(frame->OpenFontEditor(QStringLiteral("/gone.fnt"), -1));
    EXPECT_EQ(m_prompts->texts, QStringList{QStringLiteral("CFE Error: The font file /gone.fnt cannot be opened")});
    EXPECT_EQ(frame->FontEditorCount(), 1u);
    // The command: an empty editor.
    m_state.openError.clear();
    EXPECT_TRUE(frame->OnCommand(cmd::ID_POP_UP_FONT_EDITOR));
    ASSERT_EQ(m_state.editors.size(), 2u);
    EXPECT_EQ(m_state.editors[1].calls, std::vector<std::string>{"font '' 0 0"});
    EXPECT_EQ(frame->FontEditorCount(), 2u);
}

} // namespace
} // namespace orvia::test
