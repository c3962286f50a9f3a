// The scene proxy and the node proxy as clients reach a scene's nodes: the
// two member tables in their fixed order, the same-object rule, a closed
// scene's neutral answers, finding a node by name (its own, its object's,
// its path), by position and by proxy, Select's flags, and the node
// proxy's identity, hierarchy, SuppressUpdates and Delete.

#include "automation/nodeproxy/NodeProxy.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "output/FrameBufferManager.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;
using orvia::test::MakeNode;

// A macro engine that is always executing (so members hand their errors
// on) and keeps the error texts members store.
class NodesMacroEngine : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return errorText; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return executing; }
    void SetMacroErrorText(const QString& text) override { errorText = text; }

    bool executing = true;
    QString errorText;
};

class NodesRecorder : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { text += line; }
    QString text;
};

class NodesSceneChannels : public IFrameBufferManager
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

Variant CallByName(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {},
                   uint16_t flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET, HRESULT* hr = nullptr,
                   DispatchError* error = nullptr)
{
    Variant result;
    const HRESULT answer = object.InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result, error);
    if (hr)
        *hr = answer;
    return result;
}

CNode* NodeOf(CDispatchObject* proxy)
{
    auto* node = dynamic_cast<CNodeProxy*>(proxy);
    return node ? static_cast<CNode*>(node->GetObject()) : nullptr;
}

TEST(SceneProxyTable, BothTablesListEveryMemberInItsPlace)
{
    EXPECT_TRUE(CSceneProxy::TableGaps().empty());
    EXPECT_TRUE(CNodeProxy::TableGaps().empty());
    const CDispatchMap& scene = CSceneProxy::Map();
    const CDispatchMap& node = CNodeProxy::Map();
    EXPECT_EQ(scene.Members().size(), 116u);
    EXPECT_EQ(node.Members().size(), 72u);
    struct Place
    {
        const CDispatchMap* map;
        const char* name;
        DISPID id;
    };
    const Place places[] = {
        {&scene, "NodeCount", 1},  {&scene, "Select", 27},         {&scene, "Play", 29},
        {&scene, "Element", 72},   {&scene, "InTransfer", 74},     {&scene, "TakeState", 81},
        {&scene, "Finished", 107}, {&scene, "ApplyAutoFollow", 116}, {&node, "XPosition", 1},
        {&node, "Name", 9},        {&node, "Delete", 33},          {&node, "Parent", 50},
        {&node, "Description", 56}, {&node, "RectOptions", 72},
    };
    for (const Place& place : places)
        EXPECT_EQ(place.map->FindName(QString::fromLatin1(place.name)), place.id) << place.name;
    // Entry 73 and the default value both reach Element.
    EXPECT_EQ(scene.FindId(DISPID_VALUE), scene.FindId(72));
    EXPECT_EQ(scene.FindId(73)->name, QStringLiteral("Element"));
}

class SceneProxyNodes : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        auto channels = std::make_unique<NodesSceneChannels>();
        m_channels = channels.get();
        m_document = std::make_unique<CTimelineDoc>(std::move(channels));
        m_scene = std::make_unique<CSceneGraph>(false, m_document.get());
        m_channels->scene = m_scene.get();
    }

    void TearDown() override
    {
        m_scene.reset();
        m_document.reset();
        SceneTest::TearDown();
    }

    CNode* Add(const char* name, int32_t id, CNode* parent = nullptr, int32_t type = ptype::Image2D)
    {
        CNode* node = MakeNode(type, QString::fromLatin1(name), m_scene.get());
        EXPECT_EQ(m_scene->AddLink(node, parent, id, true), id);
        return node;
    }

    CSceneProxy* NewProxy() { return new CSceneProxy(*m_scene, static_cast<CDispatchObject*>(nullptr)); }

    NodesSceneChannels* m_channels = nullptr;
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<CSceneGraph> m_scene;
};

