// The element family as a node's Element member hands it out (the element
// factory): a model's surfaces and the model itself, a text window's one
// index space over its fields, embedded objects and rows, the node an
// element gives back, custom-property namespaces qualified by the client,
// the surface members, the node's surface, texture and effect members, the
// clock/timer's members and a model's file members. The canvas view and the
// node proxies are fakes behind their ports.

#include "automation/appproxies/image/ImageProxy.h"
#include "automation/elements/3DObjElementProxy.h"
#include "automation/elements/ClockTimerProxy.h"
#include "automation/elements/ElementKinds.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/NodeSurfaceMembers.h"
#include "automation/elements/SurfaceProxy.h"
#include "automation/ports/CustomPropertyStore.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/MetadataNamespaces.h"
#include "automation/ports/ProxyClientContext.h"
#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchException.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "objects2d/clocks/ClockTimer.h"
#include "output/FrameBufferManager.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/ports/ElementProxyMaker.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>

#include "automation/nodeproxy/NodeProxy.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;
using orvia::test::TestPrimitive;

// Two surfaces: the +x, +y and +z faces ("lit", red), the others ("shade", blue).
const char kFamilyCubeObj[] =
    "mtllib cube.mtl\n"
    "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
    "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
    "g lit\nusemtl red\n"
    "f 2 3 7 6\nf 4 8 7 3\nf 5 6 7 8\n"
    "g shade\nusemtl blue\n"
    "f 1 5 8 4\nf 1 2 6 5\nf 1 4 3 2\n";
const char kFamilyCubeMtl[] = "newmtl red\nKd 0.9 0.1 0.1\nnewmtl blue\nKd 0.1 0.2 0.9\n";

Variant FamilyGet(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, std::move(arguments), &result);
    return result;
}

void FamilyPut(CDispatchObject& object, const char* name, Variant value)
{
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr);
}

Variant FamilyCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
    return result;
}

// A node proxy of a client whose root object has the context `context`.
class FamilyNodeProxy : public CDispatchObject, public IAutomationProxy, public IProxyClientContext
{
public:
    explicit FamilyNodeProxy(QString context) : m_context(std::move(context)) {}
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map;
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CNodeProxy"; }
    void Release() override { CDispatchObject::Release(); }
    QString ClientContext() const override { return m_context; }

private:
    QString m_context;
};

class FamilyNodeProxies : public INodeProxyFactory
{
public:
    IAutomationProxy* CreateNodeProxy(CNode& node) override
    {
        nodes.push_back(&node);
        return new FamilyNodeProxy(QString());
    }
    std::vector<CNode*> nodes;
};

// The store hands out one property object per container and name.
class FamilyPropertyObject : public CDispatchObject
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

class FamilyPropertyStore : public ICustomPropertyStore
{
public:
    ~FamilyPropertyStore() override
    {
        for (auto& [key, object] : sets)
            object->Release();
    }
    CDispatchObject* FindOrAddProperty(const QString& key, const QString& name, int32_t kind) override
    {
        asked.push_back({name, kind});
        CDispatchObject*& set = sets[key + QLatin1Char('|') + name];
        if (!set)
            set = new FamilyPropertyObject;
        set->AddRef();
        return set;
    }
    CDispatchObject* FindProperty(const QString& key, const QString& name) override
    {
        const auto found = sets.find(key + QLatin1Char('|') + name);
        if (found == sets.end())
            return nullptr;
        found->second->AddRef();
        return found->second;
    }
    std::vector<std::pair<QString, int32_t>> asked;
    std::map<QString, CDispatchObject*> sets;
};

class FamilyCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return hasView; }
    bool MakeCurrent() override { return true; }
    void ReleaseContext() override {}
    void DrawNow() override { ++draws; }
    void Redraw(uint32_t, CPrimitive*) override { ++redraws; }
    bool ClientRect(int32_t*) const override { return false; }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }
    bool Replace3DObject(CNode&, const QString& path) override
    {
        replaced.push_back(path);
        return true;
    }
    bool hasView = true;
    int draws = 0;
    int redraws = 0;
    std::vector<QString> replaced;
};

class FamilyMetadata : public IMetadataNamespaces
{
public:
    const MetadataNamespaceNode* GetAllNamespaces(int32_t, const QString& key) override
    {
        keys.push_back(key);
        return nullptr;
    }
    void FreeNamespaces(const MetadataNamespaceNode*) override {}
    std::vector<QString> keys;
};

class FamilyMacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

class FamilyChannels : public IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return 1; }
    ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t number) const override { return number == 0 ? scene : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}
    CSceneGraph* scene = nullptr;
};

class ElementFamily : public ::testing::Test
{
protected:
    ElementFamily() { m_channels->scene = &m_scene; }
    ~ElementFamily() override
    {
        for (CDispatchObject* object : m_made)
            object->Release();
    }
    CNode* Add(CPrimitive* primitive, const QString& name)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(name);
        EXPECT_EQ(m_scene.AddLink(node, nullptr, m_nextId, true), m_nextId);
        ++m_nextId;
        return node;
    }
    CNode* AddModel(const QString& name)
    {
        WriteFile(QStringLiteral("cube.mtl"), kFamilyCubeMtl);
        std::unique_ptr<C3DObjectPrimitive> model = LoadModelFile(WriteFile(QStringLiteral("cube.obj"), kFamilyCubeObj),
                                                                  false, false);
        EXPECT_TRUE(model);
        return model ? Add(model.release(), name) : nullptr;
    }
    QString WriteFile(const QString& name, const char* text)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    }
    QString WriteImage(const QString& name)
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::green);
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The factory's object, released by the fixture; null stays null.
    CDispatchObject* Made(int32_t index, CNode* node, IAutomationProxy* nodeProxy = nullptr)
    {
        CDispatchObject* made = CreateElementObject(index, node->GetPrimitive(), node, nodeProxy);
        if (made)
            m_made.push_back(made);
        return made;
    }
    CDispatchObject* Keep(const Variant& value)
    {
        CDispatchObject* object = DispatchOf(value);
        if (object)
            m_made.push_back(object);
        return object;
    }

    QTemporaryDir m_folder;
    FamilyChannels* m_channels = new FamilyChannels;
    CTimelineDoc m_document{std::unique_ptr<IFrameBufferManager>(m_channels)};
    CSceneGraph m_scene{false, &m_document};
    FamilyCanvas m_canvas;
    ScopedService<IElementCanvas> m_canvasService{&m_canvas};
    std::vector<CDispatchObject*> m_made;
    int32_t m_nextId = 1;
};

TEST_F(ElementFamily, AModelIsItsOwnElementAtMinusOneAndItsSurfacesByNumber)
{
    CNode* model = AddModel(QStringLiteral("Logo"));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetPrimitive()->GetSurfaceCount(), 2);
    CDispatchObject* whole = Made(-1, model);
    ASSERT_NE(whole, nullptr);
    EXPECT_STREQ(whole->ClassName(), "C3DObjElementProxy");
    EXPECT_EQ(FamilyGet(*whole, "Type").Int64(), elementkind::kThreeDObject);
    for (int32_t index : {0, 1, 2}) {
        CDispatchObject* surface = Made(index, model);
        ASSERT_NE(surface, nullptr) << index;
        EXPECT_STREQ(surface->ClassName(), "CSurfaceProxy") << index;
    }
    EXPECT_EQ(Made(3, model), nullptr) << "one above the surface count";

    // A 3D character as a whole is a plain element; a spline window ignores the index.
    EXPECT_EQ(FamilyGet(*Made(-1, Add(new TestPrimitive(ptype::Character3D), QStringLiteral("A"))), "Type").Int64(),
              elementkind::kNone);
    EXPECT_EQ(FamilyGet(*Made(5, Add(new TestPrimitive(ptype::SplineWindow), QStringLiteral("S"))), "Type").Int64(),
              elementkind::kNone);
    // A 3D template as a whole has its class; its surface 2 is a surface.
    CNode* headline = Add(new C3DTemplate, QStringLiteral("Headline"));
    EXPECT_EQ(FamilyGet(*Made(-1, headline), "Type").Int64(), elementkind::kTemplate3D);
    EXPECT_STREQ(Made(2, headline)->ClassName(), "CSurfaceProxy");
}

