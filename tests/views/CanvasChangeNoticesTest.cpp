// The real canvas view hears the document's change notices: each code's
// steps (the selection dialogs, the edited text window, the insert point,
// the playout page's scenes), then the docked pages' refresh; and the font,
// effect and texture codes change the selected objects and the document's
// current font and effects. The property bar, the docked pages and the
// surface page are fakes that note what they are told.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "gl/DualGL.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/Templates3dTestSupport.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/window/Window2D.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/ports/PlayItemProperties.h"
#include "views/CanvasOutputs.h"
#include "views/CharacterNodeRelease.h"
#include "views/ports/DockedPages.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/SurfacePage.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <GL/gl.h>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

using views::EditingBar;

const CS kNoticesCanvas(640, 360, 1, 1, 0, 0, 25.0f);

class NoticeBars : public views::IPropertyBar
{
public:
    void CreateBars(CMfcglView&, CTimelineDoc*) override {}
    bool IsBarShown(const CMfcglView&, EditingBar bar) const override { return shown.count(bar) != 0; }
    void HideBar(CMfcglView&, EditingBar bar) override { shown.erase(bar); }
    void RefreshTemplateBar(CMfcglView&) override {}
    void LoadTemplateRecord(CMfcglView&, const tagTemplate0&, int32_t, bool) override {}
    void ShowBar(CMfcglView&, EditingBar bar) override { shown.insert(bar); }
    void SetTemplateBarTarget(CMfcglView&, CNode& window) override { templateBarTarget = &window; }
    void Set3DTemplateBarTarget(CMfcglView&, CNode&, C3DTemplate*) override {}
    void SetDialogTarget(CMfcglView&, EditingBar dialog, CPrimitive* primitive) override
    {
        targets[dialog] = primitive;
    }
    bool ShowsOnClick(EditingBar) const override { return true; }
    void ClearTemplateBarLinks(CMfcglView&, bool) override {}
    bool GetFieldDefinition(CMfcglView&, tagTemplate0*) override { return false; }
    bool AreTemplatePropertiesShown() const override { return false; }
    void SetAnimationFrameRate(double) override {}
    void ShowTemplatePage() override {}
    void DetachView(const CMfcglView&) override {}
    void RefreshPages(CTimelineDoc*, CSceneGraph* scene) override
    {
        ++pageRefreshes;
        refreshedScene = scene;
    }

    std::set<EditingBar> shown;
    std::map<EditingBar, CPrimitive*> targets;
    CNode* templateBarTarget = nullptr;
    int pageRefreshes = 0;
    CSceneGraph* refreshedScene = nullptr;
};

class NoticePages : public views::IDockedPages
{
public:
    void UpdateSceneButtons(CTimelineDoc* document) override { buttonsFor.push_back(document); }
    void HighlightScene(CTimelineDoc*, CSceneGraph* scene) override { highlighted.push_back(scene); }
    std::vector<CTimelineDoc*> buttonsFor;
    std::vector<CSceneGraph*> highlighted;
};

class NoticeSurfacePage : public views::ISurfacePage
{
public:
    bool IsLocked() const override { return false; }
    void SetCurrentSurface(int32_t) override {}
    int32_t CurrentChannel() const override { return 0; }
};

// An object that notes the surface properties set on it.
class SurfaceNotes : public TestPrimitive
{
public:
    explicit SurfaceNotes(int32_t typeId) : TestPrimitive(typeId) {}
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double value) override
    {
        notes.push_back({property, surface, channel, value});
        return true;
    }
    bool SetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t value) override
    {
        notes.push_back({property, surface, channel, static_cast<double>(value)});
        return true;
    }
    struct Note
    {
        int32_t property;
        int32_t surface;
        int32_t channel;
        double value;
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes;
};

