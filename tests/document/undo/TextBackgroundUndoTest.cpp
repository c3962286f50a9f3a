// Text edits and backgrounds through the canvas document's history: the Cut
// of a text window's selected text undone and redone by the document's Undo
// and Redo commands, the pairing of text edit events with the text engine's
// own records, the names of text edits, the canvas background's colour
// object and image set, cleared and put back; and the Undo and Redo commands
// themselves (one step, or the list when Ctrl came with another key).

#include "document/CanvasHints.h"
#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/StoredBackground.h"
#include "document/ports/CanvasUndoView.h"
#include "document/ports/DocumentChoices.h"
#include "document/ports/FindReplace.h"
#include "document/ports/InputState.h"
#include "document/ports/SceneClipboard.h"
#include "document/ports/UndoCommandInput.h"
#include "document/undo/UndoAddNode.h"
#include "document/undo/UndoEditText.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoSetBkg.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

// The canvas view's part in undo, noted.
class NotedCanvasView : public NotedView, public ICanvasUndoView
{
public:
    bool IsCanvasView() const override { return true; }
    bool MakeContextCurrent() override
    {
        ++contextsMade;
        current = true;
        return true;
    }
    bool IsContextCurrent() const override { return current; }
    void ReleaseContext() override { current = false; }
    void ActivateTextWindow(CWindow2D& window) override { activated = &window; }
    void RefreshEmbeddedObjects(CWindow2D& window) override { refreshed = &window; }
    void RepaintCanvas() override { ++repaints; }

    int32_t contextsMade = 0;
    bool current = false;
    CWindow2D* activated = nullptr;
    CWindow2D* refreshed = nullptr;
    int32_t repaints = 0;
};

class TextOnlyClipboard : public ISceneClipboard
{
public:
    bool SetSceneData(const std::vector<uint8_t>&) override { return true; }
    bool SetText(const QString& copied) override
    {
        text = copied;
        return true;
    }
    bool HasSceneData() const override { return false; }
    bool GetSceneData(std::vector<uint8_t>*) const override { return false; }
    bool HasText() const override { return !text.isEmpty(); }
    bool GetText(QString* out) const override
    {
        *out = text;
        return !text.isEmpty();
    }
    QString text;
};

// A canvas document published as the current one, on a scene with the text
// window "Headline", and a canvas view that notes its part.
class TextBackgroundUndoTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            return true;
        }();
        (void)registered;
        m_scene = std::make_unique<CSceneGraph>(false);
        m_window = new CWindow2D(CWindow2D::kText);
        m_node = new CNode(m_window, m_scene.get(), true);
        m_node->SetName("Headline");
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, true), 0);
        m_window->SetSize(800, 200);
        m_window->SetWindowRect({0, 0, 800, 200});
        m_window->LegacyWindow().Resize({0, 0, 800, 200});
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get()));
        m_doc->AddView(&m_view);
        m_current.emplace(m_doc.get());
        ASSERT_TRUE(m_doc->SetSelectedNode(m_node));
        m_doc->SetCurrentNode(m_node);
    }
    void TearDown() override
    {
        m_current.reset();
        m_doc.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }
    CUndoList& History() { return m_doc->GetUndoList(); }
    CPelmar2dCGDLObject& Engine() { return m_window->LegacyWindow().DLObject(); }
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            ASSERT_TRUE(m_window->LegacyWindow().OnChar2DCG(static_cast<uint8_t>(*c)));
    }
    QString WindowText()
    {
        CMyDisplayData& data = m_window->LegacyWindow().DisplayData();
        data.Layout();
        QString text;
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() != 0)
                continue;
            const char32_t code = static_cast<CMyCharObj*>(element.get())->Code();
            text += QString::fromUcs4(&code, 1);
        }
        return text;
    }

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    std::optional<ScopedService<CTimelineDoc>> m_current;
    NotedCanvasView m_view;
    CWindow2D* m_window = nullptr;
    CNode* m_node = nullptr;
    TextOnlyClipboard m_clipboard;
    ScopedService<ISceneClipboard> m_clipboardService{&m_clipboard};
};

