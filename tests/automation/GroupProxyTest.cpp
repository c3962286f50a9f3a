// Group elements as scripts reach them through the element factory: a node
// named by its name or id goes under the group through the canvas
// document; the group itself, a node above it and a name the scene lacks
// are refused and change nothing. A key-frame entry keeps its own key.

#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/KeyFrameEntryProxy.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia;
using namespace orvia::automation;
using orvia::test::TestPrimitive;

class GroupSceneChannels : public IFrameBufferManager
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

TEST(GroupElements, AddNodeTakesANodeOfTheSceneButNeverTheGroupOrItsAncestors)
{
    auto channels = std::make_unique<GroupSceneChannels>();
    GroupSceneChannels* frameBuffers = channels.get();
    CTimelineDoc document(std::move(channels));
    CSceneGraph scene(false, &document);
    frameBuffers->scene = &scene;

    const auto add = [&](const char* name, CNode* parent, int32_t id) {
        auto* node = new CNode(new TestPrimitive(ptype::Group), &scene, true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_EQ(scene.AddLink(node, parent, id, true), id);
        return node;
    };
    CNode* outer = add("Outer", nullptr, 1);
    CNode* group = add("Group", outer, 2);
    CNode* logo = add("Logo", nullptr, 3);
    CNode* strap = add("Strap", nullptr, 4);

    CElementProxy* proxy = CreateElementProxy(-1, group->GetPrimitive(), nullptr);
    ASSERT_NE(proxy, nullptr);
    const auto addNode = [&](Variant which) {
        Variant result;
        EXPECT_EQ(proxy->InvokeByName(QStringLiteral("AddNode"), DISPATCH_METHOD, {std::move(which)}, &result), S_OK);
        return result.Bool() != 0;
    };
    struct Case
    {
        Variant which;
        bool taken;
    };
    const Case cases[] = {
        {Variant::FromString(QStringLiteral("Group")), false}, // itself
        {Variant::FromString(QStringLiteral("Outer")), false}, // above it
        {Variant::FromI4(1), false},
        {Variant::FromString(QStringLiteral("Nobody")), false},
        {Variant::FromI4(99), false},
        {Variant::FromR8(3.0), false}, // no name, no id
        {Variant::FromString(QStringLiteral("Logo")), true},
        {Variant::FromI4(4), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addNode(c.which), c.taken) << c.which.String().toStdString();
    EXPECT_EQ(logo->GetParent(), group);
    EXPECT_EQ(strap->GetParent(), group);
    EXPECT_EQ(group->GetParent(), outer) << "refusals changed nothing";
    proxy->Release();
}

} // namespace

namespace {

using namespace orvia;
using namespace orvia::automation;

TEST(KeyFrameEntries, AnEntryKeepsItsKeyAfterTheListThatHeldItIsGone)
{
    CDispatchObject* entry = nullptr;
    {
        auto list = std::make_unique<KeyFrameEntry[]>(2);
        list[1] = {30, 7, 0.25, 2};
        entry = new CKeyFrameEntryProxy(&list[1]);
    } // the list is freed: the entry reads its own copy
    const auto get = [&](const char* name) {
        Variant result;
        EXPECT_EQ(entry->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        return result;
    };
    EXPECT_EQ(get("Frame").Int64(), 30);
    EXPECT_EQ(get("Attribute").Int64(), 7);
    EXPECT_DOUBLE_EQ(get("Value").Real(), 0.25);
    EXPECT_EQ(get("Interpolation").Int64(), 2);
    entry->Release();

    auto* none = new CKeyFrameEntryProxy();
    Variant frame;
    EXPECT_EQ(none->InvokeByName(QStringLiteral("Frame"), DISPATCH_PROPERTYGET, {}, &frame), S_OK);
    EXPECT_EQ(frame.Int64(), 0);
    none->Release();
}

} // namespace