TEST_F(SceneProxyNodes, ElementFindsANodeByItsNameItsObjectNameOrItsPathLowestIdFirst)
{
    CNode* group = Add("Lower Third", 1, nullptr, ptype::Group);
    CNode* title = Add("Title", 2, group);
    CNode* upper = Add("TITLE", 3);
    CNode* logo = Add("Logo", 4);
    logo->GetPrimitive()->SetObjectName(QStringLiteral("Station Bug"));
    (void)upper;
    struct Case
    {
        const char* name;
        CNode* expected;
    };
    const Case cases[] = {
        {"title", title},                    // two names differ in case: the lower id
        {"TITLE", title},
        {"LOWER THIRD->title", title},       // the path, any case
        {"station bug", logo},               // the object name
        {"Logo", logo},
        {"nobody", nullptr},
    };
    CSceneProxy* proxy = NewProxy();
    for (const Case& c : cases) {
        CDispatchObject* found = DispatchOf(CallByName(*proxy, "Element", {Variant::FromString(QString::fromLatin1(c.name))}));
        EXPECT_EQ(NodeOf(found), c.expected) << c.name;
        EXPECT_EQ(proxy->Exists(QString::fromLatin1(c.name)), c.expected != nullptr) << c.name;
        if (found)
            found->Release();
    }
    // The default member (id 0) is Element.
    Variant byDefault;
    ASSERT_EQ(proxy->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {Variant::FromString(QStringLiteral("logo"))}, &byDefault),
              S_OK);
    EXPECT_EQ(NodeOf(DispatchOf(byDefault)), logo);
    DispatchOf(byDefault)->Release();
    proxy->Release();
}