// A 3D character whose texture states are given per surface and channel
// and which notes the colours set on its surfaces.
class RampNotes : public CCharacterPrimitive
{
public:
    explicit RampNotes(CFontData* font)
        : CCharacterPrimitive('R', font, nullptr, kNoGlyphId, kNoBuildParameter, 1.0, 0)
    {
    }
    int32_t GetSurfaceIntValue(int32_t property, int32_t surface, int32_t channel) override
    {
        if (property != 14)
            return CCharacterPrimitive::GetSurfaceIntValue(property, surface, channel);
        const auto found = states.find({surface, channel});
        return found == states.end() ? 0 : found->second;
    }
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double value) override
    {
        if (property == 10)
            colours.push_back({surface, channel, value});
        return CCharacterPrimitive::SetSurfaceDouble(property, surface, channel, value);
    }
    bool SetSurfaceStringW(int32_t property, int32_t surface, int32_t channel, const QString& value) override
    {
        textures.push_back({property, surface, value});
        return CCharacterPrimitive::SetSurfaceStringW(property, surface, channel, value);
    }
    struct Colour
    {
        int32_t surface;
        int32_t channel;
        double value;
        bool operator==(const Colour&) const = default;
    };
    struct Texture
    {
        int32_t property;
        int32_t surface;
        QString name;
        bool operator==(const Texture&) const = default;
    };
    std::map<std::pair<int32_t, int32_t>, int32_t> states;
    std::vector<Colour> colours;
    std::vector<Texture> textures;
};

class NoticeProperties : public IPropertyManager
{
public:
    void RemoveContainer(const QString& key, uint32_t) override { removed.push_back(key); }
    bool HasContainer(const QString&) const override { return false; }
    std::vector<QString> removed;
};

class CanvasChangeNotices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            return true;
        }();
        (void)registered;
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kNoticesCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        ASSERT_TRUE(m_buffer->AddSceneToPlayMap(true, 0, true));
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_view->resize(kNoticesCanvas.width, kNoticesCanvas.height);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        LOGFONTA font = engine2d::DefaultLogFont();
        engine2d::SetFaceName(font, QStringLiteral("DejaVu Sans"));
        m_document->RestoreTextStyle(font, m_document->GetCurrentTextEffects(), 0);
    }
    void TearDown() override
    {
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
        CCharacterPrimitive::ClearDefaultFontData();
    }

    CNode* AddNode(CNode* node)
    {
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        return node;
    }
    CNode* AddImage(const char* name) { return AddNode(MakeNode(ptype::Image2D, QString::fromLatin1(name), m_scene)); }
    CNode* AddTextWindow()
    {
        CPrimitive* window = m_view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0);
        EXPECT_NE(window, nullptr);
        return m_document->GetSelectedNode();
    }
    CNode* AddCharacter(int32_t code)
    {
        CFontData* font = AcquireFont("DejaVu Sans");
        EXPECT_NE(font, nullptr);
        auto* character = new CCharacterPrimitive(code, font, nullptr, CCharacterPrimitive::kNoGlyphId,
                                                  CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
        ReleaseCachedFont(font);
        CNode* node = m_view->CreateNode(character, QStringLiteral("Char"), 0.0, 0.0, 1.0, 1.0, false, 0, 100);
        EXPECT_NE(node, nullptr);
        return node ? AddNode(node) : nullptr;
    }
    void Select(CNode* node) { m_document->SelectNode(node, true, false, false); }
    void Notice(uint32_t code, uint32_t argument, void* object)
    {
        m_view->OnUpdate(nullptr, hint::Pack(code, argument), object);
    }

    NoticeBars m_bars;
    NoticePages m_pages;
    NoticeSurfacePage m_surfacePage;
    ScopedService<views::IPropertyBar> m_barsService{&m_bars};
    ScopedService<views::IDockedPages> m_pagesService{&m_pages};
    ScopedService<views::ISurfacePage> m_surfaceService{&m_surfacePage};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CMfcglView> m_view;
};

// The codes with no steps of their own (0 with an object, 6, 21, 22 with
// high word 0, 24 to 1614, above 1615) repaint nothing and only refresh the
// docked pages; 0 with nothing repaints too.
TEST_F(CanvasChangeNotices, CodesWithoutStepsOnlyRefreshThePagesAndAnEmptyNoticeRepaints)
{
    struct Case
    {
        uint32_t code;
        uint32_t argument;
        bool withObject;
        bool repaints;
    };
    int anything = 0;
    for (const Case& c : {Case{0, 0, false, true}, Case{0, 0, true, false}, Case{6, 0, false, false},
                          Case{21, 0, true, false}, Case{22, 0, true, false}, Case{22, 1, true, true},
                          Case{24, 0, true, false}, Case{1614, 0, true, false}, Case{1616, 3, true, false}}) {
        const int pagesBefore = m_bars.pageRefreshes;
        const int paintsBefore = m_view->GetInvalidateCount();
        Notice(c.code, c.argument, c.withObject ? &anything : nullptr);
        EXPECT_EQ(m_bars.pageRefreshes, pagesBefore + 1) << c.code;
        EXPECT_EQ(m_view->GetInvalidateCount() > paintsBefore, c.repaints) << c.code << "/" << c.argument;
        EXPECT_TRUE(m_pages.buttonsFor.empty()) << c.code;
    }
}

