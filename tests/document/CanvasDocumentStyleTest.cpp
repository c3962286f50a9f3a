// The canvas document's text style, its style view, the plug-ins' part in
// its commands, its per-scene modified flags, its selection line and event,
// and its small accessors: each reached as the program reaches it (the
// document's notifications, its commands and its selection).

#include "document/CanvasHints.h"
#include "document/DocumentTestSupport.h"
#include "document/ports/CurrentStyle.h"
#include "document/ports/FontTools.h"
#include "document/ITVElementList.h"
#include "document/message/DocumentStreamSections.h"
#include "document/ports/GLResource.h"
#include "document/ports/ITVElement.h"
#include "document/ports/PluginCommands.h"
#include "document/ports/SelectionStatus.h"
#include "document/ports/StyleEditor.h"
#include "document/ports/StyleViewLink.h"
#include "document/ports/TextStyleSource.h"
#include "document/undo/UndoList.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/ports/PluginEvents.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvia::test::CanvasDocumentTest;
namespace hint = orvia::hint;

struct NotedFontTools : orvia::IFontTools
{
    void ShowTextStyle(const LOGFONTA& font, const EFFPAR&, int32_t styleNumber) override
    {
        faces.push_back(orvia::engine2d::FaceNameOf(font));
        heights.push_back(font.lfHeight);
        styles.push_back(styleNumber);
    }
    std::vector<QString> faces;
    std::vector<int32_t> heights;
    std::vector<int32_t> styles;
};

// The style editor's view: a view of the style document that the canvas
// document also tells.
struct NotedStyleView : orvia::IStyleView, orvia::IDocumentView
{
    void OnCanvasUpdate(orvia::IDocumentView*, uint32_t hint, void*) override { hints.push_back(hint); }
    void ReapplyOwnStyle() override { ++reapplied; }
    orvia::ICurrentStyle* GetCurrentStyle() override { return style; }
    void OnUpdate(orvia::IDocumentView*, uint32_t, void*) override {}
    std::vector<uint32_t> hints;
    int reapplied = 0;
    orvia::ICurrentStyle* style = nullptr;
};

// A style record whose window notes what is posted to it.
struct NotedStyle : orvia::ICurrentStyle
{
    void PostToWindow(uint32_t message, CSceneGraph& scene, int32_t outputNumber) override
    {
        posts.push_back({message, &scene, outputNumber});
    }
    void ResetDynamicButtons() override {}
    void SetRefresh(bool) override {}
    struct Post
    {
        uint32_t message;
        CSceneGraph* scene;
        int32_t output;
    };
    std::vector<Post> posts;
};

struct NotedStyleEditor : orvia::IStyleEditor
{
    orvia::ICurrentStyle* GetCurrentStyle() override { return style; }
    orvia::ICurrentStyle* style = nullptr;
};

// The 3D text objects' styles: every primitive it is asked about gets the
// face "DejaVu Sans Mono", weight 400, height -90 and width 12.
struct ThreeDTextStyles : orvia::ITextStyleSource
{
    bool ReadTextStyle(CPrimitive& primitive, LOGFONTA& font, EFFPAR&) override
    {
        asked.push_back(primitive.GetTypeId());
        if (!answers)
            return false;
        orvia::engine2d::SetFaceName(font, QStringLiteral("DejaVu Sans Mono"));
        font.lfWeight = 400;
        font.lfHeight = -90;
        font.lfWidth = 12;
        return true;
    }
    bool answers = true;
    std::vector<int32_t> asked;
};

