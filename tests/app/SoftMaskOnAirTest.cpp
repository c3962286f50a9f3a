// A soft mask on air in the running program (headless): a message whose
// group is soft-masked over a text window and a 2D image, under a scene
// camera with near plane 0.5 and far plane 50, read by number over telnet,
// plays on FB1; the mask composites at the camera's planes and every object
// it draws has its depth settings and multisample word back after the frame.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "effects/softmask/SoftMaskEffect.h"
#include "effects/softmask/SoftMaskShading.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int32_t kMaskedFrames = 3000;
constexpr double kCameraNear = 0.5;
constexpr double kCameraFar = 50.0;

class QuietTelnet : public IVLConnection
{
public:
    bool Send(const char*, size_t) override { return true; }
    std::string Label() const override { return "VL-softmask"; }
};

CNode* AddUnder(CSceneGraph& scene, CNode* parent, int32_t type, const char* name)
{
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(type);
    EXPECT_NE(made, nullptr) << type;
    if (!made)
        return nullptr;
    auto* node = new CNode(made.release(), &scene, true);
    node->SetName(QString::fromLatin1(name));
    EXPECT_GE(scene.AddLink(node, parent, -1, true), 0);
    EXPECT_TRUE(node->SetEndFrame(kMaskedFrames, false, false));
    return node;
}

// The soft mask of the message FB1's output plays, with its scene.
CSoftMaskEffect* MaskOnAir(orvia::CSceneManager& output, CSceneGraph** scene)
{
    std::vector<orvia::CPlayItem*> items;
    output.GetPlayMapItems(items);
    for (orvia::CPlayItem* item : items) {
        CSceneGraph* played = item->GetScene();
        for (CNode* node = played ? played->GetNextNode(nullptr) : nullptr; node; node = played->GetNextNode(node)) {
            CPrimitive* primitive = node->GetPrimitive();
            for (int32_t i = 0; primitive && i < primitive->GetEffectCount(); ++i) {
                if (auto* mask = dynamic_cast<CSoftMaskEffect*>(primitive->GetEffectAt(i))) {
                    *scene = played;
                    return mask;
                }
            }
        }
    }
    return nullptr;
}

TEST(SoftMaskOnAir, AMessageReadByTelnetMasksAtItsCamerasPlanes)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        auto* camera = dynamic_cast<CCameraPrimitive*>(scene->GetCamera());
        ASSERT_NE(camera, nullptr) << "a new message has its camera";
        camera->SetNearPlane(static_cast<float>(kCameraNear));
        camera->SetFarPlane(static_cast<float>(kCameraFar));
        CNode* group = AddUnder(*scene, nullptr, orvia::ptype::Group, "Masked");
        ASSERT_NE(group, nullptr);
        ASSERT_NE(AddUnder(*scene, group, orvia::ptype::TextWindow, "Title"), nullptr);
        ASSERT_NE(AddUnder(*scene, group, orvia::ptype::Image2D, "Picture"), nullptr);
        orvia::IObjectEffect* made = group->GetPrimitive()->CreateObjectEffect(orvia::effects::kSoftMask);
        ASSERT_NE(dynamic_cast<CSoftMaskEffect*>(made), nullptr);
        group->GetPrimitive()->InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect>(made), -1);
        auto* mask = static_cast<CSoftMaskEffect*>(made);
        mask->SetOption(orvia::effects::softmask::kOptionCompositeDepth, true);
        mask->SetOption(orvia::effects::softmask::kOptionForceOptimalDepth, true);

        const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(document->SaveMessage(QString::fromStdString((folder / "00000321.orv").string())));

        CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
        ASSERT_NE(processor, nullptr);
        CCommandBuffer buffer;
        QuietTelnet connection;
        std::atomic<bool> fed{false};
        std::thread feeder([&] {
            const std::string read = "Y\\321\xF8\\\\\r";
            processor->Receive(read.data(), read.size(), buffer, &connection);
            fed = true;
        });
        EXPECT_TRUE(orvia::WaitPumping([&] { return fed.load(); }, 60000));
        feeder.join();

        auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        ASSERT_NE(fb1->GetOutputSceneManager(), nullptr);
        CSceneGraph* onAir = nullptr;
        CSoftMaskEffect* played = nullptr;
        ASSERT_TRUE(orvia::WaitPumping(
            [&] { return (played = MaskOnAir(*fb1->GetOutputSceneManager(), &onAir)) != nullptr; }, 20000))
            << "the message plays";
        // Its first frames on air composite at the camera's planes.
        ASSERT_TRUE(orvia::WaitPumping([&] { return played->GetCompositeNear() == kCameraNear; }, 20000))
            << "the mask draws on air";
        EXPECT_DOUBLE_EQ(played->GetCompositeNear(), kCameraNear);
        EXPECT_DOUBLE_EQ(played->GetCompositeFar(), kCameraFar);
        // Between two frames (the scene's lock held, no frame in progress).
        orvia::SceneLock::Guard between(onAir->GetSceneLock());
        ASSERT_TRUE(between);
        for (CNode* node = onAir->GetNextNode(nullptr); node; node = onAir->GetNextNode(node)) {
            CPrimitive* primitive = node->GetPrimitive();
            const int32_t type = primitive ? primitive->GetTypeId() : -1;
            if (type != orvia::ptype::TextWindow && type != orvia::ptype::Image2D)
                continue;
            SCOPED_TRACE(type);
            EXPECT_EQ(primitive->GetMultisampleMode(), 1) << "the word it was stored with";
            EXPECT_EQ(primitive->GetPassSuppression(), 1u) << "given back to the normal drawing";
        }
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