// Code 1: a picture shows in the 2D object dialog; a text window becomes
// the template bar's target (the edited window); the document's own
// selection (high word 1) when it is empty hides every dialog; no object
// ends the notice before the pages.
TEST_F(CanvasChangeNotices, ASelectionShowsItsDialogOrEditsItsTextWindowAndNothingSelectedHidesThem)
{
    CNode* picture = AddImage("Picture");
    Notice(hint::kSelectNode, 0, picture);
    EXPECT_EQ(m_bars.targets[EditingBar::Object2DDialog], picture->GetPrimitive());
    EXPECT_TRUE(m_bars.shown.count(EditingBar::Object2DDialog));
    EXPECT_EQ(m_bars.refreshedScene, m_scene) << "the pages read the node's scene";

    CNode* window = AddTextWindow();
    ASSERT_NE(window, nullptr);
    m_bars.templateBarTarget = nullptr;
    Notice(hint::kSelectNode, 0, window);
    EXPECT_EQ(m_bars.templateBarTarget, window) << "the window is the edited one";
    EXPECT_EQ(m_bars.targets[EditingBar::Object2DDialog], nullptr);
    EXPECT_FALSE(m_bars.shown.count(EditingBar::Object2DDialog));

    Notice(hint::kSelectNode, 0, picture);
    m_document->SetCurrentNode(nullptr);
    ASSERT_EQ(m_document->GetSelectedNode(), nullptr);
    Notice(hint::kSelectNode, 1, picture);
    EXPECT_EQ(m_bars.targets[EditingBar::Object2DDialog], nullptr);
    EXPECT_TRUE(m_bars.shown.empty());

    const int pagesBefore = m_bars.pageRefreshes;
    Notice(hint::kSelectNode, 0, nullptr);
    EXPECT_EQ(m_bars.pageRefreshes, pagesBefore) << "no node: the notice ends at once";
}

// Code 5: a list of removed nodes holding the selected node leaves nothing
// in the dialogs; a list without it keeps the selection shown.
TEST_F(CanvasChangeNotices, RemovedNodesTakeTheSelectionFromTheDialogsOnlyWhenItWentWithThem)
{
    CNode* kept = AddImage("Kept");
    CNode* other = AddImage("Other");
    Select(kept);
    Notice(hint::kSelectNode, 0, kept);
    ASSERT_EQ(m_bars.targets[EditingBar::Object2DDialog], kept->GetPrimitive());

    CNodeList without;
    without.Nodes().push_back(other);
    Notice(hint::kNodesLeft, 1, &without);
    EXPECT_EQ(m_bars.targets[EditingBar::Object2DDialog], kept->GetPrimitive());

    CNodeList with;
    with.Nodes().push_back(other);
    with.Nodes().push_back(kept);
    Notice(hint::kNodesLeft, 1, &with);
    EXPECT_EQ(m_bars.targets[EditingBar::Object2DDialog], nullptr);
    EXPECT_FALSE(m_bars.shown.count(EditingBar::Object2DDialog));
}

