// Plug-in object kinds as a message holds them: the record through the
// primitive factory (a missing plug-in saves the same bytes), every call
// passed on by name to the external object the plug-in made, visibility as
// a Transparency key, and the access object the external object drives the
// primitive through, reached by member name as a plug-in calls it.

#include "support/scene/FakePropertyManager.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/PrimitivePlugins.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/PrimitiveAccess.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/ProxyBasedPrimitive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::CDispatchObject;
using orvia::Variant;

// The external object of a plug-in: it has the methods it is made with and
// notes every call by name; it keeps the access object it was given.
class RecordingObject : public CDispatchObject
{
public:
    explicit RecordingObject(std::vector<std::string> methods, std::vector<std::string>* calls)
        : m_calls(calls)
    {
        for (const std::string& name : methods) {
            orvia::DispatchMember member;
            member.name = QString::fromStdString(name);
            member.kind = orvia::DispatchMemberKind::Method;
            member.parameters.assign(name == "Update" ? 4 : (name == "Render" || name == "Transform") ? 3
                                     : (name == "SetGLRenderState") ? 2
                                     : (name == "Enable" || name == "OnTimeline" || name == "Trigger" || name == "Arm") ? 1
                                                                                                                         : 0,
                                     orvia::VT_VARIANT);
            member.get = [this, name](CDispatchObject&, orvia::DispatchCall& call) {
                m_calls->push_back(name + "/" + std::to_string(call.Count()));
                if (name == "Trigger" || name == "Arm" || name == "Disable" || name == "Update") {
                    return Variant::FromError(name == "Arm" ? orvia::E_FAIL : orvia::S_OK);
                }
                return Variant();
            };
            m_map.Add(std::move(member));
        }
    }
    ~RecordingObject() override
    {
        if (access) {
            access->Release();
        }
    }
    const orvia::CDispatchMap& DispatchMap() const override { return m_map; }
    const char* ClassName() const override { return "RecordingObject"; }

    CDispatchObject* access = nullptr; // one reference, kept as a plug-in keeps it

private:
    orvia::CDispatchMap m_map;
    std::vector<std::string>* m_calls;
};

class FakePlugin : public orvia::IPrimitivePlugin
{
public:
    QString GetTitle() const override { return QStringLiteral("Test Plugin"); }
    CDispatchObject* CustomPrimitive(const QString& kind, CDispatchObject*, CDispatchObject* accessObject) override
    {
        calls.push_back("CustomPrimitive " + kind.toStdString());
        if (!makeObject) {
            return nullptr;
        }
        auto* object = new RecordingObject(methods, &calls);
        accessObject->AddRef();
        object->access = accessObject;
        made = object;
        return object;
    }
    // A clip device that knows one clip and takes descriptions when told.
    bool HasClipDevice() const override { return clipDevice; }
    orvia::HRESULT GetClipData(CClipData& clip) override
    {
        calls.push_back("GetClipData");
        clip = deviceClip;
        return orvia::S_OK;
    }
    orvia::HRESULT SetClipData(const CClipData& clip) override
    {
        calls.push_back("SetClipData");
        if (!takesClips) {
            return orvia::E_NOTIMPL;
        }
        deviceClip = clip;
        return orvia::S_OK;
    }
    std::vector<std::string> methods;
    std::vector<std::string> calls;
    bool makeObject = true;
    RecordingObject* made = nullptr;
    bool clipDevice = false;
    bool takesClips = true;
    CClipData deviceClip;
};

class FakeHost : public orvia::IPluginHost
{
public:
    orvia::IPrimitivePlugin* FindPluginByProgID(const QString& progId) override
    {
        return progId == QStringLiteral("Test.Plugin") ? &plugin : nullptr;
    }
    int32_t LookupObjectType(const QString& kind) override { return kind == QStringLiteral("Ticker") ? 2600 : -1; }
    bool HasCustomPropertyDefinitions() override { return definitions; }
    int32_t AddMissingCustomProperties(orvia::IPropertyManager& manager, const QString& key, int32_t type) override
    {
        types.push_back(type);
        Variant existing;
        if (manager.GetPropertyValue(key, -1, QStringLiteral("Custom"), QStringLiteral("Speed"), &existing)) {
            return 0;
        }
        manager.SetPropertyValue(key, -1, QStringLiteral("Custom"), QStringLiteral("Speed"), Variant::FromI4(3));
        return 1;
    }
    FakePlugin plugin;
    bool definitions = true;
    std::vector<int32_t> types;
};