TEST_F(SceneProxyNodes, NodeByPositionGivesFreshProxiesAndNothingOutOfRange)
{
    CNode* first = Add("First", 1);
    Add("Second", 2);
    CSceneProxy* proxy = NewProxy();
    EXPECT_EQ(proxy->GetNodeCount(), 2);
    CDispatchObject* a = proxy->GetNode(0);
    CDispatchObject* b = proxy->GetNode(0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(static_cast<CNodeProxy*>(a)->IsSameObject(static_cast<CNodeProxy*>(b)));
    EXPECT_EQ(NodeOf(a), first);
    a->Release();
    b->Release();
    for (const int32_t index : {-1, 2}) {
        orvia::test::LogCapture log;
        EXPECT_EQ(proxy->GetNode(index), nullptr) << index;
        EXPECT_EQ(log.Count("KOVA", "CSceneProxy::GetNode returning NULL : Invalid Node Index"), 1u) << index;
    }
    const Variant all = proxy->Nodes();
    ASSERT_EQ(all.Array().size(), 2u);
    for (const Variant& element : all.Array())
        DispatchOf(element)->Release();
    proxy->Release();
}

TEST_F(SceneProxyNodes, NodeFromVariantReadsPositionsNamesAndNodeProxies)
{
    Add("Zero", 1);
    CNode* one = Add("One", 2);
    CSceneProxy* proxy = NewProxy();
    CDispatchObject* nodeProxy = proxy->NewNodeProxy(one);
    Variant position = Variant::FromI4(1);
    const struct
    {
        Variant value;
        CNode* expected;
    } cases[] = {
        {Variant::FromI2(1), one},
        {Variant::FromI4(-1), nullptr},
        {Variant::FromI4(2), nullptr},
        {Variant::FromString(QStringLiteral("one")), one},
        {DispatchValue(nodeProxy), one},
        {DispatchValue(proxy), nullptr},            // not a node proxy
        {Variant::FromR8(1.0), nullptr},
        {Variant(), nullptr},
        {Variant::FromByRef(&position), one},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proxy->NodeFromVariant(c.value), c.expected);
    nodeProxy->Release();
    proxy->Release();
}

TEST_F(SceneProxyNodes, SelectTakesAPositionAFlagAndRefusesAFlagThatIsNoNumber)
{
    std::vector<CNode*> nodes;
    for (int32_t id = 1; id <= 5; ++id)
        nodes.push_back(Add(QStringLiteral("N%1").arg(id).toLatin1().constData(), id));
    NodesMacroEngine engine;
    ScopedService<IMacroEngine> engineService(&engine);
    CSceneProxy* proxy = NewProxy();

    proxy->Select(Variant::FromI4(3), Variant::Missing());
    EXPECT_EQ(m_document->GetSelectedNode(m_scene.get()), nodes[3]) << "3 selects the fourth node";

    // Flag 1 is a Ctrl-click: the node joins the selection.
    proxy->Select(Variant::FromString(QStringLiteral("N1")), Variant::FromI4(1));
    EXPECT_TRUE(m_scene->IsNodeInTimeline(nodes[0]));
    EXPECT_TRUE(m_scene->IsNodeInTimeline(nodes[3]));

    // A flag that does not convert: the script goes on, the engine keeps why.
    HRESULT hr = S_OK;
    CallByName(*proxy, "Select", {Variant::FromI4(0), Variant::FromString(QStringLiteral("x"))}, DISPATCH_METHOD, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(engine.errorText, QStringLiteral("Unable to convert to integer"));

    // A name the scene lacks empties the selection.
    proxy->Select(Variant::FromString(QStringLiteral("nobody")), Variant());
    EXPECT_EQ(engine.errorText, QStringLiteral("Invalid Item"));
    EXPECT_EQ(m_scene->GetTimelineNodeCount(), 0);
    proxy->Release();
}

TEST_F(SceneProxyNodes, AWithBlockNamesTheNodesThatAreNotTheActiveObject)
{
    CNode* active = Add("Box", 1);
    Add("Logo \"A\"", 2);
    m_document->SelectNode(active, true, false, false, m_scene.get());
    NodesRecorder recorder;
    ScopedService<IMacroRecorder> recorderService(&recorder);
    CSceneProxy* proxy = NewProxy();
    proxy->RecordKeyFrame(QStringLiteral("Logo \"A\""), 1, 0, 2.0, 0);
    proxy->RecordKeyFrame(QStringLiteral("Box"), 0, 0, 1.0, 0);
    proxy->FlushKeyFrames();
    EXPECT_EQ(recorder.text, QStringLiteral("With ActiveCanvas.Scene.ActiveObject\r\n"
                                            "   .SuppressUpdates true\r\n"
                                            "   .KeyFrame kfXPos, 0, 1.000000, kfLinear\r\n"
                                            "   ActiveCanvas.Scene.Element(\"Logo \"\"A\"\"\").KeyFrame kfYPos, 0, 2.000000, kfLinear\r\n"
                                            "   .SuppressUpdates false\r\nEnd With\r\n"));
    proxy->Release();
}

// The program's canvas scene is made without a document pointer; its
// document is the one published as the scenes' document service, and only
// while that document edits this scene.
TEST_F(SceneProxyNodes, TheCanvasSceneWithoutADocumentPointerSelectsThroughThePublishedDocument)
{
    CSceneGraph canvas(false);
    CNode* node = MakeNode(ptype::Image2D, QStringLiteral("Box"), &canvas);
    ASSERT_EQ(canvas.AddLink(node, nullptr, 1, true), 1);
    ScopedService<ISceneDocument> published(m_document.get());
    auto* proxy = new CSceneProxy(canvas, static_cast<CDispatchObject*>(nullptr));

    // Another scene is being edited: the document is not this scene's.
    proxy->Select(Variant::FromI4(0), Variant::Missing());
    EXPECT_EQ(m_document->GetSelectedNode(&canvas), nullptr);

    m_channels->scene = &canvas;
    proxy->Select(Variant::FromI4(0), Variant::Missing());
    EXPECT_EQ(m_document->GetSelectedNode(&canvas), node);
    HRESULT hr = S_OK;
    CDispatchObject* active = DispatchOf(CallByName(*proxy, "ActiveObject", {}, DISPATCH_PROPERTYGET, &hr));
    EXPECT_EQ(hr, S_OK);
    ASSERT_NE(active, nullptr);
    active->Release();
    m_channels->scene = m_scene.get();
    proxy->Release();
}

class SceneProxyClosed : public orvia::test::SceneTest
{
};

TEST_F(SceneProxyClosed, TwoProxiesAreTheSameSceneAndAClosedSceneAnswersNeutral)
{
    auto scene = std::make_unique<CSceneGraph>(false);
    auto* fromCanvas = new CSceneProxy(*scene, static_cast<CDispatchObject*>(nullptr));
    auto* fromRoot = new CSceneProxy(*scene, static_cast<COrviaObject*>(nullptr));
    EXPECT_TRUE(fromCanvas->IsSameObject(fromRoot));
    scene.reset();

    NodesMacroEngine engine;
    ScopedService<IMacroEngine> engineService(&engine);
    EXPECT_EQ(fromCanvas->GetNodeCount(), 0);
    EXPECT_TRUE(fromCanvas->Nodes().Array().empty());
    EXPECT_EQ(fromCanvas->GetElement(QStringLiteral("x")), nullptr);
    HRESULT hr = S_OK;
    DispatchError error;
    CallByName(*fromCanvas, "EventCount", {}, DISPATCH_PROPERTYGET, &hr, &error);
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
    EXPECT_EQ(error.text, QStringLiteral("Invalid Scene"));
    fromCanvas->Play(1, 1); // returns at once
    EXPECT_EQ(fromCanvas->TakeState(), 0);
    fromCanvas->Release();
    fromRoot->Release();
}

class NodeProxies : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        m_scene = std::make_unique<CSceneGraph>(false, &m_document);
        m_document.currentScene = m_scene.get();
    }

    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }

    CNode* Add(const char* name, int32_t id, CNode* parent = nullptr, int32_t type = ptype::Image2D)
    {
        CNode* node = MakeNode(type, QString::fromLatin1(name), m_scene.get());
        EXPECT_EQ(m_scene->AddLink(node, parent, id, true), id);
        return node;
    }

    orvia::test::FakeSceneDocument m_document;
    std::unique_ptr<CSceneGraph> m_scene;
};