TEST_F(ElementFamily, ATextWindowHasOneIndexSpaceOverFieldsEmbeddedObjectsAndRows)
{
    auto* window = new CWindow2D;
    CNode* node = Add(window, QStringLiteral("Lower third"));
    CPelmar2dCGDLObject& list = window->LegacyWindow().DLObject();
    list.SetWideText(QStringLiteral("One\nTwo\nThree\nFour"));
    for (int32_t number : {1, 2}) {
        tagTemplate0 settings;
        settings.number = number;
        settings.name = QStringLiteral("Field %1").arg(number);
        settings.placement = {10, 400 + 50 * number, 300, 440 + 50 * number};
        settings.text = QStringLiteral("Text");
        ASSERT_NE(list.AddLegacy2D(&settings), nullptr);
    }
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    ASSERT_EQ(data.ElementList().GetNumberOfTextRegions(), 3);
    ASSERT_EQ(data.GetRowCount(), 4);
    auto* first = new TestPrimitive(ptype::Image2D);
    auto* second = new TestPrimitive(ptype::Image2D);
    const uint16_t firstKey = window->AddEmbeddedPrimitive(std::unique_ptr<CPrimitive>(first), 1);
    const uint16_t secondKey = window->AddEmbeddedPrimitive(std::unique_ptr<CPrimitive>(second), 1);
    ASSERT_LT(firstKey, secondKey);
    std::vector<uint16_t> scanLines;
    list.GetScanlineSortedRowList(scanLines, false);
    ASSERT_EQ(scanLines.size(), 4u);

    EXPECT_EQ(FamilyGet(*Made(0, node), "Region").Int64(), 1);
    EXPECT_EQ(FamilyGet(*Made(1, node), "Region").Int64(), 2);
    for (int32_t index : {2, 3}) {
        CDispatchObject* embedded = Made(index, node);
        ASSERT_NE(embedded, nullptr);
        EXPECT_EQ(FamilyGet(*embedded, "Type").Int64(), elementkind::kImage) << index;
    }
    // The embedded objects in ascending element id: Move of the first
    // touches the first picture.
    for (int32_t index = 4; index < 8; ++index) {
        CDispatchObject* row = Made(index, node);
        ASSERT_NE(row, nullptr) << index;
        EXPECT_EQ(FamilyGet(*row, "Type").Int64(), elementkind::kRow) << index;
        EXPECT_EQ(FamilyGet(*row, "RowNumber").Int64(), data.RowIndexOf(scanLines[static_cast<size_t>(index - 4)]))
            << "rows from the top down";
    }
    EXPECT_EQ(Made(8, node), nullptr);
    EXPECT_EQ(FamilyGet(*Made(-1, node), "Type").Int64(), elementkind::kNone);
    // The node's ElementCount covers the same space.
    auto* nodeProxy = new CNodeProxy(*node, nullptr);
    EXPECT_EQ(nodeProxy->ElementCount(), 8);
    nodeProxy->Release();
}

TEST_F(ElementFamily, NodeIsTheCallersNodeProxyOrAFreshOne)
{
    FamilyNodeProxies factory;
    ScopedService<INodeProxyFactory> installed(&factory);
    auto* window = new CWindow2D;
    CNode* windowNode = Add(window, QStringLiteral("Window"));
    CNode* model = AddModel(QStringLiteral("Logo"));

    auto* caller = new FamilyNodeProxy(QString());
    CDispatchObject* element = Made(-1, model, caller);
    CDispatchObject* node = Keep(FamilyGet(*element, "Node"));
    EXPECT_EQ(node, caller) << "the node proxy the client came through";
    caller->Release();
    EXPECT_TRUE(factory.nodes.empty());

    CDispatchObject* plain = Made(-1, model);
    CDispatchObject* once = Keep(FamilyGet(*plain, "Node"));
    CDispatchObject* twice = Keep(FamilyGet(*plain, "Node"));
    ASSERT_NE(once, nullptr);
    EXPECT_NE(once, twice) << "a fresh proxy each time";
    EXPECT_EQ(factory.nodes.back(), model);

    // An embedded picture's node is the window's.
    window->AddEmbeddedPrimitive(std::make_unique<TestPrimitive>(ptype::Image2D), 1);
    CDispatchObject* picture = Made(0, windowNode);
    ASSERT_NE(picture, nullptr);
    Keep(FamilyGet(*picture, "Node"));
    EXPECT_EQ(factory.nodes.back(), windowNode);

    // On a subclass the element members follow its own.
    EXPECT_EQ(C3DObjElementProxy::Map().FindName(QStringLiteral("Image")), 65540);
    EXPECT_EQ(C3DObjElementProxy::Map().FindName(QStringLiteral("Properties")), 65548);
    EXPECT_EQ(CClockTimerProxy::Map().FindName(QStringLiteral("ValidateFormat")), 7);
}

