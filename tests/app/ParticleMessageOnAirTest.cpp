// A message holding a particle effect in the running program (headless):
// on the canvas's first message (its camera and lights), a group low in
// the middle of the picture carries a particle system of 77 particles,
// keyed at frame 0 as the effects page keys a new one (the key gives it its
// start frame). The message is saved as a message file; an automation
// client loads that file into FB1 and plays it, and another reader of FB1's
// shared frames, as a downstream program reads them, finds the particles
// lit on air. (A particle system never keyed has no start frame and draws
// nothing, and a scene without a camera places its emitter in pixels, at
// the picture's corner: such a message shows an empty picture by what it
// holds, not by its read or its draw.)

#include "app/OrviaApp.h"
#include "automation/root/OrviaObject.h"
#include "document/TimelineDoc.h"
#include "effects/particles/ParticleSettings.h"
#include "effects/particles/ParticleSystem.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/CanvasCamera.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "scene/animation/AttributeIds.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace particle_message_on_air_test {

using orvia::CDispatchObject;
using orvia::CSharedFrameReader;
using orvia::DispatchOf;
using orvia::Variant;

constexpr int32_t kParticleKind = 2;
constexpr int32_t kParticleCount = 77;
// A channel above this is lit (the output's picture is black without them).
constexpr uint8_t kLitLevel = 32;
constexpr uint64_t kFramesWatched = 60;
constexpr size_t kLitPixelsOfAPlume = 1000;

// The most lit pixels in one frame FB1 published while it lived.
class LitPixelsOnAir
{
public:
    LitPixelsOnAir()
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~LitPixelsOnAir()
    {
        m_stop = true;
        m_thread.join();
    }
    LitPixelsOnAir(const LitPixelsOnAir&) = delete;
    LitPixelsOnAir& operator=(const LitPixelsOnAir&) = delete;
    size_t Most() const { return m_most.load(); }
    uint64_t Frames() const { return m_frames.load(); }

private:
    void Run()
    {
        CSharedFrameReader reader;
        std::vector<uint8_t> pixels;
        while (!m_stop) {
            if (!reader.IsOpen() && !reader.Open(1)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            int32_t frame = -1;
            const CSharedFrameReader::Result result = reader.ReadNext(&pixels, &frame);
            if (result == CSharedFrameReader::Result::Broken) {
                reader.Close();
                continue;
            }
            if (result != CSharedFrameReader::Result::Frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            size_t lit = 0;
            for (size_t i = 0; i + 3 < pixels.size(); i += 4)
                lit += (pixels[i] > kLitLevel || pixels[i + 1] > kLitLevel || pixels[i + 2] > kLitLevel) ? 1 : 0;
            if (lit > m_most)
                m_most = lit;
            ++m_frames;
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_most{0};
    std::atomic<uint64_t> m_frames{0};
    std::thread m_thread;
};

TEST(ParticleMessageOnAir, ASavedParticleMessageReadFromItsFileShowsItsParticles)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::TempDir folder;
    const std::string messages = folder.file("messages");
    std::filesystem::create_directories(messages);
    const std::string saved = messages + "/00000002.orv";
    orvia::ServiceOrDefault<CRegistryStore>().SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"),
                                         QString::fromStdString(messages));
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Group);
    ASSERT_NE(made, nullptr);
    CPrimitive* group = made.release();
    auto* node = new CNode(group, scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    // Low in the middle of the picture, in front of the canvas's camera.
    const std::array<double, 3> at = orvia::test::SceneAtPixel(*scene, 960, 300);
    node->SetKeyFrame(orvia::attr::XPosition, 0, at[0], 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, at[1], 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, at[2], 0, 0, nullptr, false);
    orvia::IObjectEffect* effect = group->CreateObjectEffect(kParticleKind);
    ASSERT_NE(effect, nullptr);
    group->InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect>(effect), -1);
    auto* particles = dynamic_cast<CParticleSystem*>(effect);
    ASSERT_NE(particles, nullptr);
    particles->SetCount(kParticleCount);
    ASSERT_TRUE(particles->ResetParticles(false));
    // Keyed at the canvas's frame 0, as the effects page keys a new system:
    // the key gives it its start frame.
    particles->SetKey(orvia::effects::kParticleAll);
    ASSERT_EQ(particles->GetStartFrame(), 0);
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(saved)));

    auto* root = new orvia::automation::COrviaObject();
    Variant result;
    ASSERT_EQ(root->InvokeByName(QStringLiteral("FrameBuffer"), orvia::DISPATCH_METHOD, {Variant::FromI4(1)}, &result),
              orvia::S_OK);
    CDispatchObject* frameBuffer = DispatchOf(result);
    ASSERT_NE(frameBuffer, nullptr);
    {
        LitPixelsOnAir onAir;
        ASSERT_EQ(frameBuffer->InvokeByName(QStringLiteral("Load"), orvia::DISPATCH_METHOD,
                                            {Variant::FromI4(2), Variant::FromI4(0)}, &result),
                  orvia::S_OK);
        EXPECT_NE(result.Int64(), 0);
        ASSERT_EQ(frameBuffer->InvokeByName(QStringLiteral("Play"), orvia::DISPATCH_METHOD, {Variant::FromI4(0)},
                                            &result),
                  orvia::S_OK);
        EXPECT_NE(result.Int64(), 0);
        // The play of its 60 frames (its key's length).
        orvia::WaitPumping(
            [&] {
                QCoreApplication::processEvents();
                return onAir.Frames() >= kFramesWatched;
            },
            20000);
        EXPECT_GT(onAir.Most(), kLitPixelsOfAPlume) << "the particles are lit on air";
    }
    frameBuffer->Release();
    root->Release();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace particle_message_on_air_test
