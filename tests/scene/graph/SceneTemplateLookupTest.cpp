// Template look-ups over text windows and 3D templates: which primitives
// count as templates, finding a template element by name or id, collecting
// the template list under its flags, and the walks that reach every text
// window through its template role.

#include "support/scene/SceneTestSupport.h"

#include "platform/dispatch/HResult.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::ITextWindowSceneRole;
using orvia::test::MakeNode;
using orvia::test::TestPrimitive;

// A text window with regions whose templates are the addresses of its
// own template ids; elements are the addresses of its named entries.
class FakeTextWindow : public TestPrimitive, public orvia::ITextWindowTemplateRole, public ITextWindowSceneRole
{
public:
    explicit FakeTextWindow(int32_t kind = kText) : TestPrimitive(ptype::TextWindow), m_kind(kind) {}

    // Region 1.. shows a template with the id given.
    std::vector<int32_t> templateIds;
    std::map<QString, int32_t> displayElements;
    std::map<int32_t, int32_t> templateElements; // template id -> element
    int32_t* activeElement = nullptr;
    bool embedded = false;
    int resetCalls = 0;
    int layoutCalls = 0;
    int scrollBarCalls = 0;
    bool scrollBarsShown = true;

    int32_t GetRegionCount() const override { return 1 + static_cast<int32_t>(templateIds.size()); }
    void* GetRegionTemplate(int32_t region) const override
    {
        return region >= 1 && region <= static_cast<int32_t>(templateIds.size())
            ? const_cast<int32_t*>(&templateIds[static_cast<std::size_t>(region - 1)])
            : nullptr;
    }
    int32_t GetTemplateId(const void* textTemplate) const override
    {
        return *static_cast<const int32_t*>(textTemplate);
    }
    void* FindDisplayElement(const QString& name) const override
    {
        auto found = displayElements.find(name);
        return found == displayElements.end() ? nullptr : const_cast<int32_t*>(&found->second);
    }
    void* FindTemplateElement(int32_t templateId) const override
    {
        auto found = templateElements.find(templateId);
        return found == templateElements.end() ? nullptr : const_cast<int32_t*>(&found->second);
    }
    void* GetActiveTemplateElement() const override { return activeElement; }
    void ResetThreadRows() override { ++resetCalls; }
    void ShowScrollBars(bool show) override
    {
        ++scrollBarCalls;
        scrollBarsShown = show;
    }
    bool HasEmbeddedObjects() const override { return embedded; }
    void RebuildLayout() override { ++layoutCalls; }

    int32_t GetWindowKind() const override { return m_kind; }
    void RefreshLinks() override {}
    bool HasEmbeddedNodes() const override { return false; }
    void CollectEmbeddedNodes(int32_t, CNodeList&) override {}
    CNode* GetLinkedNode() const override { return nullptr; }
    void DropLink() override {}
    void SetObjectTextureMode(bool) override {}
    void SetWindowsFlag(uint8_t) override {}
    void Stop() override {}

private:
    int32_t m_kind;
};

// A 3D template with its multi-region word.
class FakeTemplate : public TestPrimitive, public orvia::IMultiRegionTextRole
{
public:
    explicit FakeTemplate(bool multiRegion = false, bool altT = true)
        : TestPrimitive(ptype::Template3D), m_multiRegion(multiRegion)
    {
        SetShowInAltT(altT);
    }
    bool HasMultiRegionText() const override { return m_multiRegion; }

private:
    bool m_multiRegion;
};

// A primitive that lists named elements of kind 4 with their texts.
class FakeElements : public TestPrimitive
{
public:
    explicit FakeElements(int32_t typeId) : TestPrimitive(typeId) {}

    std::vector<std::pair<QString, QString>> elements; // name, text

    void* GetNextElement(void* after, int32_t kind) override
    {
        if (kind != 4 || elements.empty()) {
            return nullptr;
        }
        auto* first = elements.data();
        auto* next = after ? static_cast<std::pair<QString, QString>*>(after) + 1 : first;
        return next < first + elements.size() ? next : nullptr;
    }
    bool GetElementName(void* element, int32_t kind, QString* name) override
    {
        if (element == this) {
            return CPrimitive::GetElementName(element, kind, name);
        }
        *name = static_cast<std::pair<QString, QString>*>(element)->first;
        return true;
    }
    QString GetElementTextW(void* element) override
    {
        return element ? static_cast<std::pair<QString, QString>*>(element)->second : QStringLiteral("whole");
    }
};

class SceneTemplateLookup : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CSceneGraph>(false);
    }
    void TearDown() override
    {
        CNode::SetRestrictedEditing(false);
        m_scene.reset();
        SceneTest::TearDown();
    }

    template <typename Primitive>
    Primitive* Add(Primitive* primitive, const QString& name = {})
    {
        auto* node = new CNode(primitive, nullptr, true);
        node->SetName(name);
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return primitive;
    }
    CPrimitive* AddPlain(int32_t type)
    {
        CNode* node = MakeNode(type);
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return node->GetPrimitive();
    }

    std::unique_ptr<CSceneGraph> m_scene;
};

