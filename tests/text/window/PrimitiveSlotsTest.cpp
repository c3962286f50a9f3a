// The primitive operations through which the scene and the program reach a
// text window as a CPrimitive: updates held on air and released by the scene,
// the rebuild request and the glyph filter, the object that shows the window
// as a texture, the names of its parts and their template records, its data
// sources, showing and hiding, and the preparation of a placed window.

#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/WindowOnScene.h"

#include "gl/TexFilter.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/TemplateDataList.h"
#include "scene/node/Node.h"
#include "scene/primitive/TemplateData.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/TextWindowView.h"
#include "text/window/2DTextMgr.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using orvia::test::FakeSceneOutput;
using orvia::test::ScopedHost;
using orvia::test::TestPrimitive;
using orvia::test::WindowOnScene;

constexpr uint32_t kRunning = 0x4;
constexpr int32_t kApplyNow = 0x4;

CLegacyRowBased* AddTemplate(CWindow2D& window, int32_t number, const QString& name, int32_t linkWord = 0,
                             const std::string& source = {})
{
    tagTemplate0 settings;
    settings.placement = {10, 10 + 40 * number, 190, 40 + 40 * number};
    settings.number = number;
    settings.name = name;
    settings.text = QStringLiteral("Field");
    settings.linkWord = linkWord;
    settings.dataSource = source;
    CLegacy2DElement* element = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    return element ? element->RowBased() : nullptr;
}

// ---------------------------------------------------------------------------
// Updates held on air

// A dynamic window of the kind on a running scene whose output plays fields,
// with its text manager started.
class WindowHeldUpdates : public ::testing::Test
{
protected:
    void Start(int32_t kind, bool fieldPlay = true)
    {
        m_output.fieldPlay = fieldPlay;
        m_window = new CWindow2D(kind);
        m_window->SetDynamic(true);
        m_window->SetProjectionRect({0.0f, 0.0f, 100.0f, 50.0f});
        m_on = std::make_unique<WindowOnScene<>>(m_window, m_output);
        m_on->scene.SetPlayStateWord(kRunning);
        ASSERT_EQ(m_window->AddText(u"First"), orvia::S_OK);
        C2DTextMgr* manager = m_window->EnsureTextMgr();
        ASSERT_EQ(manager->GetProjection(), orvia::S_OK);
    }
    int32_t UpdateText(int32_t region)
    {
        static char text[] = "{\\rtf1 Second}";
        CPrimitive* primitive = m_window;
        return primitive->Update(region, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateAppend, text);
    }

    ScopedHost m_host{1920};
    FakeSceneOutput m_output;
    CWindow2D* m_window = nullptr;
    std::unique_ptr<WindowOnScene<>> m_on;
};

TEST_F(WindowHeldUpdates, TheTextManagerKeepsTheUpdateUntilTheSceneReleasesIt)
{
    for (int32_t region : {0, -1}) {
        SCOPED_TRACE(region);
        Start(CWindow2D::kCrawl);
        C2DTextMgr& manager = *m_window->GetTextMgr();
        const size_t before = manager.CountBuffers();
        CPrimitive* primitive = m_window;
        EXPECT_FALSE(primitive->HasPendingUpdate());

        m_on->scene.HoldUpdates();
        UpdateText(region);
        EXPECT_TRUE(primitive->HasPendingUpdate());
        EXPECT_TRUE(manager.IsBatching()) << "the update waits";
        EXPECT_EQ(manager.CountBuffers(), before);

        EXPECT_EQ(m_on->scene.ReleaseUpdates(), 0);
        EXPECT_FALSE(m_on->scene.IsHoldingUpdates());
        EXPECT_FALSE(primitive->HasPendingUpdate());
        EXPECT_FALSE(manager.IsBatching());
        EXPECT_GT(manager.CountBuffers(), before) << "placed on release";
        m_on.reset();
    }
}

TEST_F(WindowHeldUpdates, NotHeldTheUpdateIsPlacedAtOnce)
{
    Start(CWindow2D::kCrawl);
    C2DTextMgr& manager = *m_window->GetTextMgr();
    const size_t before = manager.CountBuffers();
    UpdateText(0);
    EXPECT_FALSE(manager.IsBatching());
    EXPECT_GT(manager.CountBuffers(), before);
}

TEST_F(WindowHeldUpdates, ApplyingWithNothingPendingAnswersFalseSuccess)
{
    Start(CWindow2D::kRoll);
    CPrimitive* primitive = m_window;
    EXPECT_EQ(primitive->ApplyPendingUpdate(), orvia::S_FALSE);
    EXPECT_EQ(primitive->DeferUpdate(0, 0, 0, nullptr), orvia::S_OK);
    EXPECT_EQ(primitive->ApplyPendingUpdate(), orvia::S_FALSE) << "a batch without text places nothing";
}