// Code 17 keeps the insert point's x and y and puts it back at the insert
// depth, and the playout page highlights no scene; code 18 puts it at the
// origin and has the page build its scene buttons again; 23 highlights the
// scene; 1615 builds the buttons.
TEST_F(CanvasChangeNotices, ScenesLeavingAndArrivingMoveTheInsertPointAndTellThePlayoutPage)
{
    ASSERT_TRUE(m_view->ScreenToInsertPoint(500.0, 100.0));
    const std::array<double, 3> placed = m_view->GetInsertPoint();
    ASSERT_NE(placed[0], 0.0);

    Notice(hint::kUpdatesSuspended, 0, m_scene);
    EXPECT_EQ(m_view->GetInsertPoint()[0], placed[0]);
    EXPECT_EQ(m_view->GetInsertPoint()[1], placed[1]);
    EXPECT_EQ(m_view->GetInsertPoint()[2], -2.0);
    EXPECT_EQ(m_pages.highlighted, (std::vector<CSceneGraph*>{nullptr}));

    Notice(hint::kUpdatesResumed, 0, m_scene);
    EXPECT_EQ(m_view->GetInsertPoint(), (std::array<double, 3>{0.0, 0.0, -2.0}));
    EXPECT_EQ(m_pages.buttonsFor, (std::vector<CTimelineDoc*>{m_document.get()}));

    Notice(hint::kSceneChanged, 0, m_scene);
    EXPECT_EQ(m_pages.highlighted.back(), m_scene);
    Notice(hint::kOutputSwitching, 0, nullptr);
    EXPECT_EQ(m_pages.buttonsFor.size(), 2u);
}

// Code 18: a scene arriving puts the view at its home position for it (the
// current view angle's pan gone) and checks its nodes (a face that is not
// installed is noted for the next summary); while the buffer plays the
// view angle stays as it is.
TEST_F(CanvasChangeNotices, AnArrivingSceneResetsTheViewAngleAndChecksItsNodes)
{
    CViewAngle& angle = m_buffer->GetViewAngle(static_cast<int32_t>(m_buffer->GetCurrentViewAngle()));
    angle.SetPan(0.25f, -0.5f);
    m_buffer->SetPlaying(true);
    Notice(hint::kUpdatesResumed, 0, m_scene);
    m_buffer->SetPlaying(false);
    EXPECT_EQ(angle.GetPan(), (std::array<float, 2>{0.25f, -0.5f})) << "kept while the buffer plays";

    CNode* node = AddTextWindow();
    ASSERT_NE(node, nullptr);
    auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
    ASSERT_NE(window, nullptr);
    LOGFONTA font = window->LegacyWindow().DefaultFont();
    std::strncpy(font.lfFaceName, "No Such Face Arriving", sizeof font.lfFaceName - 1);
    window->LegacyWindow().SetFontEffectData(font, window->LegacyWindow().DefaultEffects());
    window->LegacyWindow().DLObject().AddWideText(QStringLiteral("Arriving"));
    CMfcglViewCommands::ReportMissingFonts(*m_view, QStringLiteral("DejaVu Sans"));
    PromptCollector prompts;
    Notice(hint::kUpdatesResumed, 0, m_scene);
    EXPECT_EQ(angle.GetPan(), (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(prompts.Count(), 0u) << "the summary is a read's";
    CMfcglViewCommands::ReportMissingFonts(*m_view, QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.contains(QStringLiteral("No Such Face Arriving")));
}

// Code 9: bold (3 with 1) and normal (3 with anything else) reach the
// selected text window's engine and the document's font; underline (5)
// is never set on a 3D template; a face without 3D font data is reported
// once per selected 3D object, unless the effect record asks for no
// warning.
TEST_F(CanvasChangeNotices, FontEditsReachTheSelectedWindowAndMissingFacesAreReportedPerObject)
{
    CNode* window = AddTextWindow();
    ASSERT_NE(window, nullptr);
    auto* text = dynamic_cast<CWindow2D*>(window->GetPrimitive());
    ASSERT_NE(text, nullptr);
    struct Case
    {
        intptr_t value;
        int32_t weight;
    };
    for (const Case& c : {Case{1, 700}, Case{0, 400}, Case{2, 400}}) {
        Notice(hint::kFontChosen, 3, reinterpret_cast<void*>(c.value));
        EXPECT_EQ(text->LegacyWindow().DefaultFont().lfWeight, c.weight) << c.value;
        EXPECT_EQ(m_document->GetCurrentTextFont().lfWeight, c.weight) << c.value;
    }

    auto* headline = new C3DTemplate;
    CNode* templateNode = AddNode(m_view->CreateNode(headline, QStringLiteral("Headline"), 0.0, 0.0, 1.0, 1.0,
                                                     false, 0, 100));
    Select(templateNode);
    Notice(hint::kFontChosen, 5, reinterpret_cast<void*>(1));
    EXPECT_EQ(m_document->GetCurrentTextFont().lfUnderline, 0) << "a template keeps its underline";

    CNode* first = AddCharacter('A');
    CNode* second = AddCharacter('B');
    m_document->SetCurrentNode(nullptr);
    m_document->SelectNodes({first, second});
    {
        PromptCollector prompts;
        static const char kMissingFace[] = "No Such Face Anywhere";
        Notice(hint::kFontChosen, 1, const_cast<char*>(kMissingFace));
        ASSERT_EQ(prompts.Count(), 2u) << "once per selected node";
        EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Font No Such Face Anywhere is not available\n"));
    }
    {
        EFFPAR quiet = m_document->GetCurrentTextEffects();
        quiet.fontWarning = 1;
        m_document->RestoreTextStyle(m_document->GetCurrentTextFont(), quiet, 0);
        PromptCollector prompts;
        static const char kOtherFace[] = "Another Missing Face";
        Notice(hint::kFontChosen, 1, const_cast<char*>(kOtherFace));
        EXPECT_EQ(prompts.Count(), 0u) << "the record asks for no warning";
    }
}

// A font edit that meets no 3D text leaves its font pending; the next 3D
// template makes it the view's current font, which a character made
// without a font of its own takes. The view keeps that font afterwards.
TEST_F(CanvasChangeNotices, AFontEditWithout3DTextIsTheFontOfTheNextTemplatesCharacters)
{
    CNode* window = AddTextWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CMfcglViewCommands::CurrentFont(*m_view), nullptr);
    Notice(hint::kFontChosen, 3, reinterpret_cast<void*>(1));
    ASSERT_EQ(m_document->GetCurrentTextFont().lfWeight, 700);

    auto owned = std::make_unique<C3DTemplate>(0);
    C3DTemplate* headline = owned.get();
    ASSERT_TRUE(m_view->InsertTemplateObject(std::move(owned), headline, 0));
    CFontData* current = CMfcglViewCommands::CurrentFont(*m_view);
    ASSERT_NE(current, nullptr) << "the pending font became the view's";
    EXPECT_STREQ(current->GetName(), "DejaVu Sans");
    EXPECT_EQ(current->FDLogFont().lfWeight, 700);

    CCharacterPrimitive* character =
        m_view->Create3DChar('Q', 0, CCharacterPrimitive::kNoGlyphId, nullptr, headline, 0, 1.0);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetFontData(), current);

    // A later edit that finds its 3D data consumes its request: the next
    // template finds the view's font as it was.
    Notice(hint::kFontChosen, 3, reinterpret_cast<void*>(0));
    ASSERT_TRUE(m_view->InsertTemplateObject(std::make_unique<C3DTemplate>(0), nullptr, 0));
    EXPECT_EQ(CMfcglViewCommands::CurrentFont(*m_view), current);
}