// A node of the program's canvas scene (made without a document pointer)
// tells the published canvas document, and only while it edits that scene.
TEST_F(NodeProxies, ANodeOfTheCanvasSceneWithoutADocumentPointerTellsThePublishedDocument)
{
    CSceneGraph canvas(false);
    CNode* node = MakeNode(ptype::Image2D, QStringLiteral("Box"), &canvas);
    ASSERT_EQ(canvas.AddLink(node, nullptr, 1, true), 1);
    ScopedService<ISceneDocument> published(&m_document);
    auto* proxy = new CNodeProxy(*node, nullptr);
    m_document.viewUpdates.clear();
    proxy->SetVisible(false);
    EXPECT_TRUE(m_document.viewUpdates.empty()) << "the document edits another scene";
    m_document.currentScene = &canvas;
    proxy->SetVisible(true);
    ASSERT_EQ(m_document.viewUpdates.size(), 1u);
    EXPECT_EQ(m_document.viewUpdates[0].hint, (2u << 16) | 19u) << "the visibility notice";
    EXPECT_EQ(m_document.viewUpdates[0].node, node);
    m_document.currentScene = m_scene.get();
    proxy->Release();
}

TEST_F(NodeProxies, SuppressedUpdatesSendOneHeldBackNoticeAtTheLastRelease)
{
    CNode* node = Add("Box", 1);
    auto* proxy = new CNodeProxy(*node, nullptr);
    m_document.viewUpdates.clear();
    proxy->SuppressUpdates(true);
    proxy->SuppressUpdates(true);
    proxy->SetVisible(false);
    proxy->SuppressUpdates(false);
    EXPECT_TRUE(m_document.viewUpdates.empty());
    proxy->SuppressUpdates(false);
    ASSERT_EQ(m_document.viewUpdates.size(), 1u);
    EXPECT_EQ(m_document.viewUpdates[0].hint, (2u << 16) | 1u);
    // At depth 0 with nothing pending nothing is sent.
    proxy->SuppressUpdates(false);
    EXPECT_EQ(m_document.viewUpdates.size(), 1u);
    EXPECT_EQ(proxy->SuppressDepth(), 0);
    proxy->Release();
}