TEST_F(WindowHeldUpdates, WindowsThatDoNotDrawThroughTheTextManagerRefuse)
{
    struct Case
    {
        const char* label;
        int32_t kind;
        bool fieldPlay;
        bool dynamic;
    };
    const Case cases[] = {
        {"type-on", CWindow2D::kTypeOn, true, true},
        {"clock", CWindow2D::kClock, true, true},
        {"frame output", CWindow2D::kCrawl, false, true},
        {"static text", CWindow2D::kCrawl, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(c.kind, c.fieldPlay);
        m_window->SetDynamic(c.dynamic);
        CPrimitive* primitive = m_window;
        EXPECT_EQ(primitive->DeferUpdate(0, 0, 0, nullptr), orvia::E_FAIL);
        EXPECT_EQ(primitive->ApplyPendingUpdate(), orvia::E_FAIL);
        EXPECT_FALSE(primitive->HasPendingUpdate());
        EXPECT_FALSE(m_window->GetTextMgr()->IsBatching());
        m_on.reset();
    }
}

// ---------------------------------------------------------------------------
// Rebuild, texture owner, showing, preparing

TEST(WindowPrimitiveSlots, RebuildHandsTheTextureFilterToTheGlyphCache)
{
    ScopedHost host(720);
    CWindow2D window;
    CPrimitive* primitive = &window;
    ROVUFontCache& cache = window.LegacyWindow().DisplayData().FontCache();
    const struct
    {
        unsigned minification;
        int32_t cacheFilter;
    } cases[] = {{GL_NEAREST, 0}, {GL_LINEAR_MIPMAP_LINEAR, 1}, {GL_NEAREST_MIPMAP_LINEAR, 0}, {GL_LINEAR, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minification);
        CTexFilter filter;
        filter.SetFilter(c.minification, 0);
        primitive->SetIntProperty(static_cast<int32_t>(filter.GetPacked()), false, 0);
        cache.TextureFilter(c.cacheFilter == 0 ? 1 : 0);
        primitive->RequestRebuild();
        EXPECT_EQ(cache.TextureFilter(), c.cacheFilter);
        EXPECT_TRUE(window.GetGenWinDL()) << "the base rebuild ran";
    }
}

// A primitive that shows a texture on its one surface: source kind and name.
class TexturedPrimitive : public TestPrimitive
{
public:
    TexturedPrimitive(int32_t kind, std::string source) : m_kind(kind), m_source(std::move(source)) {}
    int32_t GetSurfaceCount() const override { return 1; }
    int32_t GetSurfaceIntValue(int32_t property, int32_t surface, int32_t channel) override
    {
        return property == 14 && surface == 1 && channel == 0 ? m_kind : 0;
    }
    bool GetSurfaceString(int32_t property, int32_t surface, int32_t channel, std::string* value) override
    {
        if (property != 22 || surface != 1 || channel != 0)
            return false;
        *value = m_source;
        return true;
    }

private:
    int32_t m_kind;
    std::string m_source;
};

class WindowTextureOwner : public ::testing::Test
{
protected:
    CNode* AddUser(int32_t kind, const std::string& source)
    {
        auto* node = new CNode(new TexturedPrimitive(kind, source), &m_on.scene, true);
        EXPECT_GE(m_on.scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }

    ScopedHost m_host{720};
    FakeSceneOutput m_output;
    WindowOnScene<> m_on{new CWindow2D(CWindow2D::kText), m_output};
};

TEST_F(WindowTextureOwner, TheFirstNodeShowingTheWindowAsObjectTextureOwnsIt)
{
    m_on.node->SetName(QStringLiteral("Ticker"));
    CPrimitive* window = m_on.window;
    EXPECT_EQ(window->GetTextureOwner(), nullptr) << "no user";

    AddUser(6, "Ticker");    // a snapshot made every frame is not an object texture here
    AddUser(3, "Elsewhere"); // another node's picture
    EXPECT_EQ(window->GetTextureOwner(), nullptr);
    EXPECT_EQ(m_on.scene.FindObjectTextureUser(m_on.node), nullptr);

    CNode* user = AddUser(3, "ticker");
    AddUser(3, "Ticker");
    EXPECT_EQ(m_on.scene.FindObjectTextureUser(m_on.node), user);
    EXPECT_EQ(window->GetTextureOwner(), user->GetPrimitive());
    EXPECT_EQ(m_on.scene.FindObjectTextureUser(nullptr), nullptr);
}

TEST(WindowPrimitiveSlots, AWindowWithoutANodeHasNoTextureOwner)
{
    ScopedHost host(720);
    CWindow2D window;
    CPrimitive* primitive = &window;
    EXPECT_EQ(primitive->GetTextureOwner(), nullptr);
}

// A canvas view that keeps the bars it is told of and places windows for
// their nodes when asked.
class PlacingView : public orvia::ITextWindowView
{
public:
    void Invalidate() override {}
    bool HasViewAngle() const override { return false; }
    void ApplyViewAngle(bool) override {}
    void UpdateScrollBar(CGDIScroll&) override {}
    bool LayOutForNode(CWindow2D& window, CNode& node) override
    {
        placed.emplace_back(&window, &node);
        return answer;
    }

    std::vector<std::pair<CWindow2D*, CNode*>> placed;
    bool answer = false;
};

TEST(WindowPrimitiveSlots, ShowingOnAirHandsTheRegionsTheirTextFirst)
{
    ScopedHost host(720);
    FakeSceneOutput output;
    for (bool running : {true, false}) {
        SCOPED_TRACE(running);
        auto* window = new CWindow2D(CWindow2D::kText);
        WindowOnScene<> on(window, output);
        CLegacyRowBased* field = AddTemplate(*window, 1, QStringLiteral("Name"));
        ASSERT_NE(field, nullptr);
        window->DeferRowUpdates();
        ASSERT_FALSE(field->HasPendingUpdate());
        on.scene.SetPlayStateWord(running ? kRunning : 0);
        CPrimitive* primitive = window;
        primitive->SetVisible(false, kApplyNow);
        primitive->SetVisible(true, kApplyNow);
        EXPECT_EQ(field->HasPendingUpdate(), running);
        EXPECT_TRUE(primitive->IsVisible());
        on.scene.SetPlayStateWord(0);
    }
}

TEST(WindowPrimitiveSlots, ShowingAndHidingMovesTheScrollBars)
{
    ScopedHost host(720);
    PlacingView view;
    CWindow2D window(CWindow2D::kCrawl);
    const orvia::engine2d::Point32 extent{400, 200};
    ASSERT_TRUE(window.CreateLegacyWindow(&view, &extent, 0));
    window.SetEditDecorationsShown(true);
    CPrimitive* primitive = &window;
    primitive->SetVisible(false, kApplyNow);
    EXPECT_EQ(window.GetHScrollShown(), 0);
    primitive->SetVisible(true, kApplyNow);
    EXPECT_EQ(window.GetHScrollShown(), 1);
}

TEST(WindowPrimitiveSlots, PrepareLetsTheViewPlaceAWindowOfAnotherTransformation)
{
    ScopedHost host(720);
    FakeSceneOutput output;
    PlacingView view;
    auto* window = new CWindow2D(CWindow2D::kText);
    WindowOnScene<> on(window, output);
    CPrimitive* primitive = window;

    // The node plays the scene's set: the base placement, no view asked.
    window->SetParentView(&view);
    ASSERT_EQ(on.node->GetTransformationName(), on.scene.GetTransformSetName());
    EXPECT_TRUE(primitive->Prepare());
    EXPECT_TRUE(view.placed.empty());

    // Another transformation: the view places it and its answer comes back.
    on.node->GetActiveTransformation()->SetName(QStringLiteral("Out"));
    EXPECT_FALSE(primitive->Prepare());
    ASSERT_EQ(view.placed.size(), 1u);
    EXPECT_EQ(view.placed[0].first, window);
    EXPECT_EQ(view.placed[0].second, on.node);
    view.answer = true;
    EXPECT_TRUE(primitive->Prepare());

    // Without a view the base placement stands.
    window->SetParentView(nullptr);
    EXPECT_TRUE(primitive->Prepare());
    EXPECT_EQ(view.placed.size(), 2u);
}

// ---------------------------------------------------------------------------
// Names, template records, data sources

class WindowNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.SetPropertyKey(QStringLiteral("{WINDOW-KEY}"));
        m_embedded.SetPropertyKey(QStringLiteral("{LOGO-KEY}"));
        ASSERT_NE(m_window.LegacyWindow().DLObject().AddBmp(orvia::engine2d::kElementImage, &m_embedded, 20, 20),
                  65535);
        m_first = AddTemplate(m_window, 1, QStringLiteral("Name"), 1, "Newsroom");
        m_second = AddTemplate(m_window, 2, QStringLiteral("Title"), 0, "Unlinked");
        ASSERT_NE(m_first, nullptr);
        ASSERT_NE(m_second, nullptr);
    }
    QString Guid(const CLegacyRowBased* rowBased) const { return QString::fromStdString(rowBased->PropertyGUID()); }

    ScopedHost m_host{720};
    TestPrimitive m_embedded{4};   // outlives the window that shows it
    CWindow2D m_window;
    CLegacyRowBased* m_first = nullptr;
    CLegacyRowBased* m_second = nullptr;
};