TEST_F(SceneTemplateLookup, NextTemplateSkipsClocksTimersSplinesAndOtherTypes)
{
    auto* text = Add(new FakeTextWindow(ITextWindowSceneRole::kText));
    Add(new FakeTextWindow(ITextWindowSceneRole::kClock));
    AddPlain(ptype::Image2D);
    Add(new FakeTextWindow(ITextWindowSceneRole::kTimerUp));
    Add(new FakeTextWindow(ITextWindowSceneRole::kTimerDown));
    Add(new FakeTextWindow(ITextWindowSceneRole::kSpline));
    auto* templ = Add(new FakeTemplate());
    auto* crawl = Add(new FakeTextWindow(ITextWindowSceneRole::kCrawl));
    CPrimitive* plainWindow = AddPlain(ptype::TextWindow); // no roles: a text window of kind 0

    std::vector<CPrimitive*> seen;
    for (CPrimitive* p = m_scene->GetNextTemplate(nullptr, false); p; p = m_scene->GetNextTemplate(p, false)) {
        seen.push_back(p);
    }
    EXPECT_EQ(seen, (std::vector<CPrimitive*>{text, templ, crawl, plainWindow}));

    // A primitive outside any scene ends the walk.
    TestPrimitive stranger(ptype::TextWindow);
    EXPECT_EQ(m_scene->GetNextTemplate(&stranger, false), nullptr);
}

TEST_F(SceneTemplateLookup, RestrictedEditingOffersOnlyEditableWindows)
{
    auto* locked = Add(new FakeTextWindow());
    auto* open = Add(new FakeTextWindow());
    auto* templ = Add(new FakeTemplate());
    locked->GetOwnerNode()->SetEditLevel(3);
    open->GetOwnerNode()->SetEditLevel(2);
    CNode::SetRestrictedEditing(true);
    EXPECT_EQ(m_scene->GetNextTemplate(nullptr, false), open);
    EXPECT_EQ(m_scene->GetNextTemplate(open, false), templ);
    CNode::SetRestrictedEditing(false);
    EXPECT_EQ(m_scene->GetNextTemplate(nullptr, false), locked);
}

TEST_F(SceneTemplateLookup, FindsTemplateElementsByNameAndId)
{
    Add(new FakeTextWindow()); // a window without the element
    auto* first = Add(new FakeTextWindow());
    first->displayElements[QStringLiteral("Headline")] = 1;
    first->templateElements[7] = 70;
    auto* second = Add(new FakeTextWindow());
    second->displayElements[QStringLiteral("Headline")] = 2;
    second->templateElements[8] = 80;

    void* element = nullptr;
    CPrimitive* window = nullptr;
    ASSERT_TRUE(m_scene->FindTemplateByName(QStringLiteral("Headline"), &element, &window));
    EXPECT_EQ(window, first);
    EXPECT_EQ(*static_cast<int32_t*>(element), 1);
    EXPECT_FALSE(m_scene->FindTemplateByName(QStringLiteral("headline"), &element, &window));
    EXPECT_EQ(window, first); // outputs untouched on a miss

    ASSERT_TRUE(m_scene->FindSelectedTemplate(8, &element, &window));
    EXPECT_EQ(window, second);
    EXPECT_EQ(*static_cast<int32_t*>(element), 80);
    EXPECT_FALSE(m_scene->FindSelectedTemplate(9, nullptr, nullptr));

    // Id -1: the window whose caret is in a template.
    EXPECT_FALSE(m_scene->FindSelectedTemplate(-1, &element, &window));
    int32_t active = 5;
    second->activeElement = &active;
    ASSERT_TRUE(m_scene->FindSelectedTemplate(-1, &element, &window));
    EXPECT_EQ(window, second);
    EXPECT_EQ(element, &active);
}

