// What the running program answers the questions its subsystems ask through
// their ports at start-up: the kind of video hardware a take asks about
// (the system's model code), the seed of the image effects' random layouts
// (the clock), the board clip object whose properties name a clip's audio
// node, and which outputs play a stereo pair (the 3D templates ask an
// output whether it is one).

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "effects/ports/EffectRandomSeed.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/VideoHardware.h"
#include "platform/dispatch/Variant.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipBoardObject.h"
#include "scene/ports/StereoOutputRole.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/ProgramArguments.h"
#include "support/SimHdBoards.h"
#include "support/scene/SceneTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <utility>

namespace startup_port_services_test {

// The headless program, started by each test of a suite of its own.
class HeadlessProgram : public ::testing::Test
{
protected:
    void Start()
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
        m_app = std::make_unique<COrviaApp>(m_commandLine.Count(), m_commandLine.Values());
        ASSERT_TRUE(m_app->InitInstance());
        m_started = true;
    }
    void TearDown() override
    {
        if (m_started) {
            EXPECT_EQ(m_app->ExitInstance(), 0);
        }
    }
    static CRegistryStore& Store() { return orvia::ServiceOrDefault<CRegistryStore>(); }

    orvia::test::ProgramArguments m_commandLine{"--headless"};
    std::unique_ptr<COrviaApp> m_app;
    bool m_started = false;
};

class ProgramVideoHardware : public HeadlessProgram
{
};

// The model code the settings hold at start-up is the kind; it is gone with
// the program.
TEST_F(ProgramVideoHardware, TheKindIsTheSystemModelCodeReadAtStartUp)
{
    constexpr int32_t kHdBoardModel = 4;
    Store().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("System Model"), kHdBoardModel);
    Start();
    Store().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("System Model"), orvia::IVideoHardware::kNoVideoHardware);
    const orvia::IVideoHardware* hardware = orvia::Service<orvia::IVideoHardware>();
    ASSERT_NE(hardware, nullptr);
    EXPECT_EQ(hardware->GetHardwareKind(), kHdBoardModel) << "read once, at start-up";
    EXPECT_EQ(m_app->ExitInstance(), 0);
    m_started = false;
    EXPECT_EQ(orvia::Service<orvia::IVideoHardware>(), nullptr);
}

class ProgramEffectSeed : public HeadlessProgram
{
};

TEST_F(ProgramEffectSeed, LayoutsAreSeededWithTheTimeInSeconds)
{
    Start();
    orvia::IEffectRandomSeed* seed = orvia::Service<orvia::IEffectRandomSeed>();
    ASSERT_NE(seed, nullptr);
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t value = seed->NextSeed();
    const auto after = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_GE(value, before);
    EXPECT_LE(value, after);
}

class ProgramClipBoardObject : public HeadlessProgram
{
};

// A media node of the canvas message whose board clip properties name
// another node by its GUID plays with that node.
TEST_F(ProgramClipBoardObject, AClipOfTheCanvasFindsTheAudioNodeItsBoardPropertiesName)
{
    Start();
    const orvia::IClipBoardObject* board = orvia::Service<orvia::IClipBoardObject>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetName(), QStringLiteral("Vexo Clip"));

    CTimelineDoc* document = m_app->GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* clip = orvia::test::MakeNode(orvia::ptype::Media, QStringLiteral("Clip"), scene);
    CNode* voice = orvia::test::MakeNode(orvia::ptype::Media, QStringLiteral("Voice"), scene);
    ASSERT_GE(scene->AddLink(clip, nullptr, -1, true), 0);
    ASSERT_GE(scene->AddLink(voice, nullptr, -1, true), 0);
    EXPECT_EQ(clip->GetLinkedNode(), nullptr) << "no link yet";
    ASSERT_TRUE(clip->GetPrimitive()->SetPropertyValue(QStringLiteral("Vexo Clip::Vexo Clip Properties"),
                                                       QStringLiteral("Vexo Audio GUID"),
                                                       orvia::Variant::FromString(QString::fromStdString(voice->GetLabel())),
                                                       -1));
    EXPECT_EQ(clip->GetLinkedNode(), voice);
}

class ProgramStereoPair : public HeadlessProgram
{
};

// Two simulated HD boards set up as the eyes of a stereo pair: the left
// eye's output is stereo (it drives the right eye); the right eye, which
// follows it, and an output of no pair are not.
TEST_F(ProgramStereoPair, TheLeftEyeOfThePairMadeAtStartUpIsAStereoOutput)
{
    const auto role = [](int32_t board, const char* use) {
        const QString key = QStringLiteral("Board Configs\\Board%1").arg(board);
        Store().SetString(key, QStringLiteral("USE"), QString::fromLatin1(use));
        Store().SetDword(key, QStringLiteral("INDEX"), 0);
    };
    role(1, "3D_LEFT");
    role(2, "3D_RIGHT");
    orvia::test::SimHdBoards sim(2);
    Start();
    Store().DeleteKey(QStringLiteral("Board Configs"));
    ASSERT_TRUE(orvia::test::SimHdBoards::Loaded());
    orvia::IFrameBufferManager* manager = m_app->GetTimelineDoc()->GetFrameBufferMgr();
    ASSERT_NE(manager, nullptr);
    // Board 1 (output index 0) is the left eye, whatever numbers the
    // renumbering gave the two.
    auto* left = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(1));
    auto* right = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(2));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    if (left->GetOutputIndex() != 0)
        std::swap(left, right);
    ASSERT_EQ(left->GetOutputIndex(), 0);
    ASSERT_EQ(left->GetStereoPartner(), right) << "paired at start-up";
    const orvia::ISceneOutput* leftOutput = left;
    const orvia::ISceneOutput* rightOutput = right;
    const auto* leftRole = dynamic_cast<const orvia::IStereoOutputRole*>(leftOutput);
    const auto* rightRole = dynamic_cast<const orvia::IStereoOutputRole*>(rightOutput);
    ASSERT_NE(leftRole, nullptr);
    ASSERT_NE(rightRole, nullptr);
    EXPECT_TRUE(leftRole->IsStereo());
    EXPECT_FALSE(rightRole->IsStereo()) << "the right eye follows";
}

} // namespace startup_port_services_test