std::vector<uint8_t> StoredBytes(CPrimitive& primitive)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        primitive.Serialize(ar);
        ar.Close();
    }
    const auto bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

std::unique_ptr<CPrimitive> LoadNew(const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<CPrimitive> primitive(CSceneGraph::CreatePrimitive(ptype::PluginSpecificObject));
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    primitive->Serialize(ar);
    return primitive;
}

// The record of a proxy-based primitive: the base record, then version,
// ProgID and kind.
std::vector<uint8_t> RecordOf(uint32_t version, const std::string& progId, const std::string& kind)
{
    CPrimitive base;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        base.Serialize(ar);
        ar << version << progId << kind;
        ar.Close();
    }
    const auto bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

class ProxyTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CProxyBasedPrimitive::RegisterType();
        m_properties.byContainer = true;
        m_scene.SetPropertyManager(&m_properties);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        SceneTest::TearDown();
    }
    // A primitive of the test plug-in's kind in a node of the scene.
    CProxyBasedPrimitive* AddAttached(std::vector<std::string> methods)
    {
        m_host.plugin.methods = std::move(methods);
        auto* primitive = new CProxyBasedPrimitive();
        auto* node = new CNode(primitive, nullptr, true);
        node->SetName(QStringLiteral("Plug 1"));
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        primitive->Attach(QStringLiteral("Test.Plugin"), QStringLiteral("Ticker"));
        m_host.plugin.calls.clear();
        return primitive;
    }
    CDispatchObject* Access() { return m_host.plugin.made->access; }
    Variant Get(const char* member)
    {
        Variant result;
        EXPECT_GE(Access()->InvokeByName(QString::fromLatin1(member), orvia::DISPATCH_PROPERTYGET, {}, &result), 0)
            << member;
        return result;
    }

    orvia::test::FakePropertyManager m_properties;
    FakeHost m_host;
    orvia::ScopedService<orvia::IPluginHost> m_installedHost{&m_host};
    CSceneGraph m_scene{false};
};

TEST_F(ProxyTest, AMissingPluginLoadsCallsNothingAndSavesTheSameBytes)
{
    const std::vector<uint8_t> record = RecordOf(1, "Gone.Plugin", "Crawl");
    std::unique_ptr<CPrimitive> loaded = LoadNew(record);
    auto* proxy = dynamic_cast<CProxyBasedPrimitive*>(loaded.get());
    ASSERT_NE(proxy, nullptr);
    EXPECT_FALSE(proxy->IsAttached());
    EXPECT_EQ(proxy->GetProgID(), QStringLiteral("Gone.Plugin"));
    EXPECT_EQ(proxy->GetKindName(), QStringLiteral("Crawl"));
    CAnimationState state;
    const int32_t frame = 3;
    proxy->Render(&state, &frame, 0);
    EXPECT_FALSE(proxy->Select());
    EXPECT_FALSE(proxy->Arm(0));
    EXPECT_FALSE(proxy->Activate(0));
    EXPECT_EQ(proxy->Update(1, 2, 3, nullptr), orvia::E_NOTIMPL);
    EXPECT_EQ(proxy->GetExternalDispatch(), nullptr);
    EXPECT_TRUE(m_host.plugin.calls.empty());
    // The record's own part comes back byte for byte, and from the first
    // load on the whole record is stable.
    const std::vector<uint8_t> stored = StoredBytes(*proxy);
    const size_t own = 4 + 1 + std::strlen("Gone.Plugin") + 1 + std::strlen("Crawl");
    ASSERT_GE(stored.size(), own);
    EXPECT_TRUE(std::equal(stored.end() - static_cast<std::ptrdiff_t>(own), stored.end(),
                           record.end() - static_cast<std::ptrdiff_t>(own)));
    EXPECT_EQ(StoredBytes(*LoadNew(stored)), stored);
}

TEST_F(ProxyTest, RecordVersionOtherThanOneIsABadSchema)
{
    for (uint32_t version : {0u, 2u, 0xFFFFFFFFu}) {
        try {
            LoadNew(RecordOf(version, "Test.Plugin", "Ticker"));
            ADD_FAILURE() << "version " << version << " loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema) << version;
        }
    }
    EXPECT_TRUE(m_host.plugin.calls.empty());
}

