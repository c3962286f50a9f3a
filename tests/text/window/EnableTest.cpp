// Content updates of a text window (results, change counter, isolation while
// the scene runs), plain text from data sources, and the commands of the
// rich text.

#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/WindowOnScene.h"

#include "platform/dispatch/HResult.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/2DTextMgr.h"
#include "text/window/TextBlock.h"
#include "text/window/TextBlockMap.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>

namespace {

using orvia::test::FakeSceneOutput;
using orvia::test::ScopedHost;
using orvia::test::WindowOnScene;

// The characters of the window in list order (deleted ones left out).
QString TextOf(CWindow2D& window)
{
    QString text;
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->IsDeleted() || element->Kind() != orvia::engine2d::kElementCharacter)
            continue;
        const char32_t code = static_cast<const CMyCharObj*>(element.get())->Code();
        text += QString::fromUcs4(&code, 1);
    }
    return text;
}

size_t ElementCount(CWindow2D& window)
{
    return window.LegacyWindow().DisplayData().ElementList().Elements().size();
}

class WindowUpdate : public ::testing::Test
{
protected:
    ScopedHost m_host{720};
};

TEST_F(WindowUpdate, ResultTable)
{
    struct Case
    {
        const char* label;
        int32_t region;
        int32_t source;
        int32_t operation;
        const char* data;   // "<null>": no data
        int32_t result;
    };
    const Case cases[] = {
        {"text, all, replace", -1, 1, 1, "Hello", orvia::S_OK},
        {"text, free text, append", 0, 1, 2, "Hello", orvia::S_OK},
        {"text without data", -1, 1, 1, "<null>", orvia::E_POINTER},
        {"file without data", 0, 2, 1, "<null>", orvia::E_POINTER},
        {"unknown source kind", 0, 3, 1, "Hello", orvia::E_INVALIDARG},
        {"source kind 0", 0, 0, 1, "Hello", orvia::E_INVALIDARG},
        {"file that does not exist", 3, 2, 1, "/nonexistent/orvia/update.rtf", orvia::E_INVALIDARG},
        {"template region that does not exist", 3, 1, 1, "Hello", orvia::E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CWindow2D window;
        const bool noData = std::string(c.data) == "<null>";
        void* data = noData ? nullptr : const_cast<char*>(c.data);
        EXPECT_EQ(window.Update(c.region, c.source, c.operation, data), c.result);
    }
}

TEST_F(WindowUpdate, WholeWindowOnAStoppedSceneCountsAChangeAndParsesDirectly)
{
    CWindow2D window;
    const uint16_t before = window.GetChangeCount();
    char text[] = "{\\rtf1 Hello}";
    ASSERT_EQ(window.Update(-1, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateReplace, text), orvia::S_OK);
    EXPECT_EQ(window.GetChangeCount(), before + 1);
    EXPECT_EQ(window.LegacyWindow().ChangeCount(), window.GetChangeCount());
    EXPECT_EQ(TextOf(window), QStringLiteral("Hello"));
}

TEST_F(WindowUpdate, ReplaceAndAppendOfTheFreeText)
{
    const struct
    {
        int32_t region;
        int32_t operation;
        const char* expected;
    } cases[] = {
        {-1, CWindow2D::kUpdateReplace, "New"},
        {0, CWindow2D::kUpdateReplace, "New"},
        {0, CWindow2D::kUpdateAppend, "NewOld"},   // the caret starts at the text's start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region * 10 + c.operation);
        CWindow2D window;
        ASSERT_EQ(window.AddText(u"Old"), orvia::S_OK);
        char text[] = "New";
        ASSERT_EQ(window.Update(c.region, CWindow2D::kUpdateSourceText, c.operation, text), orvia::S_OK);
        EXPECT_EQ(TextOf(window), QString::fromLatin1(c.expected));
    }
}

TEST_F(WindowUpdate, MissingTemplateChangesNothing)
{
    CWindow2D window;
    ASSERT_EQ(window.AddText(u"Kept"), orvia::S_OK);
    const size_t elements = ElementCount(window);
    const uint16_t count = window.GetChangeCount();
    char text[] = "Lost";
    EXPECT_EQ(window.Update(2, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateReplace, text), orvia::E_INVALIDARG);
    EXPECT_EQ(ElementCount(window), elements);
    EXPECT_EQ(window.GetChangeCount(), count);
    EXPECT_EQ(TextOf(window), QStringLiteral("Kept"));
}

TEST_F(WindowUpdate, AppendToAStaticWindowWhileTheSceneRunsIsRefused)
{
    CSceneGraph scene(false);
    auto* window = new CWindow2D();
    CNode* node = new CNode(window, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_EQ(window->GetSceneGraph(), &scene);
    ASSERT_EQ(window->AddText(u"On air"), orvia::S_OK);
    scene.SetPlayStateWord(0x4u);
    ASSERT_TRUE(scene.IsRunning());
    ASSERT_FALSE(window->IsDynamic());
    const size_t elements = ElementCount(*window);
    char text[] = "more";
    EXPECT_EQ(window->Update(0, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateAppend, text), orvia::E_INVALIDARG);
    EXPECT_EQ(ElementCount(*window), elements);
    EXPECT_EQ(TextOf(*window), QStringLiteral("On air"));
    scene.SetPlayStateWord(0);
    node->Release();
}

TEST_F(WindowUpdate, WhileTheSceneRunsTheContentOnAirStaysUntouched)
{
    CSceneGraph scene(false);
    auto* window = new CWindow2D();
    CNode* node = new CNode(window, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_EQ(window->AddText(u"On air"), orvia::S_OK);
    window->LegacyWindow().DisplayData().Publish();
    const auto onAir = window->LegacyWindow().DisplayData().GetTlsData();
    scene.SetPlayStateWord(0x4u);
    ASSERT_TRUE(window->IsVisible());
    char text[] = "Replacement";
    EXPECT_EQ(window->Update(-1, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateReplace, text), orvia::S_OK);
    // Without a text manager to take the new text, the parse is undone and
    // the display data on air comes back.
    EXPECT_EQ(TextOf(*window), QStringLiteral("On air"));
    EXPECT_EQ(window->LegacyWindow().DisplayData().GetTlsData(), onAir);
    scene.SetPlayStateWord(0);
    node->Release();
}

TEST_F(WindowUpdate, FileContentIsParsed)
{
    const std::string path = ::testing::TempDir() + "orvia_window_update.rtf";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("{\\rtf1 From file}", file);
        std::fclose(file);
    }
    CWindow2D window;
    EXPECT_EQ(window.Update(0, CWindow2D::kUpdateSourceFile, CWindow2D::kUpdateReplace,
                            const_cast<char*>(path.c_str())),
              orvia::S_OK);
    EXPECT_EQ(TextOf(window), QStringLiteral("From file"));
    std::remove(path.c_str());
}

// ---------------------------------------------------------------------------
// Plain text from data sources

TEST(WindowPlainText, EscapesControlCharactersOfTheReader)
{
    struct Case
    {
        QString value;
        const char* escaped;
    };
    const Case cases[] = {
        {QStringLiteral("plain"), "plain"},
        {QStringLiteral("a\\b"), "a\\\\b"},
        {QStringLiteral("{x}"), "\\{x\\}"},
        {QStringLiteral("line\r\nnext"), "line\\par next"},
        {QStringLiteral("one\ntwo"), "one\\par two"},
        {QString::fromUtf8("\xC3\xA9"), "\\uc0 \\u233 "},
        {QString::fromUtf8("\xE2\x82\xAC x\xC3\xA9"), "\\uc0 \\u8364  x\\u233 "},
        {QString(QChar(0xFFFD)), "\\uc0 \\u-3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(CWindow2D::EscapeRtfPlainText(c.value), c.escaped);
    }
}

TEST(WindowPlainText, ControlWordsInDataArriveAsText)
{
    ScopedHost host(720);
    // Values that would embed a picture, a movie, fire an event, start a
    // transition or switch looping if they reached the reader as rich text.
    const QString values[] = {
        QStringLiteral("{\\img /etc/passwd;}"),
        QStringLiteral("{\\mov clip.mov;}"),
        QStringLiteral("{\\event 7}"),
        QStringLiteral("{\\trans Cut}"),
        QStringLiteral("\\loop1 \\pause5"),
        QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC {braces}"),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        CWindow2D window;
        ASSERT_EQ(window.UpdatePlainText(-1, CWindow2D::kUpdateReplace, value), orvia::S_OK);
        EXPECT_EQ(TextOf(window), value);
        EXPECT_EQ(window.GetTriggerList(), nullptr);
        EXPECT_TRUE(window.GetEvents().empty());
    }
}

// ---------------------------------------------------------------------------
// Commands

// Reaches the command table behind the text-manager check.
class CommandWindow : public CWindow2D
{
public:
    using CWindow2D::ApplyCommand;
    explicit CommandWindow(int32_t kind) : CWindow2D(kind) {}
};

orvia::RtfEvent Command(int32_t number, int32_t value)
{
    orvia::RtfEvent event;
    event.nAnchor = orvia::kRtfAnchorNow;
    event.nKind = number;
    event.value = orvia::Variant::FromI4(value);
    return event;
}

TEST(WindowCommands, RefusedWithoutRecordOrKnownNumber)
{
    ScopedHost host(720);
    CWindow2D window(CWindow2D::kCrawl);
    EXPECT_EQ(window.ExecuteCommand(nullptr), orvia::E_FAIL);
    // Every window owns a text manager from its construction; numbers outside
    // 1 to 10 are refused.
    for (int32_t number : {0, -1, 11, 12}) {
        SCOPED_TRACE(number);
        orvia::RtfEvent command = Command(number, 1);
        EXPECT_EQ(window.ExecuteCommand(&command), orvia::E_FAIL);
    }
}

TEST(WindowCommands, ResultTable)
{
    ScopedHost host(720);
    struct Case
    {
        const char* label;
        int32_t number;
        int32_t value;
        int32_t result;
    };
    // Pause, flush and loop act on the text manager every window owns.
    const Case cases[] = {
        {"event without output", 1, 7, orvia::S_OK},
        {"trans", 2, 0, orvia::E_FAIL},
        {"pause", 3, 5, orvia::S_OK},
        {"speed 3", 4, 3, orvia::S_OK},
        {"speed 99", 4, 99, orvia::S_OK},
        {"rate", 5, 7, orvia::S_OK},
        {"t of a missing field", 6, 4, orvia::S_OK},
        {"flush", 7, 1, orvia::S_OK},
        {"x without element", 8, 12, orvia::S_OK},
        {"y without element", 9, 12, orvia::S_OK},
        {"loop", 10, 1, orvia::S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CommandWindow window(CWindow2D::kCrawl);
        orvia::RtfEvent command = Command(c.number, c.value);
        EXPECT_EQ(window.ApplyCommand(&command), c.result);
    }
}

TEST(WindowCommands, TableWithTextManager)
{
    ScopedHost host(720);
    auto* window = new CWindow2D(CWindow2D::kCrawl);
    CNode* node = new CNode(window, nullptr, true);
    node->AddRef();
    C2DTextMgr* manager = window->EnsureTextMgr();
    ASSERT_NE(manager, nullptr);
    struct Case
    {
        const char* label;
        int32_t number;
        int32_t value;
        int32_t result;
        double rate;   // the manager's rate afterwards; < 0: not checked
    };
    const Case cases[] = {
        {"event without output", 1, 7, orvia::S_OK, -1.0},
        {"trans", 2, 0, orvia::E_FAIL, -1.0},
        {"pause", 3, 5, orvia::S_OK, -1.0},
        {"speed 3", 4, 3, orvia::S_OK, 1.0},
        {"speed 99", 4, 99, orvia::S_OK, 24.0},
        {"speed -4", 4, -4, orvia::S_OK, 0.0},
        {"rate", 5, 7, orvia::S_OK, 7.0},
        {"t of a missing field", 6, 4, orvia::S_OK, -1.0},
        {"flush", 7, 1, orvia::S_OK, -1.0},
        {"x", 8, 12, orvia::S_OK, -1.0},
        {"y", 9, 12, orvia::S_OK, -1.0},
        {"loop", 10, 1, orvia::S_OK, -1.0},
        {"number 0", 0, 1, orvia::E_FAIL, -1.0},
        {"number 11", 11, 1, orvia::E_FAIL, -1.0},
        {"number 12 (bkgx)", 12, 1, orvia::E_FAIL, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        orvia::RtfEvent command = Command(c.number, c.value);
        EXPECT_EQ(window->ExecuteCommand(&command), c.result);
        if (c.rate >= 0.0) {
            EXPECT_DOUBLE_EQ(manager->GetRate(), c.rate);
        }
    }
    EXPECT_TRUE(node->GetActiveTransformation()->GetLoop());
    orvia::RtfEvent loopOff = Command(10, 0);
    EXPECT_EQ(window->ExecuteCommand(&loopOff), orvia::S_OK);
    EXPECT_FALSE(node->GetActiveTransformation()->GetLoop());
    node->Release();
}

TEST(WindowCommands, XAndYPlaceTheTypedElement)
{
    ScopedHost host(720);
    CommandWindow window(CWindow2D::kCrawl);
    ASSERT_EQ(window.AddText(u"AB"), orvia::S_OK);
    CMyElementObj* element = window.GetTriggerElement(true);
    ASSERT_NE(element, nullptr);
    orvia::RtfEvent x = Command(8, 40);
    orvia::RtfEvent y = Command(9, 25);
    EXPECT_EQ(window.ApplyCommand(&x), orvia::S_OK);
    EXPECT_EQ(window.ApplyCommand(&y), orvia::S_OK);
    EXPECT_EQ(element->GetX(), 40);
    EXPECT_EQ(element->GetY(), 25);
}

} // namespace

namespace {

TEST(WindowEnable, FirstEnableOfAPlayRunFixesTheScrollPosition)
{
    ScopedHost host(720);
    FakeSceneOutput output;
    output.animating = true;
    output.outputRunning = true;
    WindowOnScene on(new CWindow2D(CWindow2D::kCrawl), output);
    ASSERT_GE(on.link, 0);
    auto* window = on.window;
    ASSERT_EQ(window->GetFrameBuffer(), &output);

    window->Enable(0);
    EXPECT_TRUE(window->IsPlayEnabled());
    EXPECT_TRUE(window->GetFixedScrollPos());
    window->Enable(0);
    EXPECT_TRUE(window->IsPlayEnabled());

    output.outputRunning = false;
    window->Enable(0);
    EXPECT_FALSE(window->IsPlayEnabled());
}

class CountingPrimitive : public CPrimitive
{
public:
    void Enable(int32_t) override { ++enables; }
    int enables = 0;
};

// A playing text window in a scene whose only element embeds a movie that
// counts how often it is enabled.
class WindowWithMovie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        output.animating = true;
        output.outputRunning = true;
        scene.SetDefaultFrameBuffer(&output);
        window = new CWindow2D();
        node = new CNode(window, &scene, true);
        node->AddRef();
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        auto movie = std::make_unique<CountingPrimitive>();
        counted = movie.get();
        const uint16_t key = window->AddEmbeddedPrimitive(std::move(movie), 10);
        window->LegacyWindow().DisplayData().ElementList().Insert(0,
                                                                  std::make_unique<CMyBitmapObj>(10, key, 40, 20));
    }
    void TearDown() override
    {
        scene.SetDefaultFrameBuffer(nullptr);
        node->Release();
    }

    ScopedHost host{720};
    CSceneGraph scene{false};
    FakeSceneOutput output;
    CWindow2D* window = nullptr;
    CNode* node = nullptr;
    CountingPrimitive* counted = nullptr;
};

// Every element is refreshed by the first enable of a play run and by every
// enable outside one: here an embedded movie, which is enabled with it.
TEST_F(WindowWithMovie, TheFirstEnableOfAPlayRunRefreshesEveryElement)
{

    const struct
    {
        const char* what;
        bool running;
        int enables;
    } steps[] = {
        {"first enable of the play run", true, 1},
        {"later enables of the run", true, 1},
        {"enable outside a run", false, 2},
        {"another enable outside a run", false, 3},
        {"first enable of the next run", true, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        output.outputRunning = step.running;
        window->Enable(0);
        EXPECT_EQ(counted->enables, step.enables);
    }
}

// Within a play run the node's state decides: a state for frame 0 that is
// not a plain display state (status 1) refreshes the elements again.
TEST_F(WindowWithMovie, AStateAtFrameZeroThatIsNotDisplayedRefreshesAgain)
{

    window->EnableWithState(nullptr);
    ASSERT_EQ(counted->enables, 1) << "the first enable of the run";
    const struct
    {
        const char* what;
        int32_t frame;
        int32_t status;
        int enables;
    } steps[] = {
        {"frame 0, displayed", 0, 1, 1},
        {"frame 0, not displayed", 0, 0, 2},
        {"frame 5, not displayed", 5, 0, 2},
        {"frame 0, another status", 0, 3, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        CAnimationState state;
        state.SetFrames(step.frame, step.frame, 0);
        state.SetStatus(step.status);
        window->EnableWithState(&state);
        EXPECT_EQ(counted->enables, step.enables);
    }
}

TEST(WindowEnable, TheFirstEnableStartsAnIdleTextManagerOfAMovingWindow)
{
    ScopedHost host(720);
    for (bool moving : {true, false}) {
        SCOPED_TRACE(moving);
        // An output that plays fields: a moving dynamic window draws
        // through its text manager, which its first enable of the run starts.
        FakeSceneOutput output;
        output.animating = true;
        output.outputRunning = true;
        output.fieldPlay = true;
        WindowOnScene on(new CWindow2D(CWindow2D::kCrawl), output);
        ASSERT_GE(on.link, 0);
        auto* window = on.window;
        window->SetUpdateFlag(moving);
        C2DTextMgr* manager = window->EnsureTextMgr();
        ASSERT_TRUE(manager->IsIdle());
        window->Enable(0);
        EXPECT_EQ(manager->IsRunning(), moving);
    }
}

TEST(WindowEnable, DisableClearsTheMarkOnlyForAnEditingSystem)
{
    ScopedHost host(720);
    struct Restore
    {
        ~Restore() { CSceneGraph::SetEditingSystemMode(false); }
    } restore;
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        FakeSceneOutput output;
        output.animating = true;
        output.outputRunning = true;
        WindowOnScene on(new CWindow2D(CWindow2D::kCrawl), output);
        ASSERT_GE(on.link, 0);
        auto* window = on.window;
        window->Enable(0);
        ASSERT_TRUE(window->IsPlayEnabled());
        CSceneGraph::SetEditingSystemMode(editing);
        window->Disable();
        EXPECT_EQ(window->IsPlayEnabled(), !editing);
        CSceneGraph::SetEditingSystemMode(false);
    }
}

// A crawl that counts how often its text blocks are laid out.
class CountingCrawl : public CWindow2D
{
public:
    CountingCrawl() : CWindow2D(CWindow2D::kCrawl) {}
    bool RebuildTextBlocks(CGL*) override
    {
        ++rebuilds;
        return true;
    }
    int rebuilds = 0;
};

// A stopped crawl lays out no blocks of its own accord; the output's
// re-layout request makes it, unless laid-out blocks belong to a play run or
// the output shows another frame than the node's first.
TEST(WindowEnable, TheOutputsRelayoutRequestRebuildsTheBlocksUnlessTheyAreInUse)
{
    ScopedHost host(720);
    struct Case
    {
        const char* label;
        bool requested;
        bool haveBlocks;
        bool playRun;
        int32_t displayFrame;
        int rebuilds;
    };
    const Case cases[] = {
        {"no request", false, false, false, 0, 0},
        {"request, no blocks yet", true, false, false, 0, 1},
        {"request, no blocks, in a play run", true, false, true, 7, 1},
        {"request, blocks, at the node's first frame", true, true, false, 0, 1},
        {"request, blocks, in a play run", true, true, true, 0, 0},
        {"request, blocks, another frame shown", true, true, false, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A stopped output that asks its text windows to lay their blocks out again.
        FakeSceneOutput output;
        output.animating = true;
        output.relayoutRequested = c.requested;
        output.inPlayRun = c.playRun;
        output.displayFrame = c.displayFrame;
        WindowOnScene on(new CountingCrawl(), output);
        ASSERT_GE(on.link, 0);
        auto* window = on.window;
        CNode* node = on.node;
        ASSERT_EQ(node->GetStartFrame(), 0);
        ASSERT_FALSE(window->UsesTextBlocks());
        if (c.haveBlocks)
            window->EnsureTextBlocks()->Insert(10, new CTextBlock());
        window->Enable(0);
        EXPECT_EQ(window->rebuilds, c.rebuilds);
    }
}

TEST(WindowEnable, EffectKeysRunFromZeroToHundred)
{
    ScopedHost host(720);
    struct Case
    {
        int32_t kind;
        bool changes;
    };
    const Case cases[] = {{CWindow2D::kCrawl, true}, {CWindow2D::kRoll, true}, {CWindow2D::kTypeOn, true},
                          {CWindow2D::kText, false}, {CWindow2D::kClock, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* window = new CWindow2D(c.kind);
        CNode* node = new CNode(window, nullptr, true);
        node->AddRef();
        ASSERT_TRUE(node->GetActiveTransformation()->Resize(99.0f, false, true));
        EXPECT_EQ(window->ResetEffectKeys(), c.changes);
        // A second call finds both keys in place.
        EXPECT_FALSE(window->ResetEffectKeys());
        node->Release();
    }
    CWindow2D loose(CWindow2D::kCrawl);
    EXPECT_FALSE(loose.ResetEffectKeys());
}

} // namespace