TEST_F(ElementFamily, ABareNamespaceTakesTheClientsContext)
{
    FamilyPropertyStore store;
    ScopedService<ICustomPropertyStore> installed(&store);
    CNode* model = AddModel(QStringLiteral("Logo"));
    auto* plugin = new FamilyNodeProxy(QStringLiteral("Weather::"));
    CDispatchObject* fromPlugin = Made(-1, model, plugin);
    plugin->Release();
    CDispatchObject* set = Keep(FamilyCall(*fromPlugin, "Properties", {Variant::FromString(QStringLiteral("Layout"))}));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(store.asked.back().first, QStringLiteral("Weather::Layout"));
    EXPECT_EQ(Keep(FamilyCall(*fromPlugin, "Properties", {Variant::FromString(QStringLiteral("Layout"))})), set)
        << "asked twice, the same set";
    Keep(FamilyCall(*fromPlugin, "Properties", {Variant::FromString(QStringLiteral("Sport::Score"))}));
    EXPECT_EQ(store.asked.back().first, QStringLiteral("Sport::Score"));

    Keep(FamilyCall(*Made(-1, model), "Properties", {Variant::FromString(QStringLiteral("Layout"))}));
    EXPECT_EQ(store.asked.back().first, QStringLiteral("::Layout")) << "no node proxy";
    EXPECT_EQ(store.asked.back().second, model->GetPrimitive()->GetTypeId());

    // Each kind looks up the registrations of its own: a 3D template 24, a
    // flipbook 19, a text window's field 30.
    CNode* headline = Add(new C3DTemplate, QStringLiteral("Headline"));
    Keep(FamilyCall(*Made(-1, headline), "Properties", {Variant::FromString(QStringLiteral("Layout"))}));
    EXPECT_EQ(store.asked.back().second, ptype::Template3D);
    CNode* pages = Add(new TestPrimitive(ptype::Flipbook), QStringLiteral("Pages"));
    Keep(FamilyCall(*Made(-1, pages), "Properties", {Variant::FromString(QStringLiteral("Layout"))}));
    EXPECT_EQ(store.asked.back().second, ptype::Flipbook);
    auto* window = new CWindow2D;
    CNode* windowNode = Add(window, QStringLiteral("Strap"));
    tagTemplate0 settings;
    settings.number = 1;
    settings.name = QStringLiteral("Guest");
    settings.placement = {10, 10, 300, 60};
    ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
    const size_t before = store.asked.size();
    Keep(FamilyCall(*Made(0, windowNode), "Properties", {Variant::FromString(QStringLiteral("Layout"))}));
    ASSERT_EQ(store.asked.size(), before + 1);
    EXPECT_EQ(store.asked.back().second, ptype::PluginExObject);

    // A free row has no container of its own: its window's, for the rows'
    // registrations (30); the window's own set of the name is the same one.
    auto* crawl = new CWindow2D(CWindow2D::kCrawl);
    CNode* crawlNode = Add(crawl, QStringLiteral("Crawl"));
    crawl->LegacyWindow().DLObject().SetWideText(QStringLiteral("One\rTwo"));
    CDispatchObject* row = Made(1, crawlNode);
    ASSERT_NE(row, nullptr);
    ASSERT_STREQ(row->ClassName(), "CRowElementProxy");
    CDispatchObject* rowSet = Keep(FamilyCall(*row, "Properties", {Variant::FromString(QStringLiteral("Layout"))}));
    ASSERT_NE(rowSet, nullptr);
    EXPECT_EQ(store.asked.back().second, ptype::PluginExObject);
    EXPECT_EQ(Keep(FamilyCall(*Made(-1, crawlNode), "Properties", {Variant::FromString(QStringLiteral("Layout"))})),
              rowSet);
}