// Code 12: the face colour word's low 24 bits are the colour and its top 8
// bits the alpha; on a 3D character the face colour goes to surface 1, the
// edge colour to surface 3.
TEST_F(CanvasChangeNotices, ColourEditsSplitColourAndAlphaAndColourTheCharactersSurfaces)
{
    CNode* character = AddCharacter('C');
    Select(character);
    struct Case
    {
        uint32_t argument;
        int32_t surface;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 3}}) {
        Notice(hint::kTextStyleChanged, c.argument, reinterpret_cast<void*>(uintptr_t{0x80FF8000u}));
        double colour = 0.0;
        ASSERT_TRUE(character->GetPrimitive()->GetSurfaceDouble(10, c.surface, 0, &colour)) << c.argument;
        EXPECT_EQ(colour, static_cast<double>(0xFF8000)) << c.argument;
    }
    EXPECT_EQ(m_document->GetCurrentTextEffects().faceColor, 0xFF8000u);
    EXPECT_EQ(m_document->GetCurrentTextEffects().FaceColorWithAlpha() >> 24, 0x80u);
}

// Code 16: the surface's texture goes from the selected 3D characters,
// models, templates and plug-in objects (its value reset, then its state
// none), and text windows and pictures are left alone.
TEST_F(CanvasChangeNotices, ARemovedTextureLeavesOnlyTheSelected3DObjects)
{
    struct Case
    {
        int32_t typeId;
        bool textured;
    };
    const Case cases[] = {{ptype::Character3D, true}, {ptype::WavefrontObject, true}, {ptype::Template3D, true},
                          {ptype::PluginObject, true},  {ptype::TextWindow, false},     {ptype::Image2D, false}};
    std::vector<SurfaceNotes*> objects;
    std::vector<CNode*> nodes;
    for (const Case& c : cases) {
        auto* object = new SurfaceNotes(c.typeId);
        objects.push_back(object);
        nodes.push_back(AddNode(new CNode(object, m_scene, true)));
    }
    m_document->SetCurrentNode(nullptr);
    m_document->SelectNodes(nodes);
    constexpr uint32_t kSurface = 2;
    Notice(hint::kTextureRemoved, kSurface, nullptr);
    const std::vector<SurfaceNotes::Note> removed{{21, 2, 0, 0.0}, {14, 2, 0, 0.0}};
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->notes, cases[i].textured ? removed : std::vector<SurfaceNotes::Note>{})
            << cases[i].typeId;
    }
}