class CanvasDocumentStyle : public CanvasDocumentTest
{
protected:
    void SetUp() override
    {
        CanvasDocumentTest::SetUp();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            return true;
        }();
        (void)registered;
        m_window = new CWindow2D(CWindow2D::kText);
        m_windowNode = new CNode(m_window, m_scene.get(), true);
        ASSERT_GE(m_scene->AddLink(m_windowNode, nullptr, -1, true), 0);
        LOGFONTA font = orvia::engine2d::DefaultLogFont();
        std::strncpy(font.lfFaceName, "DejaVu Serif", sizeof font.lfFaceName - 1);
        font.lfHeight = -44;
        font.lfWeight = 700;
        ASSERT_EQ(m_window->SetCharFormat(&font), orvia::S_OK);
    }

    CWindow2D* m_window = nullptr;
    CNode* m_windowNode = nullptr;
    NotedFontTools m_fontTools;
    orvia::ScopedService<orvia::IFontTools> m_fontToolsService{&m_fontTools};
};

TEST_F(CanvasDocumentStyle, ASelectedTextWindowsStyleReachesTheFontBar)
{
    const QString before = orvia::engine2d::FaceNameOf(m_doc->GetCurrentTextFont());
    m_doc->SelectNode(m_nodes[0], true, false, false);
    m_doc->UpdateAllViews(nullptr, hint::kRefresh, nullptr);
    EXPECT_EQ(orvia::engine2d::FaceNameOf(m_doc->GetCurrentTextFont()), before) << "a plain node keeps the style";

    m_doc->SelectNode(m_windowNode, true, false, false);
    m_doc->UpdateAllViews(nullptr, hint::kRefresh, nullptr);
    EXPECT_EQ(orvia::engine2d::FaceNameOf(m_doc->GetCurrentTextFont()), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(m_doc->GetCurrentTextFont().lfWeight, 700);
    ASSERT_FALSE(m_fontTools.faces.empty());
    EXPECT_EQ(m_fontTools.faces.back(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(m_fontTools.heights.back(), -44);
    EXPECT_EQ(m_fontTools.styles.back(), 0);
}

TEST_F(CanvasDocumentStyle, ThreeDCharactersAndTemplatesGiveTheirStyleThroughThe3DTextObjects)
{
    struct Case
    {
        const char* label;
        int32_t type;
        bool sourceInstalled;
        bool answers;
        bool pickedUp;
    };
    const Case cases[] = {
        {"3D character", orvia::ptype::Character3D, true, true, true},
        {"3D template", orvia::ptype::Template3D, true, true, true},
        {"3D character the objects cannot read", orvia::ptype::Character3D, true, false, false},
        {"3D template without the 3D text objects", orvia::ptype::Template3D, false, true, false},
        {"an image is never asked", orvia::ptype::Image2D, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Start from the text window's style each time.
        m_doc->SelectNode(m_windowNode, true, false, false);
        m_doc->UpdateAllViews(nullptr, hint::kRefresh, nullptr);
        const int32_t height = m_doc->GetCurrentTextFont().lfHeight;
        ThreeDTextStyles styles;
        styles.answers = c.answers;
        orvia::ScopedService<orvia::ITextStyleSource> installed(c.sourceInstalled ? &styles : nullptr);
        CNode* node = orvia::test::MakeNode(c.type, QStringLiteral("Object"));
        ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        m_doc->SelectNode(node, true, false, false);
        m_doc->UpdateAllViews(nullptr, hint::kRefresh, nullptr);
        const LOGFONTA& font = m_doc->GetCurrentTextFont();
        EXPECT_EQ(orvia::engine2d::FaceNameOf(font),
                  c.pickedUp ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(font.lfWeight, c.pickedUp ? 400 : 700);
        EXPECT_EQ(font.lfHeight, height) << "the document keeps its own height";
        if (c.pickedUp) {
            EXPECT_EQ(font.lfWidth, 0);
        }
        EXPECT_EQ(m_doc->GetCurrentTextStyleNumber(), 0);
        EXPECT_EQ(styles.asked.empty(), !c.sourceInstalled || c.type == orvia::ptype::Image2D);
        ASSERT_FALSE(m_fontTools.faces.empty());
        EXPECT_EQ(m_fontTools.faces.back(), orvia::engine2d::FaceNameOf(font)) << "the font bar shows it";
    }
}

TEST_F(CanvasDocumentStyle, ChannelAttributeAndSuspendHintsDoNotPickTheStyleUp)
{
    m_doc->SelectNode(m_windowNode, true, false, false);
    const LOGFONTA picked = m_doc->GetCurrentTextFont();
    LOGFONTA other = picked;
    std::strncpy(other.lfFaceName, "DejaVu Sans Mono", sizeof other.lfFaceName - 1);
    ASSERT_EQ(m_window->SetCharFormat(&other), orvia::S_OK);
    for (uint32_t code : {hint::kChannelPicked, hint::kAttributeChanged, hint::kUpdatesSuspended,
                          hint::kUpdatesResumed}) {
        const size_t shown = m_fontTools.faces.size();
        m_doc->UpdateViews(nullptr, this, code, 0);
        EXPECT_EQ(orvia::engine2d::FaceNameOf(m_doc->GetCurrentTextFont()), orvia::engine2d::FaceNameOf(picked))
            << "hint " << code;
        EXPECT_EQ(m_fontTools.faces.size(), shown + 1) << "the bar is refreshed after hint " << code;
    }
    m_doc->UpdateViews(nullptr, m_windowNode, hint::kKeysChanged, 0);
    EXPECT_EQ(orvia::engine2d::FaceNameOf(m_doc->GetCurrentTextFont()), QStringLiteral("DejaVu Sans Mono"));
}

TEST_F(CanvasDocumentStyle, ABitmapFontIsNamedAfterTheFaceAndMapped)
{
    m_doc->SelectNode(m_windowNode, true, false, false);
    m_doc->UpdateFontTools(true);
    auto font = std::make_shared<BitmapFontRecord>();
    m_doc->SetPendingBitmapFont(font);
    m_doc->ApplyPendingBitmapFont();
    EXPECT_EQ(m_doc->GetCurrentTextEffects().BitmapFont(), font);
    EXPECT_EQ(font->FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(BitmapFontRecord::FindMapping(QStringLiteral("DejaVu Serif")), font);
    EXPECT_EQ(m_doc->GetPendingBitmapFont(), font) << "the font it installed stays pending";

    // Picking the style up again lets the pending font go.
    m_doc->PickUpTextStyle();
    EXPECT_EQ(m_doc->GetPendingBitmapFont(), nullptr);
    BitmapFontRecord::RemoveMapping(font.get());
}

TEST_F(CanvasDocumentStyle, TheStyleViewHearsEveryNotificationItDidNotSend)
{
    NotedStyleView style;
    m_doc->SetStyleView(&style);
    m_doc->UpdateAllViews(nullptr, hint::kKeysChanged, m_nodes[1]);
    m_doc->UpdateAllViews(&style, hint::kAttributeChanged, m_nodes[1]);
    m_doc->UpdateAllViews(&m_view, hint::kRefresh, nullptr);
    EXPECT_EQ(style.hints, (std::vector<uint32_t>{hint::kKeysChanged, hint::kRefresh}));
    m_doc->OnCloseDocument();
    EXPECT_EQ(style.reapplied, 1);
    m_doc->SetStyleView(nullptr);
}

// A scene of the canvas with events to show has its notice posted to the
// current style's window: the style view's when it edits a style, else the
// main frame's style editor's, else nobody's.
TEST_F(CanvasDocumentStyle, ASceneWithEventsToShowReachesTheCurrentStylesWindow)
{
    NotedStyle viewStyle;
    NotedStyle editorStyle;
    NotedStyleView styleView;
    NotedStyleEditor editor;
    CSceneGraph scene(false, m_doc.get());
    struct Case
    {
        bool attachView;
        bool viewEditsAStyle;
        bool editorInstalled;
        NotedStyle* expected;
    };
    const Case cases[] = {
        {true, true, true, &viewStyle},
        {true, false, true, &editorStyle},
        {false, false, true, &editorStyle},
        {true, false, false, nullptr},
        {false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        viewStyle.posts.clear();
        editorStyle.posts.clear();
        styleView.style = c.viewEditsAStyle ? &viewStyle : nullptr;
        editor.style = &editorStyle;
        m_doc->SetStyleView(c.attachView ? &styleView : nullptr);
        orvia::ScopedService<orvia::IStyleEditor> service(c.editorInstalled ? &editor : nullptr);

        EXPECT_EQ(m_doc->GetCurrentStyle(), c.expected);
        scene.PostSceneEventMessage();

        for (NotedStyle* style : {&viewStyle, &editorStyle}) {
            if (style != c.expected) {
                EXPECT_TRUE(style->posts.empty());
                continue;
            }
            ASSERT_EQ(style->posts.size(), 1u);
            EXPECT_EQ(style->posts[0].message, orvia::IStyleWindowPoster::kSceneEventMessage);
            EXPECT_EQ(style->posts[0].scene, &scene);
            EXPECT_EQ(style->posts[0].output, 0) << "the scene is on no output";
        }
    }
    m_doc->SetStyleView(nullptr);
}

TEST_F(CanvasDocumentTest, ANewCanvasForgetsTheLoadDiagnosticsOfTheLastRead)
{
    using Progress = orvia::ISceneStreamSections::Progress;
    orvia::CDocumentStreamSections sections;
    orvia::ScopedService<orvia::ISceneStreamSections> service(&sections);
    for (Progress which : {Progress::CurrentItem, Progress::LastItem, Progress::CurrentType, Progress::LastType})
        sections.SetProgress(*m_scene, which, QStringLiteral("Logo"));

    ASSERT_TRUE(m_doc->OnNewDocument());

    EXPECT_EQ(sections.GetProgress(Progress::CurrentItem), QString());
    EXPECT_EQ(sections.GetProgress(Progress::LastItem), QString());
    EXPECT_EQ(sections.GetProgress(Progress::CurrentType), QStringLiteral("Unknown"));
    EXPECT_EQ(sections.GetProgress(Progress::LastType), QStringLiteral("Unknown"));
}

// An overlay shape that notes its lay-outs, draws and deletion by name.
class NotedITVElement : public orvia::IITVElement
{
public:
    NotedITVElement(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    ~NotedITVElement() override { m_log.push_back(m_name + " deleted"); }
    void LayOut(double width, double height) override
    {
        m_log.push_back(m_name + " " + std::to_string(static_cast<int>(width)) + "x" +
                        std::to_string(static_cast<int>(height)));
    }
    void Draw() override { m_log.push_back(m_name + " drawn"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST_F(CanvasDocumentTest, InteractiveTvElementsJoinAtTheHeadAndGoWithTheDocument)
{
    std::vector<std::string> log;
    EXPECT_TRUE(m_doc->GetITVElementList().IsEmpty());
    m_doc->AddITVElement(std::make_unique<NotedITVElement>("frame", log));
    m_doc->AddITVElement(std::make_unique<NotedITVElement>("pointer", log));
    m_doc->AddITVElement(nullptr);
    CITVElementList& elements = m_doc->GetITVElementList();
    EXPECT_EQ(elements.Count(), 2);

    elements.LayOut(720, 576);
    elements.Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"pointer 720x576", "frame 720x576", "pointer drawn", "frame drawn"}));

    log.clear();
    m_doc.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"pointer deleted", "frame deleted"}));
}

TEST(ITVElementList, RemoveAllDeletesEveryElement)
{
    std::vector<std::string> log;
    CITVElementList elements;
    elements.AddHead(std::make_unique<NotedITVElement>("line", log));
    elements.RemoveAll();
    EXPECT_TRUE(elements.IsEmpty());
    EXPECT_EQ(log, (std::vector<std::string>{"line deleted"}));
}

struct TakingPlugins : orvia::IPluginCommands
{
    bool OfferCommand(uint32_t command, QString* name) override
    {
        offered.push_back(command);
        if (command != taken)
            return false;
        *name = QStringLiteral("Spin Logo");
        return true;
    }
    uint32_t taken = 0;
    std::vector<uint32_t> offered;
};

TEST_F(CanvasDocumentTest, PluginsTakeCommandsBeforeTheDocument)
{
    TakingPlugins plugins;
    orvia::ScopedService<orvia::IPluginCommands> service(&plugins);
    plugins.taken = 33400;
    EXPECT_TRUE(m_doc->OnCommand(33400)) << "a command only a plug-in knows";
    EXPECT_FALSE(m_doc->OnCommand(33401)) << "nobody's command";
    EXPECT_EQ(plugins.offered, (std::vector<uint32_t>{33400, 33401}));
}

struct NotedSelection : orvia::ISelectionStatus
{
    void ShowSelectionStatus(const CNode* node) override { shown.push_back(node); }
    std::vector<const CNode*> shown;
};

struct NotedPluginEvents : orvia::IPluginEvents
{
    void FireEventEx(int32_t event, const orvia::Variant& value) override
    {
        events.emplace_back(event, static_cast<int32_t>(value.Int64()));
    }
    std::vector<std::pair<int32_t, int32_t>> events;
};

TEST_F(CanvasDocumentTest, SelectionChangesReachTheSelectionLineAndThePlugins)
{
    NotedSelection selection;
    NotedPluginEvents plugins;
    orvia::ScopedService<orvia::ISelectionStatus> selectionService(&selection);
    orvia::ScopedService<orvia::IPluginEvents> pluginService(&plugins);
    m_doc->SelectNode(m_nodes[2], true, false, false);
    m_doc->SelectNode(nullptr, true, false, false);
    EXPECT_EQ(selection.shown, (std::vector<const CNode*>{m_nodes[2], nullptr}));
    ASSERT_EQ(plugins.events.size(), 1u);
    EXPECT_EQ(plugins.events[0], std::make_pair(CTimelineDoc::kEventSelectionChanged, 0));
}

// A view in a titled frame that notes the modified state it is told.
struct TitledView : orvia::test::NotedView
{
    bool IsCanvasView() const override { return true; }
    void OnModifiedChanged(bool modified) override { states.push_back(modified); }
    std::vector<bool> states;
};

TEST_F(CanvasDocumentTest, EachScenesModifiedStateIsKeptAndShownWhenItChanges)
{
    TitledView titled;
    m_doc->AddView(&titled);
    CSceneGraph other(false);
    m_doc->SetModified(true);
    m_doc->SetModified(true);
    EXPECT_TRUE(m_doc->IsSceneModified());
    EXPECT_FALSE(m_doc->IsSceneModified(&other));
    m_doc->SetModified(true, &other);
    m_doc->SetModified(false);
    EXPECT_FALSE(m_doc->IsSceneModified());
    EXPECT_TRUE(m_doc->IsSceneModified(&other));
    EXPECT_EQ(titled.states, (std::vector<bool>{true, true, false})) << "told only when a scene's state changes";

    // An edit's undo event marks the scene of its node.
    std::vector<std::string> log;
    m_doc->GetUndoList().Add(new orvia::test::NotedUndoEvent(log, "edit", m_nodes[1]));
    EXPECT_TRUE(m_doc->IsSceneModified());

    // Off the user-interface thread the flag is kept but no frame is told.
    std::thread worker([&] { m_doc->SetModified(false); });
    worker.join();
    EXPECT_FALSE(m_doc->IsSceneModified());
    EXPECT_EQ(titled.states.size(), 4u);
    m_doc->RemoveView(&titled);
    // The event notes into the log when it is deleted: before the log goes.
    m_doc->GetUndoList().Clear(true);
}

TEST_F(CanvasDocumentTest, ASceneMadeWhereAModifiedOneWasStartsUnmodified)
{
    alignas(CSceneGraph) unsigned char storage[sizeof(CSceneGraph)];
    auto* first = new (storage) CSceneGraph(false);
    m_doc->SetModified(true, first);
    EXPECT_TRUE(m_doc->IsSceneModified(first));
    first->~CSceneGraph();
    auto* second = new (storage) CSceneGraph(false);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_FALSE(m_doc->IsSceneModified(second)) << "the flag belonged to the scene that went";
    m_doc->SetModified(false, second);
    EXPECT_FALSE(m_doc->IsSceneModified(second));
    second->~CSceneGraph();
}

// A resource that notes whether the canvas context was current at its release.
struct NotedResource : orvia::IGLResource
{
    explicit NotedResource(std::vector<std::string>& log, const char* name) : log(log), name(name) {}
    void ReleaseGL() override { log.push_back(std::string(name) + (contextCurrent && *contextCurrent ? " current" : " not current")); }
    std::vector<std::string>& log;
    const char* name;
    const bool* contextCurrent = nullptr;
};

struct ContextView : orvia::test::NotedView
{
    bool IsCanvasView() const override { return true; }
    bool MakeContextCurrent() override
    {
        current = true;
        ++made;
        return true;
    }
    bool IsContextCurrent() const override { return current; }
    void ReleaseContext() override { current = false; }
    bool current = false;
    int made = 0;
};

TEST_F(CanvasDocumentTest, TheGLResourceIsReleasedWithTheCanvasContextCurrent)
{
    ContextView view;
    m_doc->AddView(&view);
    std::vector<std::string> log;
    NotedResource first(log, "first");
    NotedResource second(log, "second");
    first.contextCurrent = &view.current;
    second.contextCurrent = &view.current;
    m_doc->SetGLResource(&first);
    m_doc->SetGLResource(&first);
    EXPECT_TRUE(log.empty()) << "the same resource again is kept";
    m_doc->SetGLResource(&second);
    EXPECT_EQ(log, (std::vector<std::string>{"first current"}));
    EXPECT_FALSE(view.current) << "made current for the release only";

    view.current = true;
    m_doc->SetGLResource(nullptr);
    EXPECT_EQ(log.back(), "second current");
    EXPECT_TRUE(view.current) << "a context that was current stays current";
    EXPECT_EQ(view.made, 1);
    m_doc->RemoveView(&view);
}

TEST_F(CanvasDocumentTest, TheWholeFrameRangeAndTheTrackColours)
{
    EXPECT_TRUE(m_doc->IsWholeFrameRange());
    const int32_t end = m_scene->GetMaxEndFrameAllTransforms() + 1;
    m_doc->SetFrameRange(0, end);
    EXPECT_TRUE(m_doc->IsWholeFrameRange());
    m_doc->SetFrameRange(0, end - 1);
    EXPECT_FALSE(m_doc->IsWholeFrameRange());
    m_doc->SetFrameRange(1, end);
    EXPECT_FALSE(m_doc->IsWholeFrameRange());
    EXPECT_EQ(CTimelineDoc::GetTrackColor(-1), 0x808080u);
    EXPECT_EQ(CTimelineDoc::GetTrackColor(0), 0xC0C0C0u);
    EXPECT_EQ(CTimelineDoc::GetTrackColor(7), 0xC0C0C0u);
}

TEST_F(CanvasDocumentTest, ANodeTreeJoinsTheTimelineChildrenFirst)
{
    CNode* child = orvia::test::MakeNode(0, QStringLiteral("C1"));
    CNode* grandChild = orvia::test::MakeNode(0, QStringLiteral("G1"));
    CNode* second = orvia::test::MakeNode(0, QStringLiteral("C2"));
    ASSERT_GE(m_scene->AddLink(child, m_nodes[0], -1, false), 0);
    ASSERT_GE(m_scene->AddLink(grandChild, child, -1, false), 0);
    ASSERT_GE(m_scene->AddLink(second, m_nodes[0], -1, false), 0);
    m_doc->ClearTimelineSelection();
    m_doc->AddNodeTreeToTimeline(m_nodes[0]);
    std::vector<CNode*> set;
    for (CNode* node = m_scene->GetNextTimelineNode(nullptr); node; node = m_scene->GetNextTimelineNode(node))
        set.push_back(node);
    EXPECT_EQ(set, (std::vector<CNode*>{child, grandChild, second}));
}

} // namespace
