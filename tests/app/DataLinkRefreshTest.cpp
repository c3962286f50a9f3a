// The playback event "Update DB Link" in the program: the application's
// playback-event host runs the main frame's data-link update of the event's
// scene, so a data-linked key takes its value from the CSV file; without a
// main frame nothing happens.

#include "app/PlaybackEventServices.h"
#include "events/ports/PlaybackEventHost.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace orvia::test {
namespace {

constexpr int32_t kX = 0; // XPosition

CMainFrame* FrameOf(void* context)
{
    return static_cast<CMainFrame*>(context);
}

TEST(DataLinkRefresh, ThePlaybackEventHostUpdatesTheScenesLinkedKeys)
{
    TempDir dir;
    const std::string csv = dir.file("scores.csv");
    {
        QFile file(QString::fromStdString(csv));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Team,Score\nReds,4.5\n");
    }
    CSceneGraph scene(false);
    auto* node = new CNode(new CPrimitive, &scene, true);
    node->SetName(QStringLiteral("Score"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    node->SetKeyFrame(kX, 0, 0.0, -1, 1, nullptr, false);
    *node->GetTransformation()->GetKeyDBLink(kX, 0, true) =
        KeyDBLink{QString::fromStdString(csv), QString(), QStringLiteral("Score"), 1, 1};
    const auto value = [node] {
        KeyFrame key;
        EXPECT_TRUE(node->GetTransformation()->GetKeyData(kX, 0, key));
        return key.value;
    };

    PromptCollector prompts;
    CPlaybackEventServices none(&FrameOf, nullptr);
    {
        ScopedService<IPlaybackEventHost> service(&none);
        Service<IPlaybackEventHost>()->RefreshDatabaseLinks(scene);
    }
    EXPECT_EQ(value(), 0.0) << "no main frame";

    CRegistryStore store(dir.file("settings.reg"));
    CMainFrame frame(&store);
    CPlaybackEventServices host(&FrameOf, &frame);
    ScopedService<IPlaybackEventHost> service(&host);
    Service<IPlaybackEventHost>()->RefreshDatabaseLinks(scene);
    EXPECT_EQ(value(), 4.5);
    EXPECT_EQ(prompts.Count(), 0u);
}

} // namespace
} // namespace orvia::test