TEST_F(SceneTemplateLookup, CollectTemplatesFollowsFlags)
{
    auto* window = Add(new FakeTextWindow());
    window->templateIds = {4, -1, 6};
    auto* single = Add(new FakeTemplate(false, true));
    auto* multi = Add(new FakeTemplate(true, false));
    Add(new FakeTextWindow()); // one region: nothing to add

    struct Case
    {
        uint32_t flags;
        std::vector<std::pair<CPrimitive*, int32_t>> expected; // owner, region
    };
    const Case cases[] = {
        {0, {{window, 1}, {window, 2}, {window, 3}, {single, 0}, {multi, 0}}},
        {CSceneGraph::kSkipTemplatesWithoutId, {{window, 1}, {window, 3}, {single, 0}, {multi, 0}}},
        {CSceneGraph::kSkip3DTemplates, {{window, 1}, {window, 2}, {window, 3}}},
        {CSceneGraph::kMultiRegionOnly, {{window, 1}, {window, 2}, {window, 3}, {multi, 0}}},
        {CSceneGraph::kAltTOnly, {{window, 1}, {window, 2}, {window, 3}, {single, 0}}},
        {CSceneGraph::kMultiRegionOnly | CSceneGraph::kAltTOnly, {{window, 1}, {window, 2}, {window, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CSceneGraph::TemplateList list;
        int32_t count = 1; // the count grows from what the caller had
        m_scene->CollectTemplates(list, &count, c.flags);
        ASSERT_EQ(list.size(), c.expected.size());
        EXPECT_EQ(count, 1 + static_cast<int32_t>(c.expected.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].owner, c.expected[i].first);
            EXPECT_EQ(list[i].region, c.expected[i].second);
            EXPECT_EQ(list[i].textTemplate, window->GetRegionTemplate(c.expected[i].second));
        }
    }
}

TEST_F(SceneTemplateLookup, WalksReachEveryTextWindow)
{
    auto* plain = Add(new FakeTextWindow());
    auto* embedded = Add(new FakeTextWindow());
    embedded->embedded = true;
    AddPlain(ptype::TextWindow); // without roles: passed over

    m_scene->ResetTextWindowThreadRows();
    m_scene->RefreshEmbeddedTextWindows();
    m_scene->ShowTextWindowScrollBars(false);
    EXPECT_EQ(plain->resetCalls, 1);
    EXPECT_EQ(embedded->resetCalls, 1);
    EXPECT_EQ(plain->layoutCalls, 0);
    EXPECT_EQ(embedded->layoutCalls, 1);
    for (FakeTextWindow* window : {plain, embedded}) {
        ASSERT_TRUE(m_scene->IsInRenderSet(window->GetOwnerNode()));
        EXPECT_EQ(window->scrollBarCalls, 1);
        EXPECT_FALSE(window->scrollBarsShown);
    }
}

TEST_F(SceneTemplateLookup, MultiRegionTextNeedsTwoRegionsOrTheWord)
{
    EXPECT_FALSE(m_scene->NeedsMultiRegionText());
    auto* window = Add(new FakeTextWindow());
    Add(new FakeTemplate(false));
    EXPECT_FALSE(m_scene->NeedsMultiRegionText());
    window->templateIds = {1};
    EXPECT_TRUE(m_scene->NeedsMultiRegionText());
    window->templateIds.clear();
    Add(new FakeTemplate(true));
    EXPECT_TRUE(m_scene->NeedsMultiRegionText());
}

TEST_F(SceneTemplateLookup, CollectUpdateEntriesListsNodesThenElements)
{
    const std::vector<int32_t> types = {ptype::Image2D, ptype::TextWindow, 2 /* mesh */};
    std::vector<CSceneGraph::UpdateTarget> targets;
    auto add = [&](const CSceneGraph::UpdateTarget& target) { targets.push_back(target); };
    EXPECT_EQ(m_scene->CollectUpdateEntries(types, add), orvia::E_POINTER);
    EXPECT_TRUE(targets.empty());

    auto* image = Add(new FakeElements(ptype::Image2D), QStringLiteral("Picture"));
    image->elements = {{QStringLiteral("Caption"), QStringLiteral("Hello")}, {QStringLiteral("Credit"), {}}};
    Add(new FakeElements(ptype::Template3D), QStringLiteral("Not listed"));
    auto* hiddenMesh = Add(new FakeElements(2), QStringLiteral("Mesh A")); // not shown in Alt-T: no name
    hiddenMesh->elements = {{QStringLiteral("Face"), QStringLiteral("x")}};
    auto* shownMesh = Add(new FakeElements(2), QStringLiteral("Mesh B"));
    shownMesh->SetShowInAltT(true);

    EXPECT_EQ(m_scene->CollectUpdateEntries(types, add), 0);
    struct Expected
    {
        CPrimitive* primitive;
        int32_t index;
        QString name;
        QString text;
    };
    const std::vector<Expected> expected = {
        {image, -1, QStringLiteral("Picture"), QStringLiteral("whole")},
        {image, 0, QStringLiteral("Caption"), QStringLiteral("Hello")},
        {image, 1, QStringLiteral("Credit"), QString()},
        {hiddenMesh, 0, QStringLiteral("Face"), QStringLiteral("x")},
        {shownMesh, -1, QStringLiteral("Mesh B"), QStringLiteral("whole")},
    };
    ASSERT_EQ(targets.size(), expected.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(targets[i].node, expected[i].primitive->GetOwnerNode());
        EXPECT_EQ(targets[i].index, expected[i].index);
        EXPECT_EQ(targets[i].element == nullptr, expected[i].index < 0);
        EXPECT_EQ(targets[i].name, expected[i].name);
        EXPECT_EQ(targets[i].text, expected[i].text);
    }
}

} // namespace