TEST_F(ElementFamily, ASurfaceKeepsThreeColourBytesAndNamesItsMetadata)
{
    FamilyMetadata metadata;
    ScopedService<IMetadataNamespaces> installed(&metadata);
    CNode* model = AddModel(QStringLiteral("Logo"));
    model->SetLabel("Logo");
    CDispatchObject& surface = *Made(2, model);
    FamilyPut(surface, "Color", Variant::FromI4(255));
    EXPECT_EQ(FamilyGet(surface, "Color").Int64(), 255);
    FamilyPut(surface, "Color", Variant::FromI4(-1));
    EXPECT_EQ(FamilyGet(surface, "Color").Int64(), 16777215);
    QString name;
    ASSERT_TRUE(model->GetPrimitive()->GetSurfaceStringW(37, 2, 0, &name));
    EXPECT_EQ(FamilyGet(surface, "Name").String(), name);
    EXPECT_EQ(FamilyGet(surface, "TextureAttribute", {Variant::FromString(QStringLiteral("Nothing"))}).Type(),
              VT_EMPTY);

    Keep(FamilyGet(surface, "Metadata"));
    ASSERT_EQ(metadata.keys.size(), 1u);
    EXPECT_EQ(metadata.keys[0], QStringLiteral("Logo-{2,0}"));

    // The layer's update links: each its own, a second switch-on no change.
    FamilyPut(surface, "VLUpdateEnable", Variant::FromBool(true));
    EXPECT_TRUE(FamilyGet(surface, "VLUpdateEnable").Bool());
    FamilyPut(surface, "VLUpdateEnable", Variant::FromBool(true));
    EXPECT_TRUE(FamilyGet(surface, "VLUpdateEnable").Bool());
    FamilyPut(surface, "ShowInAltT", Variant::FromBool(true));
    EXPECT_TRUE(FamilyGet(surface, "ShowInAltT").Bool());
    FamilyPut(surface, "ShowInAltT", Variant::FromBool(false));
    EXPECT_FALSE(FamilyGet(surface, "ShowInAltT").Bool());
    EXPECT_EQ(FamilyGet(*Made(1, model), "ShowInAltT").Bool(), false) << "another surface keeps its own";
    EXPECT_EQ(Keep(FamilyGet(surface, "DBLink")), nullptr);
    // A database link on the layer of this surface's material: its own
    // object, read and written through to the layer.
    auto* object = dynamic_cast<C3DObjectPrimitive*>(model->GetPrimitive());
    ASSERT_NE(object, nullptr);
    orvia::MaterialLayer* layer = object->GetGroupMaterialLayer(1, 0);
    ASSERT_NE(layer, nullptr);
    std::strcpy(layer->link.dataSource, "Sales");
    layer->link.options = 1;
    CDispatchObject* link = Keep(FamilyGet(surface, "DBLink"));
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(link->ClassName(), "CDBLinkProxy");
    EXPECT_EQ(FamilyGet(*link, "DataSource").String(), QStringLiteral("Sales"));
    EXPECT_EQ(FamilyGet(*link, "Enabled").Int64(), 1);
    FamilyPut(*link, "Table", Variant::FromString(QStringLiteral("Prices")));
    EXPECT_STREQ(layer->link.table, "Prices");
    EXPECT_EQ(Keep(FamilyGet(*Made(1, model), "DBLink")), nullptr) << "another surface has none";

    // The texture layer the members address; one the surface lacks reads nothing.
    FamilyPut(surface, "TextureIndex", Variant::FromI4(5));
    EXPECT_EQ(FamilyGet(surface, "TextureIndex").Int64(), 5);
    EXPECT_EQ(FamilyGet(surface, "TexturePath").String(), QString());

    // A model deleted under a held surface: "invalid item".
    m_scene.RemoveNode(model, true, false);
    FamilyMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    DispatchError error;
    Variant ignored;
    EXPECT_EQ(surface.InvokeByName(QStringLiteral("Color"), DISPATCH_PROPERTYGET, {}, &ignored, &error),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
}

TEST_F(ElementFamily, TheNodesSurfaceTextureAndEffectMembers)
{
    CNode* model = AddModel(QStringLiteral("Logo"));
    // The model numbers its surfaces by material.
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceNames(*model), QStringLiteral("All?shade : blue?lit : red?"));
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceNames(*Add(new TestPrimitive(ptype::Group), QStringLiteral("G"))),
              QStringLiteral("No Valid Surfaces?"));
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceNames(*Add(new C3DTemplate, QStringLiteral("T"))),
              QStringLiteral("All?Face?Bevels?Sides?"));
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceTex(*model, 1, 0), QStringLiteral("None"));

    const QString image = WriteImage(QStringLiteral("logo.png"));
    EXPECT_TRUE(CNodeSurfaceMembers::ApplyNodeTexture(*model, 1, 0, image)) << "unit 0 always proceeds";
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceTex(*model, 1, 0), image);
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceUnits(*model, 1), 1);
    EXPECT_FALSE(CNodeSurfaceMembers::ApplyNodeTexture(*model, 1, 2, image)) << "unit 1 below it is empty";
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceTex(*model, 1, 2), QStringLiteral("None"));

    const QString movie = m_folder.filePath(QStringLiteral("clip.avi"));
    EXPECT_TRUE(CNodeSurfaceMembers::ApplyNodeTexture(*model, 2, 0, movie));
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceTex(*model, 2, 0), movie);
    int32_t kind = 0;
    ASSERT_TRUE(model->GetPrimitive()->GetSurfaceInt(14, 2, 0, &kind));
    EXPECT_EQ(kind, 2) << "a movie";

    EXPECT_FALSE(CNodeSurfaceMembers::ApplyNodeTexture(*model, 1, 1, m_folder.filePath(QStringLiteral("none.png"))))
        << "an image that cannot be read";
    m_canvas.hasView = false;
    EXPECT_FALSE(CNodeSurfaceMembers::ApplyNodeTexture(*model, 1, 1, image)) << "no canvas view";
    m_canvas.hasView = true;

    EXPECT_EQ(CNodeSurfaceMembers::SetEffectParam(*model, QStringLiteral("Glow"), QStringLiteral("Size"),
                                                  Variant::FromI4(3)),
              CNodeSurfaceMembers::kNoSuchEffect);
    EXPECT_EQ(CNodeSurfaceMembers::GetEffectParam(*model, QStringLiteral("Glow"), QStringLiteral("Size")).Type(),
              VT_EMPTY);

    // The surface's TexturePath loads through the same road.
    CDispatchObject& surface = *Made(2, model);
    FamilyPut(surface, "TextureIndex", Variant::FromI4(1));
    FamilyPut(surface, "TexturePath", Variant::FromString(image));
    EXPECT_EQ(FamilyGet(surface, "TexturePath").String(), image);
    // Its picture as the texture pool holds it: 4 x 4 green, B, G, R, A.
    CDispatchObject* picture = Keep(FamilyGet(surface, "RGBAImage"));
    ASSERT_NE(picture, nullptr);
    EXPECT_STREQ(picture->ClassName(), "CImageProxy");
    std::vector<uint8_t> bgra;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(static_cast<CImageProxy*>(picture)->PicturePixels(&bgra, &width, &height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);
    ASSERT_EQ(bgra.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(bgra.begin(), bgra.begin() + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
    m_canvas.hasView = false;
    EXPECT_EQ(Keep(FamilyGet(surface, "RGBAImage")), nullptr) << "no canvas view";
    m_canvas.hasView = true;
    CDispatchObject& bare = *Made(1, model);
    FamilyPut(bare, "TextureIndex", Variant::FromI4(3));
    EXPECT_EQ(Keep(FamilyGet(bare, "RGBAImage")), nullptr) << "a layer without a texture";

    // The surface's own LoadFromURL: a path is the texture; a number, or an
    // asset reference nothing resolves, changes nothing.
    CDispatchObject& side = *Made(1, model);
    EXPECT_EQ(FamilyCall(side, "LoadFromURL", {Variant::FromString(image)}).Int64(), 1);
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceTex(*model, 1, 0), image);
    EXPECT_EQ(FamilyCall(side, "LoadFromURL", {Variant::FromI4(5)}).Int64(), 0);
    EXPECT_EQ(FamilyCall(side, "LoadFromURL", {Variant::FromString(QStringLiteral("GUID://{00000000-0000-0000-0000-000000000001}"))})
                  .Int64(),
              0);
    EXPECT_EQ(CNodeSurfaceMembers::SurfaceTex(*model, 1, 0), image);
}

TEST_F(ElementFamily, AClockRunsItsActionsByExactNameAndKeepsItsNotifications)
{
    test::FakePropertyManager properties;
    m_scene.SetPropertyManager(&properties);
    auto* clock = new CClockTimer(CClockTimer::kTimerUp);
    CNode* node = Add(clock, QStringLiteral("Clock"));
    CDispatchObject& proxy = *Made(-1, node);
    EXPECT_STREQ(proxy.ClassName(), "CClockTimerProxy");
    EXPECT_EQ(FamilyGet(proxy, "Type").Int64(), elementkind::kWindow);

    EXPECT_FALSE(FamilyCall(proxy, "Action", {Variant::FromString(QStringLiteral("start"))}).Bool());
    EXPECT_FALSE(clock->IsRunning());
    EXPECT_FALSE(FamilyCall(proxy, "Action", {Variant::FromString(QString())}).Bool());
    EXPECT_TRUE(FamilyCall(proxy, "Action", {Variant::FromString(QStringLiteral("Start"))}).Bool());
    EXPECT_TRUE(clock->IsRunning());

    const int64_t id = FamilyCall(proxy, "AddNotification", {Variant::FromI4(30)}).Int64();
    EXPECT_EQ(FamilyCall(proxy, "AddNotification", {Variant::FromI4(30)}).Int64(), id);
    ASSERT_EQ(clock->GetNotifications().size(), 1u);
    EXPECT_EQ(clock->GetNotifications()[0].milliseconds, 1001) << "frame 30 at 29.97";
    EXPECT_EQ(FamilyCall(proxy, "AddNotification", {Variant::FromI4(31)}).Int64(), id + 1);
    FamilyCall(proxy, "DelNotification", {Variant::FromI4(static_cast<int32_t>(id))});
    FamilyCall(proxy, "DelNotification", {Variant::FromI4(static_cast<int32_t>(id))});
    EXPECT_EQ(clock->GetNotifications().size(), 1u);

    EXPECT_EQ(FamilyGet(proxy, "Justify").Int64(), 3) << "never set";
    FamilyPut(proxy, "Justify", Variant::FromI4(0));
    EXPECT_EQ(FamilyGet(proxy, "Justify").Int64(), 0);

    const QString format = FamilyGet(proxy, "Format").String();
    EXPECT_FALSE(FamilyCall(proxy, "ValidateFormat", {Variant::FromString(QStringLiteral("not a format"))}).Bool());
    FamilyPut(proxy, "Format", Variant::FromString(QStringLiteral("not a format")));
    EXPECT_EQ(FamilyGet(proxy, "Format").String(), format) << "a format that does not parse is ignored";
    EXPECT_TRUE(FamilyCall(proxy, "ValidateFormat", {Variant::FromString(QStringLiteral("hh:mm:ss"))}).Bool());
    FamilyPut(proxy, "Format", Variant::FromString(QStringLiteral("hh:mm:ss")));
    EXPECT_EQ(FamilyGet(proxy, "Format").String(), QStringLiteral("hh:mm:ss"));
    m_scene.RemoveNode(node, true, false);
    m_scene.SetPropertyManager(nullptr);
}

TEST_F(ElementFamily, AModelsFileMembersLoadThroughTheCanvasView)
{
    CNode* model = AddModel(QStringLiteral("Logo"));
    auto* object = static_cast<C3DObjectPrimitive*>(model->GetPrimitive());
    CDispatchObject& proxy = *Made(-1, model);
    EXPECT_EQ(FamilyGet(proxy, "FileName").String(), object->GetModelPathMember());

    object->SetKeepMaterials(true);
    FamilyPut(proxy, "MaintainSurfaces", Variant::FromI4(-1));
    EXPECT_EQ(FamilyGet(proxy, "MaintainSurfaces").Int64(), -1);
    EXPECT_FALSE(object->GetKeepMaterials());

    EXPECT_FALSE(FamilyCall(proxy, "LoadFromURL", {Variant::FromI4(5)}).Bool());
    EXPECT_FALSE(FamilyCall(proxy, "LoadFromURL", {Variant::FromString(QStringLiteral("GUID://{1234}"))}).Bool());
    EXPECT_TRUE(m_canvas.replaced.empty());
    EXPECT_TRUE(FamilyCall(proxy, "LoadFromURL", {Variant::FromString(QStringLiteral("/models/other.obj"))}).Bool());
    ASSERT_EQ(m_canvas.replaced.size(), 1u);
    EXPECT_EQ(m_canvas.replaced[0], QStringLiteral("/models/other.obj"));
    m_canvas.hasView = false;
    EXPECT_FALSE(FamilyCall(proxy, "LoadFromURL", {Variant::FromString(QStringLiteral("/models/other.obj"))}).Bool());
}

} // namespace