TEST_F(NodeProxies, DeleteDetachesAtOnceButACameraStays)
{
    CNode* box = Add("Box", 1);
    CNode* camera = Add("Camera", 2, nullptr, ptype::PerspectiveCamera);
    auto* boxProxy = new CNodeProxy(*box, nullptr);
    auto* cameraProxy = new CNodeProxy(*camera, nullptr);
    EXPECT_EQ(boxProxy->GetId(), 1);
    boxProxy->Delete();
    EXPECT_EQ(boxProxy->GetId(), -1);
    EXPECT_FALSE(m_scene->ContainsNode(box));
    ASSERT_FALSE(m_document.viewUpdates.empty());
    EXPECT_EQ(m_document.viewUpdates[0].hint, 5u);
    cameraProxy->Delete();
    EXPECT_EQ(cameraProxy->GetId(), 2);
    EXPECT_TRUE(m_scene->ContainsNode(camera));
    boxProxy->Release();
    cameraProxy->Release();
}

TEST_F(NodeProxies, ADetachedProxyAnswersEmptyAndItsHierarchyWalksChildren)
{
    CNode* group = Add("Group", 1, nullptr, ptype::Group);
    CNode* first = Add("First", 2, group);
    CNode* second = Add("Second", 3, group);
    auto* proxy = new CNodeProxy(*group, nullptr);
    EXPECT_EQ(proxy->GetChildCount(), 2);
    struct ChildCase
    {
        Variant which;
        CNode* expected;
    };
    CDispatchObject* firstProxy = proxy->GetChild(0);
    const ChildCase cases[] = {
        {Variant::Missing(), first},
        {Variant::FromI4(-5), first},
        {Variant::FromI4(1), second},
        {Variant::FromI4(2), nullptr},
        {Variant::FromString(QStringLiteral("SECOND")), second},
        {DispatchValue(firstProxy), second},
        {Variant::FromR8(0.0), nullptr},
    };
    for (const ChildCase& c : cases) {
        CDispatchObject* child = proxy->Child(c.which);
        EXPECT_EQ(NodeOf(child), c.expected);
        if (child)
            child->Release();
    }
    auto* childProxy = static_cast<CNodeProxy*>(firstProxy);
    CDispatchObject* parentA = childProxy->Parent();
    CDispatchObject* parentB = childProxy->Parent();
    EXPECT_NE(parentA, parentB);
    EXPECT_TRUE(static_cast<CNodeProxy*>(parentA)->IsSameObject(static_cast<CNodeProxy*>(parentB)));
    EXPECT_TRUE(childProxy->IsInGroup());
    parentA->Release();
    parentB->Release();

    m_scene.reset(); // the nodes go
    EXPECT_EQ(childProxy->GetId(), -1);
    EXPECT_EQ(childProxy->GetType(), 0);
    EXPECT_EQ(childProxy->GetName().String(), QString());
    EXPECT_EQ(childProxy->Parent(), nullptr);
    childProxy->SetName(Variant::FromString(QStringLiteral("Renamed")));
    EXPECT_EQ(childProxy->GetName().String(), QString());
    firstProxy->Release();
    proxy->Release();
}

} // namespace