TEST_F(WindowNames, RegisteringEntersEveryPartWithTheWindow)
{
    CPrimitive* primitive = &m_window;
    std::map<QString, CPrimitive*> names;
    primitive->RegisterByKey(&names);
    const std::map<QString, CPrimitive*> expected = {
        {Guid(m_first), primitive},
        {Guid(m_second), primitive},
        {QStringLiteral("{LOGO-KEY}"), primitive},
        {QStringLiteral("{WINDOW-KEY}"), primitive},
    };
    EXPECT_EQ(names, expected);
    // Unregistering without a scene's property manager changes nothing.
    primitive->RegisterByKey(nullptr);
}

TEST_F(WindowNames, TemplateRecordsOfThePartsFoundByName)
{
    CPrimitive* primitive = &m_window;
    std::unique_ptr<CTemplateData> field = primitive->CreateTemplateData(Guid(m_second).toLower());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetPrimitive(), primitive);
    EXPECT_EQ(field->GetField(), m_second);
    EXPECT_EQ(field->GetIndex(), 2);

    std::unique_ptr<CTemplateData> logo = primitive->CreateTemplateData(QStringLiteral("{logo-key}"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetPrimitive(), &m_embedded);
    EXPECT_EQ(logo->GetField(), nullptr);
    EXPECT_EQ(logo->GetIndex(), -1);

    // The window's own key: the base's record; an unknown name: none.
    std::unique_ptr<CTemplateData> own = primitive->CreateTemplateData(QStringLiteral("{window-key}"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetPrimitive(), primitive);
    EXPECT_EQ(own->GetField(), nullptr);
    EXPECT_EQ(primitive->CreateTemplateData(QStringLiteral("{NOBODY}")), nullptr);
}

// A field's record reads the field: its flags, name, identity and text;
// a list of fields keeps them by number and notes one that follows others.
TEST_F(WindowNames, TemplateFieldRecordsReadTheField)
{
    m_second->SetRemoteUpdate(true);
    m_second->SetExternalUpdate(true);
    m_second->SetText(QStringLiteral("Evening news"));
    CPrimitive* primitive = &m_window;
    std::unique_ptr<CTemplateData> field = primitive->CreateTemplateData(Guid(m_second));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->TakesExternalUpdates());
    EXPECT_TRUE(field->TakesRemoteUpdates());
    EXPECT_EQ(field->GetName(), QStringLiteral("Title"));
    EXPECT_EQ(field->GetObjectName(), Guid(m_second));
    EXPECT_EQ(field->GetType(), 11);
    EXPECT_TRUE(field->GetDisplayName().startsWith(QStringLiteral("Evening news")))
        << field->GetDisplayName().toStdString();

    CTemplateDataList list;
    m_second->SetFollow(1, 4);
    ASSERT_TRUE(list.AddTemplateField(m_second, &m_window, true));
    ASSERT_TRUE(list.AddTemplateField(m_first, &m_window, true));
    EXPECT_TRUE(list.HasAutoFollowFields());
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetField(), m_first) << "by field number";
    EXPECT_EQ(list.GetAt(1)->GetField(), m_second);
    EXPECT_EQ(list.GetAt(1)->GetPrimitive(), primitive);
}

