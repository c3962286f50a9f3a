// The scene proxy's template and GUID lookups: 3D templates after the
// text-window rows (the last of a field number, the first of a name),
// Template's argument kinds, elements and surfaces found by GUID with or
// without braces and in any case, and the template list by mode; the
// scene's own property sets, kept on its global light.

#include "automation/elements/ElementProxy.h"
#include "automation/elements/SurfaceProxy.h"
#include "automation/ports/CustomPropertyStore.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "platform/services/ServiceSlot.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// Two surfaces; surface 2's layer 1 has the identifier.
class LookupSurfaces : public orvia::test::TestPrimitive
{
public:
    int32_t GetSurfaceCount() const override { return 2; }
    bool GetSurfaceStringW(int32_t property, int32_t surface, int32_t channel, QString* value) override
    {
        if (property != 44 || surface < 1 || surface > 2 || channel < 0 || channel > 1)
            return false;
        *value = surface == 2 && channel == 1 ? QStringLiteral("{ABCD-EF01}") : QStringLiteral("{0000}");
        return true;
    }
};

CPrimitive* PrimitiveOf(CDispatchObject* object)
{
    auto* element = dynamic_cast<CElementProxy*>(object);
    CPrimitive* primitive = nullptr;
    if (element)
        element->ReachElement([&](CPrimitive* p, CNode*) { primitive = p; });
    return primitive;
}

class LookupPropertySet : public CDispatchObject
{
public:
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map;
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CCustProps"; }
};

// Sets of the names plug-ins registered ("::Layout", "Sport::Score"),
// made on the first FindOrAddProperty of their container.
class LookupPropertyStore : public ICustomPropertyStore
{
public:
    ~LookupPropertyStore() override
    {
        for (auto& [key, set] : sets)
            set->Release();
    }
    CDispatchObject* FindOrAddProperty(const QString& key, const QString& name, int32_t kind) override
    {
        added.push_back({name, kind});
        if (name != QStringLiteral("::Layout") && name != QStringLiteral("Sport::Score"))
            return nullptr;
        CDispatchObject*& set = sets[key + QLatin1Char('|') + name];
        if (!set)
            set = new LookupPropertySet;
        set->AddRef();
        return set;
    }
    CDispatchObject* FindProperty(const QString& key, const QString& name) override
    {
        ++finds;
        const auto found = sets.find(key + QLatin1Char('|') + name);
        if (found == sets.end())
            return nullptr;
        found->second->AddRef();
        return found->second;
    }
    std::map<QString, CDispatchObject*> sets;
    std::vector<std::pair<QString, int32_t>> added;
    int finds = 0;
};

class SceneProxyLookups : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_proxy = new CSceneProxy(m_scene, static_cast<CDispatchObject*>(nullptr));
    }
    void TearDown() override
    {
        for (CDispatchObject* object : m_made)
            object->Release();
        m_proxy->Release();
        SceneTest::TearDown();
    }

    CNode* Add(CPrimitive* primitive, const char* name)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    C3DTemplate* AddTemplate(const char* name, int32_t field)
    {
        auto* textTemplate = new C3DTemplate;
        textTemplate->SetTemplateId(field);
        Add(textTemplate, name);
        return textTemplate;
    }
    CDispatchObject* Call(const char* name, std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(m_proxy->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result, nullptr),
                  S_OK);
        CDispatchObject* object = DispatchOf(result);
        if (object)
            m_made.push_back(object);
        return object;
    }

    CSceneGraph m_scene{false};
    CSceneProxy* m_proxy = nullptr;
    std::vector<CDispatchObject*> m_made;
};

TEST_F(SceneProxyLookups, A3DTemplateIsFoundByFieldNumberLastAndByNameFirst)
{
    C3DTemplate* first = AddTemplate("Headline", 5);
    C3DTemplate* second = AddTemplate("headline", 5);
    AddTemplate("Other", 6);
    EXPECT_EQ(PrimitiveOf(Call("SelectedTemplate", {Variant::FromI4(5)})), second);
    EXPECT_EQ(PrimitiveOf(Call("GetTemplate", {Variant::FromString(QStringLiteral("HEADLINE"))})), first);
    EXPECT_EQ(Call("SelectedTemplate", {Variant::FromI4(7)}), nullptr);
    // Template takes a number as SelectedTemplate, a text as GetTemplate,
    // anything else as nothing.
    EXPECT_EQ(PrimitiveOf(Call("Template", {Variant::FromI2(5)})), second);
    EXPECT_EQ(PrimitiveOf(Call("Template", {Variant::FromString(QStringLiteral("headline"))})), first);
    EXPECT_EQ(Call("Template", {Variant::FromR8(45000.5)}), nullptr);
    EXPECT_EQ(Call("Template", {Variant::FromBool(true)}), nullptr);
}