// WM_USER+613: the characters a template lets go of leave the scene; the
// selected one is no longer the document's current node, each one's
// property container leaves the template's scene, every reference the
// message held is given back, and the view answers 0 (also for no list).
TEST_F(CanvasChangeNotices, ReleasedCharactersLeaveTheSelectionTheirContainersAndTheScene)
{
    NoticeProperties properties;
    m_scene->SetPropertyManager(&properties);
    auto* headline = new C3DTemplate;
    CNode* templateNode =
        AddNode(m_view->CreateNode(headline, QStringLiteral("Headline"), 0.0, 0.0, 1.0, 1.0, false, 0, 100));
    CNode* letter = AddCharacter('L');
    ASSERT_NE(letter, nullptr);
    letter->GetPrimitive()->SetPropertyKey(QStringLiteral("{letter-key}"));
    Select(letter);
    ASSERT_EQ(m_document->GetSelectedNode(), letter);
    const int32_t templateReferences = templateNode->GetRefCount();

    intptr_t answer = -1;
    ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_VIEW_RELEASE_CHARACTERS, 0, 0,
                            MakePayload<CCharacterNodeRelease>(templateNode, std::vector<CNode*>{letter}), 1000,
                            &answer));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(m_document->GetSelectedNode(), nullptr);
    EXPECT_EQ(properties.removed, (std::vector<QString>{QStringLiteral("{letter-key}")}));
    EXPECT_EQ(templateNode->GetRefCount(), templateReferences);

    answer = -1;
    ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_VIEW_RELEASE_CHARACTERS, 0, 0, nullptr, 1000,
                            &answer));
    EXPECT_EQ(answer, 0);
    m_scene->SetPropertyManager(nullptr);
}

// WM_USER+613, by the references a character node holds when the message
// reaches the view (the message's own among them): the scene, its parent
// and the message (3) and nothing else hold it, so it goes; one more holder
// (4) keeps it with that holder's reference alone; a node neither in the
// scene nor among the template's children is let go of once.
TEST_F(CanvasChangeNotices, ReleasedCharactersGiveBackTheMessagesReferenceAndKeepEveryOtherHoldersOne)
{
    struct Case
    {
        const char* what;
        bool inScene;
        int32_t otherHolders;
        int32_t referencesAtTheView;
        bool gone;
        int32_t referencesAfter;
    };
    const Case cases[] = {
        {"scene, parent and message", true, 0, 3, true, 0},
        {"scene, parent, message and one holder", true, 1, 4, false, 1},
        {"outside the scene and the template, with one holder", false, 1, 2, false, 1},
    };
    CNode* templateNode = AddNode(new CNode(new TestPrimitive(ptype::Template3D), m_scene, true));
    const int32_t templateReferences = templateNode->GetRefCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* letter = new TestPrimitive(ptype::Character3D);
        bool deleted = false;
        letter->onDelete = [&deleted] { deleted = true; };
        auto* node = new CNode(letter, c.inScene ? m_scene : nullptr, true);
        if (c.inScene) {
            ASSERT_GE(m_scene->AddLink(node, templateNode, -1, true), 0);
        } else {
            node->AddRef();
        }
        for (int32_t holder = c.inScene ? 0 : 1; holder < c.otherHolders; ++holder)
            node->AddRef();
        auto payload = MakePayload<CCharacterNodeRelease>(templateNode, std::vector<CNode*>{node});
        ASSERT_EQ(node->GetRefCount(), c.referencesAtTheView);
        intptr_t answer = -1;
        ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_VIEW_RELEASE_CHARACTERS, 0, 0,
                                std::move(payload), 1000, &answer));
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(deleted, c.gone);
        if (deleted)
            continue;
        EXPECT_FALSE(m_scene->ContainsNode(node));
        EXPECT_NE(node->GetParent(), templateNode);
        EXPECT_EQ(node->GetRefCount(), c.referencesAfter);
        letter->onDelete = nullptr;
        for (int32_t held = node->GetRefCount(); held > 0; --held)
            node->Release();
    }
    EXPECT_EQ(templateNode->GetRefCount(), templateReferences) << "the template's reference went back";
}