TEST_F(TextBackgroundUndoTest, ACutOfWindowTextIsUndoneAndRedoneByTheDocumentsCommands)
{
    Type("Late news");
    m_window->LegacyWindow().SelectAllChar();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_CUT));
    EXPECT_EQ(m_clipboard.text, QStringLiteral("Late news"));
    EXPECT_EQ(WindowText(), QString());
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(History().EventAt(0)->GetKind(), CUndoEvent::kKindEditText);
    EXPECT_EQ(History().EventAt(0)->GetNode(), m_node);
    EXPECT_EQ(History().EventAt(0)->GetName(), QStringLiteral("Headline: delete character"));

    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(WindowText(), QStringLiteral("Late news"));
    EXPECT_EQ(m_view.activated, m_window) << "the window is edited again";
    EXPECT_GE(m_view.contextsMade, 1);
    EXPECT_FALSE(m_view.current) << "the context is let go after the step";
    EXPECT_TRUE(History().CanRedo());

    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(WindowText(), QString());
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(WindowText(), QStringLiteral("Late news"));
}

// An event dropped from the redo end leaves the engine's record (the engine
// dropped it itself); one dropped by the cap takes the engine's oldest.
TEST_F(TextBackgroundUndoTest, TextEditEventsAndEngineRecordsLeaveTogetherExactlyOnce)
{
    std::vector<std::string> log;
    {
        Type("A");
        CUndoList history;
        ASSERT_NE(RecordTextEdit(history, m_node, *m_window, CUndoEditText::kEditAddCharacter, "A"), nullptr);
        const size_t records = Engine().UndoList().Count();
        ASSERT_TRUE(history.UndoStep());
        history.Add(new NotedUndoEvent(log, "later"));
        EXPECT_EQ(Engine().UndoList().Count(), records) << "dropped from the redo end";
    }
    {
        Type("B");
        CUndoList history;
        auto* oldest = RecordTextEdit(history, m_node, *m_window, CUndoEditText::kEditAddCharacter, "B");
        ASSERT_NE(oldest, nullptr);
        EXPECT_TRUE(oldest->OwnsEngineRecord());
        const size_t records = Engine().UndoList().Count();
        for (int i = 0; i < CUndoList::kCapacity; ++i)
            history.Add(new NotedUndoEvent(log, "filler"));
        EXPECT_EQ(Engine().UndoList().Count(), records - 1) << "dropped by the cap";
    }
}

TEST_F(TextBackgroundUndoTest, TextEditsAreNamedByWhatWasDone)
{
    struct Case
    {
        int32_t code;
        int32_t templateIndex;
        const char* text;
        bool findService;
        const char* name;
    };
    const Case cases[] = {
        {9, -1, "ab", false, "Headline: add character \"ab\""},
        {9, 1, "ab", false, "Headline: add template window \" \""},
        {2, -1, "", false, "Headline: delete character"},
        {1, -1, "", false, "Headline: move character"},
        {6, -1, "", false, "Headline: change font"},
        {16, -1, "", false, "Headline: delete object in template window \" \""},
        {39, -1, "", false, "Headline: add 2D bitmap"},
        {39, -1, "logo.png", false, "Headline: add 2D bitmap \"logo.png\""},
        {40, -1, "x", false, "Headline: add character \"x\" in template window \" \""},
        {37, -1, "", false, "Headline: replace all \""},
        {36, -1, "", true, "Headline: replace \"cat\" with \"dog\"."},
        {62, -1, "", false, "Headline: change template background"},
        {99, -1, "", false, "Headline: modify text"},
        {11, -1, "", false, "Headline: modify text"},
    };
    class Finder : public IFindReplace
    {
    public:
        void ResetSearch() override {}
        QString GetFindText() const override { return QStringLiteral("cat"); }
        QString GetReplaceText() const override { return QStringLiteral("dog"); }
    } finder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ScopedService<IFindReplace>> find;
        if (c.findService)
            find.emplace(&finder);
        CUndoEditText event(m_node);
        event.SetEditCode(c.code);
        event.SetTemplateIndex(c.templateIndex);
        event.SetText(QString::fromUtf8(c.text));
        event.UpdateName();
        EXPECT_EQ(event.GetName(), QString::fromUtf8(c.name));
    }
}

