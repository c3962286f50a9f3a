// A message opened through the canvas document is brought to the present
// meanings of its writer's version: auto-follow settings of old writers leave
// the reference's parent transform out, a scaling follower drops its old
// property once, messages from before the draw order draw as order 1, the
// plug-in objects are forgotten and the texture pool drops what no texture
// uses any more.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/ports/SurfaceTexturePool.h"
#include "scene/primitive/Primitive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

constexpr uint32_t kLeaveParentOut = 0x1;
constexpr uint32_t kFixedUp = 0x8;
constexpr uint8_t kDrawOrderUnset = 255;

class CountingPluginEvents : public IPluginEvents
{
public:
    void FireEventEx(int32_t, const Variant&) override {}
    void ClearObjectMap() override { ++clears; }
    int clears = 0;
};

class CountingTexturePool : public ISurfaceTexturePool
{
public:
    bool MakeGradientTexture(const QString&, const AnchorRamp&, DrawingCasesDef, const CPrimitive&, int32_t, int32_t,
                             int32_t*, int32_t*) override
    {
        return false;
    }
    bool ReleaseNamedTextures(const QString&) override { return false; }
    size_t PurgeUnused() override
    {
        ++purges;
        return 0;
    }
    int purges = 0;
};

class MessageLoadFixups : public CanvasDocumentTest
{
protected:
    CNode* Find(const char* name) const
    {
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
            if (node->GetName() == name)
                return node;
        }
        return nullptr;
    }

    TempDir m_dir;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    CountingPluginEvents m_plugins;
    ScopedService<IPluginEvents> m_pluginScope{&m_plugins};
    CountingTexturePool m_pool;
    ScopedService<ISurfaceTexturePool> m_poolScope{&m_pool};
};

TEST_F(MessageLoadFixups, AnOpenedMessageTakesTheFixupsOfItsWritersVersion)
{
    struct Case
    {
        const char* writer;
        bool leaveParentOut;
        uint8_t drawOrder;
    };
    const Case cases[] = {
        {"Orvia 8.0 (Build 1200)", true, 1},
        {"Orvia 8.5 (Build 1701)", true, kDrawOrderUnset},
        {"Orvia 8.5 (Build 1702)", false, kDrawOrderUnset},
        {"Orvia 9.0 (Build 1300)", false, 1},
        {"Orvia 9.0 (Build 1805)", false, kDrawOrderUnset},
        // This program's own version text takes none of the old fix-ups.
        {"0.1.0 (Linux)", false, kDrawOrderUnset},
    };
    int loads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        CNode* follower = Find("N1");
        ASSERT_NE(follower, nullptr);
        CAutoFollowSettings settings;
        settings.referenceName = QStringLiteral("N2");
        settings.scale = {false, true, false};
        settings.flags = 0;
        ASSERT_TRUE(follower->SetAutoFollow(&settings));
        ASSERT_TRUE(follower->GetPrimitive()->SetBoolProperty(30, 0, true));
        m_scene->SetDrawOrderByte(kDrawOrderUnset);
        m_doc->SetWriterVersion(QString::fromLatin1(c.writer));
        const QString path = QString::fromStdString(m_dir.file("00000007.orv"));
        ASSERT_TRUE(m_doc->SaveMessage(path));

        PromptCollector prompts;
        ASSERT_TRUE(m_doc->OpenMessage(path));
        ++loads;
        CNode* read = Find("N1");
        ASSERT_NE(read, nullptr);
        const CAutoFollowSettings* fixed = read->GetAutoFollowSettings();
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ((fixed->flags & kLeaveParentOut) != 0, c.leaveParentOut);
        EXPECT_NE(fixed->flags & kFixedUp, 0u) << "marked as fixed up";
        EXPECT_FALSE(read->GetPrimitive()->GetBoolProperty30()) << "a scaling follower drops it";
        EXPECT_EQ(m_scene->GetDrawOrderByte(), c.drawOrder);
        EXPECT_EQ(m_plugins.clears, loads);
        EXPECT_EQ(m_pool.purges, loads);

        // Saved again and opened: the fix-up is not repeated on a follower
        // that already had it.
        ASSERT_TRUE(read->GetPrimitive()->SetBoolProperty(30, 0, true));
        ASSERT_TRUE(m_doc->SaveMessage(path));
        ASSERT_TRUE(m_doc->OpenMessage(path));
        ++loads;
        read = Find("N1");
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->GetPrimitive()->GetBoolProperty30());
    }
}

} // namespace
} // namespace orvia::test