TEST_F(ProxyTest, ALoadAttachesToTheInstalledPlugin)
{
    m_host.plugin.methods = {"Render", "Dispose"};
    std::unique_ptr<CPrimitive> loaded = LoadNew(RecordOf(1, "Test.Plugin", "Ticker"));
    auto* proxy = dynamic_cast<CProxyBasedPrimitive*>(loaded.get());
    ASSERT_TRUE(proxy->IsAttached());
    EXPECT_EQ(m_host.plugin.calls, (std::vector<std::string>{"CustomPrimitive Ticker"}));
    void* external = proxy->GetExternalDispatch();
    ASSERT_EQ(external, m_host.plugin.made);
    static_cast<CDispatchObject*>(external)->Release();
    loaded.reset();
    EXPECT_EQ(m_host.plugin.calls, (std::vector<std::string>{"CustomPrimitive Ticker", "Dispose/0"}));
}

TEST_F(ProxyTest, ThePluginsClipDeviceDescribesTheClip)
{
    // Without a clip device, or before a plug-in is found, nothing is asked.
    std::unique_ptr<CPrimitive> missing = LoadNew(RecordOf(1, "Gone.Plugin", "Crawl"));
    CClipData clip;
    EXPECT_FALSE(missing->IsClip());
    EXPECT_FALSE(missing->GetClipData(&clip));
    std::unique_ptr<CPrimitive> plain = LoadNew(RecordOf(1, "Test.Plugin", "Ticker"));
    EXPECT_FALSE(plain->IsClip());
    EXPECT_FALSE(plain->SetClipData(&clip));
    EXPECT_EQ(m_host.plugin.calls, (std::vector<std::string>{"CustomPrimitive Ticker"}));

    m_host.plugin.clipDevice = true;
    m_host.plugin.deviceClip.SetClipName("OPEN_2");
    m_host.plugin.calls.clear();
    CPrimitive* base = plain.get();
    EXPECT_TRUE(base->IsClip());
    EXPECT_FALSE(base->GetClipData(nullptr));
    ASSERT_TRUE(base->GetClipData(&clip));
    EXPECT_EQ(clip.GetClipName(), "OPEN_2");
    CClipData next;
    next.SetClipName("CLOSE_1");
    EXPECT_TRUE(base->SetClipData(&next));
    EXPECT_EQ(m_host.plugin.deviceClip.GetClipName(), "CLOSE_1");
    m_host.plugin.takesClips = false;
    EXPECT_FALSE(base->SetClipData(&next)) << "the device's failure";
    EXPECT_EQ(m_host.plugin.calls, (std::vector<std::string>{"GetClipData", "SetClipData", "SetClipData"}));
}

TEST_F(ProxyTest, AnObjectWithOnlyRenderGetsOnlyRender)
{
    CProxyBasedPrimitive* proxy = AddAttached({"Render"});
    CAnimationState state;
    const int32_t frame = 4;
    proxy->EnableWithState(&state);
    proxy->Render(&state, &frame, 1);
    proxy->Render(nullptr, &frame, 1);
    proxy->SetGLRenderState(2, &state);
    proxy->TransformState(&state, 4, 0);
    proxy->OnTimeline(1);
    EXPECT_FALSE(proxy->Select());
    EXPECT_FALSE(proxy->Activate(4));
    proxy->SetForwardDisable(true);
    proxy->Disable();
    EXPECT_EQ(m_host.plugin.calls, (std::vector<std::string>{"Render/3"}));
    EXPECT_EQ(proxy->GetHandler().GetId(CPrimHandler::kRender), 1);
    EXPECT_EQ(proxy->GetHandler().GetId(CPrimHandler::kDispose), orvia::DISPID_UNKNOWN);
}