// Code 12/3 on a 3D character: the document's whole effect record goes to
// it (here its face texture, a picture file on the face).
TEST_F(CanvasChangeNotices, TheSidesEditGivesACharacterTheWholeRecord)
{
    EFFPAR effects = m_document->GetCurrentTextEffects();
    effects.SetFaceTextureName("wood.png");
    effects.faceHasTexture = 1;
    effects.faceHasRamp = 0;
    m_document->RestoreTextStyle(m_document->GetCurrentTextFont(), effects, m_document->GetCurrentTextStyleNumber());
    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    auto* character = new RampNotes(font);
    ReleaseCachedFont(font);
    CNode* node = m_view->CreateNode(character, QStringLiteral("Sides"), 0.0, 0.0, 1.0, 1.0, false, 0, 100);
    ASSERT_NE(node, nullptr);
    AddNode(node);
    Select(node);
    Notice(hint::kTextStyleChanged, 3, nullptr);
    EXPECT_EQ(character->textures, (std::vector<RampNotes::Texture>{{13, 1, QStringLiteral("wood.png")}}));
}

// Code 3 from the timeline (a node's timing changed): a clip played to a
// set out point ends where its node ends, a clip played to its end keeps
// playing to its end; nothing while the buffer plays.
TEST_F(CanvasChangeNotices, AClipsOutPointFollowsItsNodesLengthUnlessItPlaysToItsEnd)
{
    struct Case
    {
        int32_t outPoint;
        bool playing;
        int32_t fitted;
    };
    for (const Case& c : {Case{50, false, 10 + 120 - 20}, Case{CClipData::kToEnd, false, CClipData::kToEnd},
                          Case{50, true, 50}}) {
        CClipData data;
        data.SetClip(1, "A", 10, c.outPoint, 200);
        auto* clip = new CClipPrimitive(data);
        CNode* node = AddNode(new CNode(clip, m_scene, true));
        ASSERT_TRUE(node->SetStartFrame(20, false));
        ASSERT_TRUE(node->SetEndFrame(120, false, false));
        m_buffer->SetPlaying(c.playing);
        m_document->UpdateAllViews(nullptr, hint::kKeysChanged, node);
        m_buffer->SetPlaying(false);
        EXPECT_EQ(clip->GetClip().GetOutPoint(), c.fitted) << c.outPoint << " playing " << c.playing;
        EXPECT_EQ(clip->GetClip().GetInPoint(), 10);
    }
}

// Code 4: a node added with its children is checked as a read is: a face
// that is not installed, used by a window under a group, is noted (the
// summary waits for the end of a read).
TEST_F(CanvasChangeNotices, AnAddedNodeAndItsChildrenAreCheckedForTheirFaces)
{
    CNode* group = AddNode(MakeNode(ptype::Group, QStringLiteral("Group"), m_scene));
    auto* window = new CWindow2D(CWindow2D::kText);
    LOGFONTA font = window->LegacyWindow().DefaultFont();
    std::strncpy(font.lfFaceName, "No Such Face Added", sizeof font.lfFaceName - 1);
    window->LegacyWindow().SetFontEffectData(font, window->LegacyWindow().DefaultEffects());
    window->LegacyWindow().DLObject().AddWideText(QStringLiteral("Added"));
    auto* child = new CNode(window, m_scene, true);
    ASSERT_GE(m_scene->AddLink(child, group, -1, true), 0);
    PromptCollector prompts;
    m_document->UpdateAllViews(nullptr, hint::kStructureChanged, group);
    EXPECT_EQ(prompts.Count(), 0u) << "no summary for an added node";
    // The face is noted missing: the next summary names it.
    CMfcglViewCommands::ReportMissingFonts(*m_view, QStringLiteral("DejaVu Sans"));
    bool named = false;
    for (const PromptRecord& record : prompts.Records())
        named = named || record.text.contains(QStringLiteral("No Such Face Added"));
    EXPECT_TRUE(named);
}

