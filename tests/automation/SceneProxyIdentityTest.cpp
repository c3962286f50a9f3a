// The scene proxy's identity members as a client reads and sets them: the
// message number from the file the scene was read from, the file name with
// its extension, the id and its text, the name and description, the GUID,
// persistence, priority and the swap-update-priority flag, SwapPriority's
// refusals, and a closed scene's neutral answers (EventCount's error is
// tested with the node members).

#include "automation/sceneproxy/SceneProxy.h"
#include "output/scenes/PlayItem.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

Variant IdentityGet(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                  std::move(arguments), &result, nullptr),
              S_OK)
        << name;
    return result;
}

void IdentityPut(CDispatchObject& object, const char* name, const Variant& value)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {value}, &result, nullptr), S_OK)
        << name;
}

class SceneProxyIdentity : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_item = std::make_unique<CPlayItem>(std::make_unique<CSceneGraph>(false));
        m_proxy = new CSceneProxy(*m_item->GetScene(), static_cast<CDispatchObject*>(nullptr));
    }
    void TearDown() override
    {
        m_proxy->Release();
        m_item.reset();
        SceneTest::TearDown();
    }

    std::unique_ptr<CPlayItem> m_item;
    CSceneProxy* m_proxy = nullptr;
};

TEST_F(SceneProxyIdentity, MessageIsTheNumberOfANumberedFileOnly)
{
    struct Case
    {
        const char* path;
        int32_t message;
        const char* filename;
    };
    const Case cases[] = {
        {"/msgs/00001234.orv", 1234, "/msgs/00001234.orv"},
        {"/msgs/00000007", 7, "/msgs/00000007.orv"},
        {"/msgs/Weather.orv", -1, "/msgs/Weather.orv"},
        {"/msgs/1234a.orv", -1, "/msgs/1234a.orv"},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        m_item->SetFilePath(QString::fromLatin1(c.path));
        EXPECT_EQ(IdentityGet(*m_proxy, "Message").Int64(), c.message) << c.path;
        EXPECT_EQ(IdentityGet(*m_proxy, "Filename").String(), QString::fromLatin1(c.filename)) << c.path;
    }
}

TEST_F(SceneProxyIdentity, SettingsReadBackAsTheyWereSet)
{
    IdentityPut(*m_proxy, "Name", Variant::FromString(QStringLiteral("Headlines")));
    IdentityPut(*m_proxy, "Description", Variant::FromString(QStringLiteral("Evening news")));
    IdentityPut(*m_proxy, "MessageGUID", Variant::FromString(QStringLiteral("{A1B2}")));
    IdentityPut(*m_proxy, "Persistent", Variant::FromBool(true));
    IdentityPut(*m_proxy, "Priority", Variant::FromI4(9));
    IdentityPut(*m_proxy, "SwapUpdatePriority", Variant::FromBool(true));
    EXPECT_EQ(IdentityGet(*m_proxy, "Name").String(), QStringLiteral("Headlines"));
    EXPECT_EQ(IdentityGet(*m_proxy, "Description").String(), QStringLiteral("Evening news"));
    EXPECT_EQ(IdentityGet(*m_proxy, "MessageGUID").String(), QStringLiteral("{A1B2}"));
    EXPECT_EQ(IdentityGet(*m_proxy, "Persistent").Bool(), VARIANT_TRUE);
    EXPECT_EQ(IdentityGet(*m_proxy, "Priority").Int64(), 9);
    EXPECT_EQ(IdentityGet(*m_proxy, "SwapUpdatePriority").Bool(), VARIANT_TRUE);
    EXPECT_EQ(IdentityGet(*m_proxy, "Index").Int64(), m_item->GetId());
    EXPECT_EQ(IdentityGet(*m_proxy, "SceneID").String(), QString::number(m_item->GetId()));
    // A rename in another case keeps the name as it was.
    IdentityPut(*m_proxy, "Name", Variant::FromString(QStringLiteral("HEADLINES")));
    EXPECT_EQ(IdentityGet(*m_proxy, "Name").String(), QStringLiteral("Headlines"));
    // Off any output, the scene has no focus and no frame buffer.
    EXPECT_EQ(IdentityGet(*m_proxy, "HasFocus").Bool(), VARIANT_FALSE);
    EXPECT_EQ(DispatchOf(IdentityGet(*m_proxy, "FrameBuffer")), nullptr);
}

TEST_F(SceneProxyIdentity, SwapPriorityNeedsTwoDifferentNodes)
{
    CSceneGraph& scene = *m_item->GetScene();
    for (const char* name : {"Back", "Front"}) {
        CNode* node = orvia::test::MakeNode(ptype::Group, QString::fromLatin1(name), &scene);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    }
    const auto swap = [&](const char* a, const char* b) {
        return IdentityGet(*m_proxy, "SwapPriority",
                           {Variant::FromString(QString::fromLatin1(a)), Variant::FromString(QString::fromLatin1(b))})
            .Bool();
    };
    EXPECT_EQ(swap("Back", "Back"), VARIANT_FALSE);
    EXPECT_EQ(swap("Back", "Nobody"), VARIANT_FALSE);
    const int32_t backBefore = scene.FindNodeW(QStringLiteral("Back"), nullptr)->GetId();
    const int32_t frontBefore = scene.FindNodeW(QStringLiteral("Front"), nullptr)->GetId();
    EXPECT_EQ(swap("Back", "Front"), VARIANT_TRUE);
    EXPECT_EQ(scene.FindNodeW(QStringLiteral("Back"), nullptr)->GetId(), frontBefore);
    EXPECT_NE(scene.FindNodeW(QStringLiteral("Front"), nullptr)->GetId(), frontBefore);
    (void)backBefore;
}

TEST_F(SceneProxyIdentity, AClosedSceneAnswersNeutrally)
{
    m_item.reset();
    EXPECT_EQ(IdentityGet(*m_proxy, "Message").Int64(), -1);
    EXPECT_EQ(IdentityGet(*m_proxy, "Index").Int64(), -1);
    EXPECT_EQ(IdentityGet(*m_proxy, "SceneID").String(), QStringLiteral("-1"));
    EXPECT_EQ(IdentityGet(*m_proxy, "Priority").Int64(), 1);
    EXPECT_EQ(IdentityGet(*m_proxy, "Name").String(), QString());
    EXPECT_EQ(IdentityGet(*m_proxy, "Persistent").Bool(), VARIANT_FALSE);
}

} // namespace