TEST_F(ProxyTest, EveryCallGoesOnByName)
{
    CProxyBasedPrimitive* proxy =
        AddAttached({"Enable", "Render", "SetGLRenderState", "Transform", "Activate", "OnTimeline", "Trigger", "Arm",
                     "Disable", "Load", "Unload", "Dispose", "Update"});
    CAnimationState state;
    const int32_t frame = 4;
    proxy->EnableWithState(&state);
    proxy->Render(&state, &frame, 0);
    proxy->SetGLRenderState(5, &state);
    proxy->TransformState(&state, 4, 0);
    EXPECT_TRUE(proxy->Select());
    proxy->OnTimeline(2);
    EXPECT_TRUE(proxy->Activate(4));
    EXPECT_FALSE(proxy->Arm(4)) << "the object answered a failure";
    char text[] = "news";
    EXPECT_EQ(proxy->Update(1, 2, 3, text), orvia::S_OK);
    EXPECT_EQ(m_host.plugin.calls,
              (std::vector<std::string>{"Enable/1", "Render/3", "SetGLRenderState/2", "Transform/3", "Activate/0",
                                        "OnTimeline/1", "Trigger/1", "Arm/1", "Update/4"}));
}

TEST_F(ProxyTest, DisableReachesTheObjectOnlyWhenAskedAndEnabled)
{
    CProxyBasedPrimitive* proxy = AddAttached({"Disable"});
    proxy->Disable();
    EXPECT_FALSE(proxy->IsEnabled());
    EXPECT_TRUE(m_host.plugin.calls.empty()) << "a new primitive does not pass Disable on";
    proxy->SetForwardDisable(true);
    proxy->Disable();
    EXPECT_TRUE(m_host.plugin.calls.empty()) << "already disabled";
    proxy->Enable(1);
    proxy->Disable();
    EXPECT_EQ(m_host.plugin.calls, (std::vector<std::string>{"Disable/0"}));
}

TEST_F(ProxyTest, SelectIsTrueOnceTheObjectHasActivate)
{
    EXPECT_FALSE(CProxyBasedPrimitive().Select());
    EXPECT_FALSE(AddAttached({"Render"})->Select());
    EXPECT_TRUE(AddAttached({"Activate"})->Select());
}

TEST_F(ProxyTest, HidingWritesTransparencyAtTheTransformationsStartAndAResetKeepsIt)
{
    CProxyBasedPrimitive* proxy = AddAttached({});
    CTransformation* transformation = proxy->GetOwnerNode()->GetActiveTransformation();
    transformation->SetStart(30);
    EXPECT_TRUE(proxy->IsVisible());
    proxy->SetVisible(false, 0);
    const KeyFrame* key = transformation->GetKeyTrack(orvia::attr::Transparency)->FindKey(0);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->value, 100.0);
    EXPECT_EQ(key->interpolation, 2);
    EXPECT_FALSE(proxy->IsVisible());
    proxy->ResetTransformationKeys(transformation);
    EXPECT_FALSE(proxy->IsVisible());
    proxy->SetVisible(true, 0);
    EXPECT_TRUE(proxy->IsVisible());
    EXPECT_FALSE(proxy->ResetTransformationKeys(nullptr));
}

TEST_F(ProxyTest, NewPropertiesComeFromTheDefinitionsOfTheKind)
{
    CProxyBasedPrimitive* proxy = AddAttached({});
    EXPECT_FALSE(proxy->GetPropertyKey().isEmpty());
    EXPECT_EQ(m_host.types.front(), 2600) << "the registered type of the kind";
    EXPECT_EQ(proxy->UpdateProperties(), 0) << "nothing missing";
    m_host.definitions = false;
    auto* other = new CProxyBasedPrimitive();
    auto* node = new CNode(other, nullptr, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    EXPECT_EQ(other->GetPropertyContainer(-1), nullptr);
    EXPECT_TRUE(other->GetPropertyKey().isEmpty());
}

// ---- the access object, by member name ----

class RecordingTransform : public CProxyBasedPrimitive
{
public:
    void Transform(CAnimationState* state, int32_t frame, int32_t, bool, bool, bool, bool) override
    {
        ++transforms;
        lastFrame = frame;
        values.clear();
        if (state) {
            for (int32_t id = 0; id < 48; ++id) {
                values.push_back(state->GetAttribute(id, false));
            }
        }
    }
    int transforms = 0;
    int32_t lastFrame = -1;
    std::vector<double> values;
};

class AccessTest : public ProxyTest
{
protected:
    RecordingTransform* AddRecording()
    {
        m_host.plugin.methods = {};
        auto* primitive = new RecordingTransform();
        auto* node = new CNode(primitive, nullptr, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        primitive->Attach(QStringLiteral("Test.Plugin"), QStringLiteral("Ticker"));
        return primitive;
    }
    orvia::HRESULT CallTransform(const Variant& data, int32_t frame)
    {
        Variant ignored;
        return Access()->InvokeByName(QStringLiteral("Transform"), orvia::DISPATCH_METHOD,
                                      {data, Variant::FromI4(frame), Variant::FromI4(0)}, &ignored);
    }
    static Variant Numbers(size_t count, orvia::VARTYPE type = orvia::VT_R8)
    {
        std::vector<Variant> values;
        for (size_t i = 0; i < count; ++i) {
            values.push_back(type == orvia::VT_R8 ? Variant::FromR8(static_cast<double>(i) + 0.5)
                                                  : Variant::FromI4(static_cast<int32_t>(i)));
        }
        return Variant::FromTypedArray(type, std::move(values));
    }
};

TEST_F(AccessTest, MembersKeepTheirIdsInOrder)
{
    AddAttached({});
    const char* names[] = {"WinDL",      "GenWinDL",   "ZarnDL",     "GenZarnDL", "Transform", "Node",
                           "FrameBuffer", "ObjectName", "SceneIndex", "SetExtents", "UniqueID", "RefreshID"};
    std::vector<QString> asked;
    for (const char* name : names) {
        asked.push_back(QString::fromLatin1(name));
    }
    std::vector<orvia::DISPID> ids;
    ASSERT_GE(Access()->GetIDsOfNames(asked, &ids), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i], static_cast<orvia::DISPID>(i + 1)) << names[i];
    }
}