TEST_F(WindowNames, DataSourcesOfLinkedTemplatesEachOnceAtTheHead)
{
    CPrimitive* primitive = &m_window;
    AddTemplate(m_window, 3, QStringLiteral("Again"), 1, "Newsroom");
    QStringList names{QStringLiteral("Earlier")};
    EXPECT_EQ(primitive->GetDataSourceNames(names), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Newsroom"), QStringLiteral("Earlier")}));
}

} // namespace

namespace {

TEST(WindowPrimitiveSlots, TextIsEditableByKindAndUnderRestrictionByEditLevel)
{
    ScopedHost host(720);
    auto* window = new CWindow2D;
    CNode* node = new CNode(window, nullptr, true);
    node->AddRef("test");
    const struct
    {
        int32_t kind;
        bool editable;
    } kinds[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {6, true}, {7, false}};
    for (const auto& k : kinds) {
        ASSERT_TRUE(window->SetKind(k.kind));
        EXPECT_EQ(window->IsTextEditable(), k.editable) << k.kind;
    }
    ASSERT_TRUE(window->SetKind(0));
    CNode::SetRestrictedEditing(true);
    for (int32_t level : {0, 2, 3, 5}) {
        node->SetEditLevel(level);
        EXPECT_EQ(window->IsTextEditable(), level < 3) << level;
    }
    CNode::SetRestrictedEditing(false);
    EXPECT_TRUE(window->IsTextEditable());
    node->Release("test");
}

} // namespace