namespace {

TEST_F(ElementFamily, ARowsCharacterIsACharacterProxyWithItsGlyph)
{
    auto* window = new CWindow2D;
    CNode* node = Add(window, QStringLiteral("Name"));
    window->LegacyWindow().DLObject().SetWideText(QStringLiteral("An"));
    window->SetViewScales(2.0f, 1.5f);
    CDispatchObject* row = Made(0, node);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(FamilyGet(*row, "Type").Int64(), elementkind::kRow);

    m_canvas.hasView = false;
    EXPECT_EQ(Keep(FamilyCall(*row, "Element", {Variant::FromI4(0)})), nullptr) << "no canvas view";
    m_canvas.hasView = true;
    CDispatchObject* character = Keep(FamilyCall(*row, "Element", {Variant::FromI4(0)}));
    ASSERT_NE(character, nullptr);
    EXPECT_STREQ(character->ClassName(), "CCharacterProxy");
    EXPECT_EQ(FamilyGet(*character, "Type").Int64(), elementkind::kCharacter2D);
    EXPECT_EQ(FamilyGet(*character, "Name").String(), QStringLiteral("A"));
    EXPECT_EQ(FamilyGet(*character, "AsciiValue").Int64(), 'A');
    CDispatchObject* glyph = Keep(FamilyGet(*character, "Image"));
    ASSERT_NE(glyph, nullptr) << "the glyph drawn from the window's cache";
    CDispatchObject* rect = Keep(FamilyGet(*character, "Rect"));
    EXPECT_NE(Keep(FamilyGet(*character, "Rect")), rect) << "a new rectangle each time";

    // 30 pixels right at a horizontal scale of 2 is 15 units; no move is FALSE.
    std::vector<CMyElementObj*> elements;
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    data.RowAt(0)->ElementsOnRow(elements, data.ElementList());
    ASSERT_FALSE(elements.empty());
    const int32_t before = elements[0]->GetX();
    const std::vector<Variant> right = {Variant::FromI4(30), Variant::FromI4(0), Variant::FromI4(0),
                                        Variant::FromBool(true)};
    EXPECT_TRUE(FamilyCall(*character, "Move", right).Bool());
    EXPECT_EQ(elements[0]->GetX(), before + 15);
    const std::vector<Variant> none = {Variant::FromI4(0), Variant::FromI4(0), Variant::FromI4(0),
                                       Variant::FromBool(true)};
    EXPECT_FALSE(FamilyCall(*character, "Move", none).Bool());

    // The mask switch is the character's own.
    Variant masked = Variant::FromBool(false);
    Variant soft = Variant::FromI4(7);
    FamilyCall(*character, "SetMaskOptions",
               {Variant::FromBool(true), Variant::FromBool(true), Variant::FromBool(false), Variant::FromBool(false)});
    EXPECT_TRUE(FamilyCall(*character, "GetMaskOptions",
                           {Variant::FromByRef(&masked), Variant::FromByRef(&soft), Variant::Missing(),
                            Variant::Missing()})
                    .Bool());
    EXPECT_TRUE(masked.Bool());
    EXPECT_EQ(soft.Int64(), 7) << "the soft-mask switch is left as it was";

    // A character its window no longer holds: "invalid item".
    window->LegacyWindow().DLObject().SetWideText(QStringLiteral("B"));
    FamilyMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    DispatchError error;
    Variant ignored;
    EXPECT_EQ(character->InvokeByName(QStringLiteral("Scale"), DISPATCH_METHOD, {Variant::FromI4(50), Variant::FromI4(50)},
                                      &ignored, &error),
              DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
}

TEST_F(ElementFamily, AClockWindowsCaretHandsOutTheClocksProxy)
{
    CElementProxyMaker maker;
    ScopedService<IElementProxyMaker> installed(&maker);
    auto* clock = new CClockTimer(CClockTimer::kClock);
    Add(clock, QStringLiteral("Time"));
    auto* proxy = dynamic_cast<CDispatchObject*>(clock->GetCurrentElementDispatch());
    ASSERT_NE(proxy, nullptr);
    m_made.push_back(proxy);
    EXPECT_STREQ(proxy->ClassName(), "CClockTimerProxy");
    EXPECT_EQ(FamilyGet(*proxy, "ResetTime").String(), QString()) << "a clock has no reset time";
}

} // namespace