TEST_F(TextBackgroundUndoTest, AnEventOfANodeThatIsNoTextWindowChangesNothingAndSucceeds)
{
    CNode* box = MakeNode(0, QStringLiteral("Box"), m_scene.get());
    CUndoEditText event(box);
    EXPECT_TRUE(event.Undo());
    EXPECT_TRUE(event.Redo());
    EXPECT_EQ(m_view.activated, nullptr);
    CUndoEditText none(nullptr);
    EXPECT_TRUE(none.Undo());
    none.UpdateName();
    EXPECT_EQ(none.GetName(), QStringLiteral(": modify text"));
}

TEST_F(TextBackgroundUndoTest, TheCanvasColourBackgroundAndImageAreSetClearedAndPutBack)
{
    auto solid = std::make_unique<CStoredBackground>(CStoredBackground::kSolid, 0x0000FF);
    CPrimitive* first = solid.get();
    m_doc->SetBackgroundPrimitive(std::move(solid), true);

    auto ramp = std::make_unique<CStoredBackground>(CStoredBackground::kRamp, 0x00FF00);
    CPrimitive* second = ramp.get();
    m_doc->ReplaceBackground(std::move(ramp), false);
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), second);
    EXPECT_GE(m_view.contextsMade, 1) << "the canvas context is lent for the change";
    EXPECT_FALSE(m_view.current) << "and let go again";
    auto image = std::make_unique<C2DObjectPrimitive>();
    image->SetObjectName(QStringLiteral("Skyline"));
    CPrimitive* third = image.get();
    m_doc->SetBackground(std::move(image), false);
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), third);
    m_doc->SetBackground(nullptr, false);
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), nullptr);
    ASSERT_EQ(History().Count(), 3);
    EXPECT_EQ(History().EventAt(0)->GetName(), QStringLiteral("Set Canvas Solid/Ramp Color Background"));
    EXPECT_EQ(History().EventAt(1)->GetName(), QStringLiteral("Set Canvas Background: Skyline"));
    EXPECT_EQ(History().EventAt(2)->GetName(), QStringLiteral("Clear Canvas Background"));
    EXPECT_TRUE(m_doc->IsModified());

    // Back step by step to the very objects that were there, and forward again.
    const int repaints = m_view.repaints;
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), third);
    EXPECT_GT(m_view.repaints, repaints);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), second);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), first);
    EXPECT_EQ(m_doc->GetCachedBackgroundKind(), 2);
    EXPECT_EQ(History().Count(), 3) << "a put-back adds no event";
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), third);

    // The canvas's background events are their own clear category.
    m_doc->ResetUndoList(CUndoEvent::kCategoryOrdinary | CUndoEvent::kCategoryFlagged);
    EXPECT_EQ(History().Count(), 3);
    m_doc->ResetUndoList(0x14);
    EXPECT_EQ(History().Count(), 0);
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), third) << "the background in place stays";
}

TEST_F(TextBackgroundUndoTest, WithoutACurrentDocumentABackgroundEventChangesNothing)
{
    auto event = std::make_unique<CUndoSetBkg>(CUndoSetBkg::kTargetCanvas, nullptr, 0, nullptr,
                                               CUndoSetBkg::kKindSolid,
                                               std::make_unique<CStoredBackground>(), QString());
    m_current.reset();
    EXPECT_FALSE(event->Redo());
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), nullptr);
    CUndoSetBkg onTemplate(CUndoSetBkg::kTargetTemplate, m_node, 0, nullptr, CUndoSetBkg::kKindSolid,
                           std::make_unique<CStoredBackground>(), QString());
    EXPECT_EQ(onTemplate.GetName(), QStringLiteral("Headline: Set background in template: Solid/Ramp Color"));
    m_current.emplace(m_doc.get());
    EXPECT_FALSE(onTemplate.Redo()) << "a template's background is not kept";
    EXPECT_TRUE(onTemplate.Matches(CUndoEvent::kCategoryOrdinary));
    EXPECT_FALSE(onTemplate.Matches(CUndoEvent::kCategoryBackground));
}