// Codes 12/5 to 12/7: a gradient of the palette set (named by its entry
// number in the set's current group, the palette it was chosen from)
// becomes the face ramp or the edge ramp of the
// document's record and goes to the faces, the bevels or the sides of the
// selected 3D character: on the first channel that has no texture or a
// ramp, white under the ramp; with every channel the context draws
// textured, nothing. A solid entry is no gradient: nothing changes.
TEST_F(CanvasChangeNotices, GradientEditsRampTheRecordAndTheFirstFreeChannelOfTheCharacter)
{
    ROVUColorGradient palettes;
    ScopedService<ROVUColorGradient> palettesService(&palettes);
    AnchorRamp anchors{};
    anchors[0].inUse = 1;
    anchors[0].SetColor(0x0000FF);
    anchors[3].inUse = 1;
    anchors[3].SetColor(0xFF0000);
    ASSERT_TRUE(palettes.SetPaletteEntryAnchors(2, 3, anchors.data()));
    ASSERT_TRUE(palettes.SetPaletteEntryColor(0, 0, 0x00FF00));
    ASSERT_TRUE(palettes.SetCurrentGroup(2));
    int32_t gradient = 3;
    int32_t solid = 0;

    ASSERT_TRUE(m_view->EnsureContextCurrent());
    int units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    ASSERT_GT(units, 1) << "the context draws several texture channels";

    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    auto* character = new RampNotes(font);
    ReleaseCachedFont(font);
    CNode* node = m_view->CreateNode(character, QStringLiteral("Ramp"), 0.0, 0.0, 1.0, 1.0, false, 0, 100);
    ASSERT_NE(node, nullptr);
    AddNode(node);
    Select(node);

    struct Case
    {
        uint32_t argument;
        int32_t surface;
    };
    for (const Case& c : {Case{5, 1}, Case{6, 3}, Case{7, 2}}) {
        // Channel 0 holds a picture, channel 1 a ramp: the ramp takes 1.
        character->states = {{{c.surface, 0}, 1}, {{c.surface, 1}, 4}};
        character->colours.clear();
        Notice(hint::kTextStyleChanged, c.argument, &gradient);
        EXPECT_EQ(character->colours, (std::vector<RampNotes::Colour>{{c.surface, 1, double{0xFFFFFF}}})) << c.argument;

        // Every channel textured: no ramp.
        character->states.clear();
        for (int32_t channel = 0; channel < units; ++channel)
            character->states[{c.surface, channel}] = 1;
        character->colours.clear();
        Notice(hint::kTextStyleChanged, c.argument, &gradient);
        EXPECT_TRUE(character->colours.empty()) << c.argument;
    }
    const EFFPAR& record = m_document->GetCurrentTextEffects();
    EXPECT_EQ(record.faceHasRamp, 1);
    EXPECT_EQ(record.faceRampCount, 2);
    EXPECT_EQ(record.faceRamp[3].Color(), 0xFF0000u);
    EXPECT_EQ(record.edgeHasRamp[1], 1);
    EXPECT_EQ(record.edgeRampCount[1], 2);

    // A solid entry: the record and the character stay as they are; so
    // does the gradient's number read in a group where it is solid.
    ASSERT_TRUE(palettes.SetPaletteEntryColor(0, 3, 0x0000FF));
    ASSERT_TRUE(palettes.SetCurrentGroup(0));
    character->states.clear();
    character->colours.clear();
    EFFPAR before = record;
    Notice(hint::kTextStyleChanged, 5, &solid);
    Notice(hint::kTextStyleChanged, 6, &gradient);
    EXPECT_TRUE(character->colours.empty());
    EXPECT_TRUE(m_document->GetCurrentTextEffects().IsBasicallyTheSame(before));
    EXPECT_EQ(m_document->GetCurrentTextEffects().faceHasRamp, 1);
}

} // namespace
} // namespace orvia::test