TEST_F(AccessTest, TenNumbersSetTheFirstTenAttributesAndZeroTheRest)
{
    RecordingTransform* primitive = AddRecording();
    primitive->GetOwnerNode()->SetKeyFrame(orvia::attr::ZPosition, 0, 7.0, 0, 1, nullptr, false);
    ASSERT_GE(CallTransform(Numbers(10), 0), 0);
    ASSERT_EQ(primitive->transforms, 1);
    ASSERT_EQ(primitive->values.size(), 48u);
    for (size_t id = 0; id < 48; ++id) {
        EXPECT_EQ(primitive->values[id], id < 10 ? static_cast<double>(id) + 0.5 : 0.0) << id;
    }
    // Integer arrays convert element by element.
    ASSERT_GE(CallTransform(Numbers(3, orvia::VT_I4), 0), 0);
    EXPECT_EQ(primitive->values[2], 2.0);
}

TEST_F(AccessTest, ArraysThatAreNotUpToFortyEightNumbersAreRefused)
{
    orvia::test::LogCapture log;
    RecordingTransform* primitive = AddRecording();
    primitive->GetOwnerNode()->SetKeyFrame(orvia::attr::XPosition, 0, 7.0, 0, 1, nullptr, false);
    struct Case
    {
        const char* what;
        Variant data;
    };
    const Case cases[] = {
        {"49 numbers", Numbers(49)},
        {"texts", Variant::FromArray({Variant::FromString(QStringLiteral("1"))})},
        {"two dimensions", Variant::FromTypedArray(orvia::VT_R8, {Variant::FromR8(1), Variant::FromR8(2)}, 2)},
    };
    for (const Case& c : cases) {
        ASSERT_GE(CallTransform(c.data, 0), 0) << c.what;
        ASSERT_EQ(primitive->values.size(), 48u) << c.what;
        EXPECT_EQ(primitive->values[orvia::attr::XPosition], 7.0) << c.what << ": the node's own animation";
    }
    EXPECT_EQ(primitive->transforms, 3);
    EXPECT_EQ(log.Count("Main", "Rejecting AnimationState provided by plugin in Transform"), 3u);
    // A value that is no array ends in the member's catch: nothing applied.
    ASSERT_GE(CallTransform(Variant::FromR8(1.0), 0), 0);
    EXPECT_EQ(primitive->transforms, 3);
}

TEST_F(AccessTest, IdsAndScene)
{
    AddAttached({});
    const QString first = Get("RefreshID").String();
    const QString second = Get("RefreshID").String();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(Get("UniqueID").String(), second);
    EXPECT_EQ(Get("UniqueID").String(), second);
    EXPECT_EQ(Get("ObjectName").String(), QStringLiteral("Ticker"));
    EXPECT_EQ(Get("SceneIndex").Int64(), -1) << "no play item holds the scene";
    EXPECT_EQ(Get("FrameBuffer").Int64(), -1);
}