TEST_F(SceneProxyLookups, AnElementIsFoundByItsGuidWithOrWithoutBraces)
{
    auto* logo = new orvia::test::TestPrimitive(ptype::Image2D);
    logo->SetPropertyKey(QStringLiteral("{5A5A-0001}"));
    Add(logo, "Logo");
    EXPECT_EQ(PrimitiveOf(Call("ElementFromGUID", {Variant::FromString(QStringLiteral("{5A5A-0001}"))})), logo);
    EXPECT_EQ(PrimitiveOf(Call("ElementFromGUID", {Variant::FromString(QStringLiteral("5a5a-0001"))})), logo);
    EXPECT_EQ(Call("ElementFromGUID", {Variant::FromString(QStringLiteral("5A5A-0002"))}), nullptr);
    EXPECT_EQ(Call("ElementFromGUID", {Variant::FromString(QString())}), nullptr);
}

TEST_F(SceneProxyLookups, ASurfaceIsFoundByItsIdentifierOnAnyLayerInAnyCase)
{
    Add(new LookupSurfaces, "Model");
    auto* surface = dynamic_cast<CSurfaceProxy*>(Call("SurfaceFromGUID", {Variant::FromString(QStringLiteral("abcd-ef01"))}));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Surface(), 2);
    EXPECT_EQ(Call("SurfaceFromGUID", {Variant::FromString(QStringLiteral("{FFFF}"))}), nullptr);
}

TEST_F(SceneProxyLookups, TemplatesListsThe3DTemplatesUnlessOnlyRowsAreAsked)
{
    AddTemplate("Headline", 1);
    AddTemplate("Strap", 2);
    Variant all;
    ASSERT_EQ(m_proxy->InvokeByName(QStringLiteral("Templates"), DISPATCH_METHOD, {Variant::FromI4(0)}, &all, nullptr), S_OK);
    ASSERT_EQ(all.Array().size(), 2u);
    for (const Variant& element : all.Array()) {
        EXPECT_NE(PrimitiveOf(DispatchOf(element)), nullptr);
        DispatchOf(element)->Release();
    }
    Variant rows;
    ASSERT_EQ(m_proxy->InvokeByName(QStringLiteral("Templates"), DISPATCH_METHOD, {Variant::FromI4(1)}, &rows, nullptr), S_OK);
    EXPECT_EQ(rows.Type(), VT_EMPTY);
}

} // namespace

namespace {

TEST_F(SceneProxyLookups, TheScenesPropertySetsAreItsGlobalLightsMadeFromTheLightsRegistrations)
{
    LookupPropertyStore store;
    ScopedService<ICustomPropertyStore> installed(&store);
    EXPECT_EQ(Call("Properties", {Variant::FromString(QStringLiteral("Layout"))}), nullptr) << "no global light";
    ASSERT_GE(m_scene.AddLink(orvia::test::MakeLightNode(0), nullptr, -1, true), 0);
    ASSERT_NE(m_scene.GetGlobalLight(), nullptr);

    // A bare name is the script's ("::"); made once from the lights' registrations.
    CDispatchObject* layout = Call("Properties", {Variant::FromString(QStringLiteral("Layout"))});
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(store.added.size(), 1u);
    EXPECT_EQ(store.added[0], std::make_pair(QStringLiteral("::Layout"), static_cast<int32_t>(ptype::GlobalLight)));
    EXPECT_EQ(Call("Properties", {Variant::FromString(QStringLiteral("Layout"))}), layout) << "found the second time";
    EXPECT_EQ(store.added.size(), 1u);
    EXPECT_NE(Call("Properties", {Variant::FromString(QStringLiteral("Sport::Score"))}), nullptr) << "a full name as it is";
    // No plug-in registered it: looked for, made, looked for again; nothing.
    const int finds = store.finds;
    EXPECT_EQ(Call("Properties", {Variant::FromString(QStringLiteral("Weather"))}), nullptr);
    EXPECT_EQ(store.finds, finds + 2);
    EXPECT_EQ(store.added.back().first, QStringLiteral("::Weather"));
}

} // namespace