// The keyboard as the Undo and Redo commands read it.
class HeldKeys : public IInputState, public IUndoCommandInput
{
public:
    bool ControlDown() const override { return control; }
    bool ShiftDown() const override { return false; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    bool IsKeyDown(uint32_t key) const override { return key == held; }
    bool IsUserInterfaceHidden() const override { return hidden; }
    bool control = false;
    uint32_t held = 0;
    bool hidden = false;
};

class StepChooser : public IDocumentDialogs
{
public:
    int32_t ChooseUndoSteps(const QStringList& events, bool redo) override
    {
        offered = events;
        redoList = redo;
        ++shown;
        return 2;
    }
    QStringList offered;
    bool redoList = false;
    int32_t shown = 0;
};

TEST_F(TextBackgroundUndoTest, UndoAndRedoTakeOneStepUnlessCtrlCameWithAnotherKey)
{
    struct Case
    {
        const char* what;
        uint32_t command;
        bool control;
        uint32_t held;
        bool hidden;
        bool list;
    };
    using K = IUndoCommandInput;
    const Case cases[] = {
        {"Undo without Ctrl", ID_EDIT_UNDO, false, 0, false, false},
        {"Ctrl+Z", ID_EDIT_UNDO, true, K::kKeyZ, false, false},
        {"Ctrl+F11", ID_EDIT_UNDO, true, K::kKeyF11, false, false},
        {"Ctrl with another key", ID_EDIT_UNDO, true, 0, false, true},
        {"Ctrl with another key, hidden for automation", ID_EDIT_UNDO, true, 0, true, false},
        {"Ctrl+Y", ID_EDIT_REDO, true, K::kKeyY, false, false},
        {"Ctrl+Z for Redo", ID_EDIT_REDO, true, K::kKeyZ, false, true},
        {"Ctrl+F10", ID_EDIT_REDO, true, K::kKeyF10, false, false},
    };
    HeldKeys keys;
    ScopedService<IInputState> input(&keys);
    ScopedService<IUndoCommandInput> keyInput(&keys);
    StepChooser chooser;
    ScopedService<IDocumentDialogs> dialogs(&chooser);
    // The events note into the log until they are deleted: by the next
    // case's Clear, and after the last case below, so it outlives them all.
    std::vector<std::string> log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        History().Clear(true);
        for (const char* name : {"a", "b", "c"})
            History().Add(new NotedUndoEvent(log, name));
        if (c.command == ID_EDIT_REDO) {
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(History().UndoStep());
        }
        log.clear();
        chooser.shown = 0;
        keys.control = c.control;
        keys.held = c.held;
        keys.hidden = c.hidden;
        const int32_t repaints = m_view.repaints;
        ASSERT_TRUE(m_doc->OnCommand(c.command));
        EXPECT_EQ(chooser.shown, c.list ? 1 : 0);
        EXPECT_FALSE(m_view.current) << "the context lent for the steps is let go";
        EXPECT_GT(m_view.repaints, repaints) << "the canvas is drawn again";
        std::vector<std::string> expected;
        if (c.command == ID_EDIT_UNDO)
            expected = c.list ? std::vector<std::string>{"c undo", "b undo"} : std::vector<std::string>{"c undo"};
        else
            expected = c.list ? std::vector<std::string>{"a redo", "b redo"} : std::vector<std::string>{"a redo"};
        EXPECT_EQ(log, expected);
        if (c.list) {
            EXPECT_EQ(chooser.redoList, c.command == ID_EDIT_REDO);
        }
    }
    History().Clear(true);
}

TEST_F(TextBackgroundUndoTest, AfterAStepTheSelectionIsCheckedAgainstTheScene)
{
    CNode* logo = MakeNode(0, QStringLiteral("Logo"), m_scene.get());
    ASSERT_GE(m_scene->AddLink(logo, nullptr, -1, true), 0);
    History().Add(new CUndoAddNode(logo));

    // The current node stays in the scene: the canvas is drawn again.
    int repaints = m_view.repaints;
    m_view.updates.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_FALSE(m_scene->ContainsNode(logo));
    EXPECT_GT(m_view.repaints, repaints);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    ASSERT_TRUE(m_scene->ContainsNode(logo));

    // No current node in the scene: the scene's last node is selected.
    m_doc->ClearTimelineSelection();
    m_doc->SetCurrentNode(nullptr);
    ASSERT_EQ(m_doc->GetSelectedNode(), nullptr);
    m_view.updates.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    ASSERT_FALSE(m_view.updates.empty());
    EXPECT_EQ(m_view.updates.back().hint, orvia::hint::kSelectNode);
    EXPECT_EQ(m_view.updates.back().object, m_scene->GetLastNode(false));
}

} // namespace
} // namespace orvia::test