TEST_F(AccessTest, DisplayListsAndExtentsReachThePrimitive)
{
    CProxyBasedPrimitive* proxy = AddAttached({});
    Variant ignored;
    ASSERT_GE(Access()->InvokeByName(QStringLiteral("WinDL"), orvia::DISPATCH_PROPERTYPUT, {Variant::FromI4(17)}, &ignored), 0);
    EXPECT_EQ(proxy->GetWinDL(), 17u);
    EXPECT_EQ(Get("WinDL").Int64(), 17);
    ASSERT_GE(Access()->InvokeByName(QStringLiteral("GenZarnDL"), orvia::DISPATCH_PROPERTYPUT, {Variant::FromBool(false)},
                                     &ignored),
              0);
    EXPECT_FALSE(proxy->GetGenZarnDL());
    ASSERT_GE(Access()->InvokeByName(QStringLiteral("GenZarnDL"), orvia::DISPATCH_PROPERTYPUT, {Variant::FromBool(true)},
                                     &ignored),
              0);
    EXPECT_TRUE(proxy->GetGenZarnDL()) << "a script's true is -1";
    std::vector<Variant> extents;
    for (int i = 1; i <= 6; ++i) {
        extents.push_back(Variant::FromR4(static_cast<float>(i)));
    }
    ASSERT_GE(Access()->InvokeByName(QStringLiteral("SetExtents"), orvia::DISPATCH_METHOD, extents, &ignored), 0);
    EXPECT_EQ(proxy->GetExtents(), (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_NE(Access()->InvokeByName(QStringLiteral("Node"), orvia::DISPATCH_PROPERTYPUT, {Variant()}, &ignored), 0)
        << "read-only";
}

// A node proxy of the automation layer that is a dispatch object.
class NodeProxy : public CDispatchObject, public orvia::IAutomationProxy
{
public:
    void Release() override { CDispatchObject::Release(); }
    const orvia::CDispatchMap& DispatchMap() const override
    {
        static const orvia::CDispatchMap map;
        return map;
    }
    const char* ClassName() const override { return "NodeProxy"; }
};

class NodeProxies : public orvia::INodeProxyFactory
{
public:
    orvia::IAutomationProxy* CreateNodeProxy(CNode&) override { return new NodeProxy(); }
};

TEST_F(AccessTest, NodeHandsTheClientAReferenceOfItsOwn)
{
    NodeProxies factory;
    orvia::ScopedService<orvia::INodeProxyFactory> installed(&factory);
    AddAttached({});
    Variant node = Get("Node");
    auto* proxy = orvia::DispatchOf(node);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->RefCount(), 2u) << "the node's own and the client's";
    proxy->Release();
}

TEST_F(AccessTest, NodeFailsWithoutAProxy)
{
    AddAttached({});
    EXPECT_EQ(orvia::DispatchOf(Get("Node")), nullptr);
}

TEST_F(AccessTest, AnAccessObjectThatOutlivesItsPrimitiveAnswersFailures)
{
    CProxyBasedPrimitive* proxy = AddAttached({});
    CDispatchObject* access = Access();
    access->AddRef();
    m_scene.Clear(CSceneGraph::kClearAll); // the primitive and its external object go
    (void)proxy;
    Variant result;
    EXPECT_GE(access->InvokeByName(QStringLiteral("SceneIndex"), orvia::DISPATCH_PROPERTYGET, {}, &result), 0);
    EXPECT_EQ(result.Int64(), -1);
    EXPECT_GE(access->InvokeByName(QStringLiteral("ObjectName"), orvia::DISPATCH_PROPERTYGET, {}, &result), 0);
    EXPECT_TRUE(result.String().isEmpty());
    EXPECT_GE(access->InvokeByName(QStringLiteral("UniqueID"), orvia::DISPATCH_PROPERTYGET, {}, &result), 0);
    EXPECT_TRUE(result.String().isEmpty());
    EXPECT_GE(access->InvokeByName(QStringLiteral("Transform"), orvia::DISPATCH_METHOD,
                                   {Numbers(4), Variant::FromI4(0), Variant::FromI4(0)}, &result),
              0);
    EXPECT_EQ(orvia::DispatchOf([&] {
                  access->InvokeByName(QStringLiteral("Node"), orvia::DISPATCH_PROPERTYGET, {}, &result);
                  return result;
              }()),
              nullptr);
    access->Release();
}

} // namespace
