// A message entering a play map refreshes what its objects drew for another
// output: the object textures it stamped before are stale once it is in.

#include "output/scenes/PlayItem.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

namespace {

using orvia::CPlayItem;

TEST(SceneManagerAddPrepare, AMessageEnteringAPlayMapDrawsItsObjectTexturesAgain)
{
    for (const bool output : {false, true}) {
        orvia::test::RecordingFrameBuffer fb;
        orvia::CSceneManager& manager = output ? *fb.GetOutputSceneManager() : *fb.GetCanvasSceneManager();
        CPlayItem* item = orvia::test::NewItem(3, QStringLiteral("/msgs/1.orv"));
        auto* primitive = new CPrimitive;
        primitive->SetObjectTextureCount(1);
        ASSERT_GE(item->GetScene()->AddLink(new CNode(primitive, item->GetScene(), true), nullptr, -1, true), 0);
        primitive->StampObjectTextures(3, 5, 0);
        ASSERT_FALSE(primitive->AreObjectTexturesStale(3, 5, 0));

        ASSERT_GE(manager.AddScene(item, 0x2, true), 0) << output;

        EXPECT_TRUE(primitive->AreObjectTexturesStale(3, 5, 0)) << output;
        // Filed again in the same map (a new priority) it keeps them.
        primitive->StampObjectTextures(3, 6, 0);
        ASSERT_TRUE(manager.ChangeScenePriority(item, 4));
        EXPECT_FALSE(primitive->AreObjectTexturesStale(3, 6, 0)) << output;
        manager.RemoveScene(item);
        fb.DeleteCanvasItem(item);
    }
}

} // namespace
