// The frame-buffer manager: role words and their stored texts, the board
// switches of the command line, the output table read from the settings and
// limited to two air and two preview outputs, the board search that finds the
// virtual output, the limit of six frame buffers, renumbering and selection,
// the paired output and the transfer of a canvas message to it.

#include "../../scene/stream/StreamTestSupport.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/BoardSwitches.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PropertyManagerFactory.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "../../objects2d/clocks/MapProperties.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <thread>

namespace {

using orvia::CFrameBufferMgr;

TEST(FrameBufferRoles, TextsAndWordsKeepTheStoredFormat)
{
    struct Case
    {
        const char* text;
        int32_t role;
    };
    const Case fromText[] = {
        {"UNUSED", 0},        {"AIR", 1},          {"AIR DOWNSTREAM", 0x8001}, {"PREVIEW", 2},
        {"PREVIEW DOWNSTREAM", 0x8002}, {"3D", 4}, {"3D_LEFT", 5},             {"3D_RIGHT", 6},
        {"3D DOWNSTREAM", 0x8007},      {"air", 7}, {"", 7},                   {"AIRPLANE", 1},
    };
    for (const Case& c : fromText)
        EXPECT_EQ(orvia::FrameBufferRoleFromString(QString::fromLatin1(c.text)), c.role) << c.text;

    EXPECT_EQ(orvia::FrameBufferRoleText(0x8002), QStringLiteral("PREVIEW DOWNSTREAM"));
    EXPECT_EQ(orvia::FrameBufferRoleFromString(orvia::FrameBufferRoleText(0x8004)), 0x8007)
        << "\"3D DOWNSTREAM\" reads back without its role";
    QString unchanged = QStringLiteral("kept");
    orvia::FrameBufferRoleToString(8, unchanged);
    EXPECT_EQ(unchanged, QStringLiteral("kept"));

    EXPECT_TRUE(orvia::IsAirRole(0x8005));
    EXPECT_FALSE(orvia::IsAirRole(6)) << "the right eye is not counted";
    EXPECT_TRUE(orvia::IsRoleRecreate(static_cast<int32_t>(0x80000001u)));
    EXPECT_EQ(orvia::GetRoleFlags(0x8001), 1);
    EXPECT_EQ(orvia::StripRoleFlags(static_cast<int32_t>(0x80008001u)), 1);
}

TEST(BoardSwitches, DigitsPickTheirOutputsUntilTheFirstOtherCharacter)
{
    struct Case
    {
        QStringList arguments;
        int32_t sdCount;
        int32_t total;
        std::array<bool, 8> selected;
        bool named;
    };
    const Case cases[] = {
        {{"orvia", "-SD102"}, 3, 4, {true, true, false, false}, true},
        {{"orvia", "-sd1x3"}, 3, 4, {true, false, false, false}, true},
        {{"orvia", "-SD4"}, 3, 4, {}, true},
        {{"orvia", "-HD1"}, 2, 4, {false, false, true, false}, true},
        {{"orvia", "-FB24"}, 0, 4, {false, true, false, true}, true},
        {{"orvia", "-FB1", "-FB2"}, 0, 4, {true, false, false, false}, true},
        {{"orvia", "file.orv"}, 2, 4, {}, false},
        {{"-SD1"}, 2, 4, {}, false},
    };
    for (const Case& c : cases) {
        const orvia::BoardSwitches switches = orvia::ReadBoardSwitches(c.arguments, c.sdCount, c.total);
        EXPECT_EQ(switches.named, c.named) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(switches.selected, c.selected) << c.arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(orvia::HasCreateVirtualOutputSwitch({"orvia", "-createvo"}));
    EXPECT_FALSE(orvia::HasCreateVirtualOutputSwitch({"orvia", "-SD1"}));
}

class FrameBufferManager : public ::testing::Test
{
protected:
    void SetUp() override { Store().DeleteKey(QStringLiteral("Board Configs")); }
    static CRegistryStore& Store() { return orvia::ServiceOrDefault<CRegistryStore>(); }
    static void StoreRole(int32_t board, const char* use, uint32_t index)
    {
        const QString key = QStringLiteral("Board Configs\\Board%1").arg(board);
        Store().SetString(key, QStringLiteral("USE"), QString::fromLatin1(use));
        Store().SetDword(key, QStringLiteral("INDEX"), index);
    }
};

TEST_F(FrameBufferManager, AtMostTwoAirOutputsKeepTheirRoles)
{
    StoreRole(1, "AIR", 0);
    StoreRole(2, "AIR", 1);
    StoreRole(3, "AIR", 0);
    StoreRole(4, "PREVIEW", 0);
    CFrameBufferMgr manager;
    EXPECT_EQ(manager.GetFrameBufferRole(0), orvia::kRoleAir);
    EXPECT_EQ(manager.GetFrameBufferRole(1), orvia::kRoleAir);
    EXPECT_EQ(manager.GetFrameBufferRole(2), orvia::kRoleUnused) << "a third air output is dropped";
    EXPECT_FALSE(manager.GetOutputEntry(2).selected);
    EXPECT_EQ(manager.GetFrameBufferRole(3), orvia::kRolePreview);
    EXPECT_EQ(manager.GetFrameBufferRole(9), orvia::kRoleNone);
    EXPECT_EQ(manager.CountPreviewOutputs(), 1);
}

TEST_F(FrameBufferManager, ChannelsAreNormalisedWhenRead)
{
    StoreRole(1, "AIR", 0);
    StoreRole(2, "AIR", 0);
    {
        CFrameBufferMgr manager;
        EXPECT_EQ(manager.GetOutputEntry(0).channel, 0);
        EXPECT_EQ(manager.GetOutputEntry(1).channel, -1) << "the channel was taken";
    }
    Store().DeleteKey(QStringLiteral("Board Configs"));
    StoreRole(1, "AIR", 1);
    CFrameBufferMgr single;
    EXPECT_EQ(single.GetOutputEntry(0).channel, 0) << "a single air output gets channel 0";
}

TEST_F(FrameBufferManager, AnOlderSdKeyIsReadOnceAndMovedToTheNewLayout)
{
    Store().SetString(QStringLiteral("Board Configs\\SDBoards\\Board2"), QStringLiteral("USE"),
                      QStringLiteral("PREVIEW"));
    {
        CFrameBufferMgr manager;
        // No board of an older kind exists here: the older key is not read,
        // but it is deleted, as every reading deletes the older groups.
        EXPECT_FALSE(Store().KeyExists(QStringLiteral("Board Configs\\SDBoards")));
    }
    EXPECT_EQ(Store().GetString(QStringLiteral("Board Configs\\Board3"), QStringLiteral("USE")),
              QStringLiteral("UNUSED"))
        << "the table is saved in the new layout";
}

TEST_F(FrameBufferManager, TheBoardSearchFindsTheVirtualOutputAndLogsTheMissingLibraries)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::test::LogCapture log;
    CFrameBufferMgr manager({"orvia"});
    manager.SearchBoards();
    ASSERT_EQ(manager.GetCount(), 2);
    orvia::IFrameBufferManager& owner = manager;
    EXPECT_NE(owner.GetFrameBuffer(0), nullptr);
    orvia::CFrameBuffer* output = manager.FindFrameBuffer(1);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetOutputKind(), CFrameBufferMgr::kKindVirtual);
    EXPECT_EQ(output->GetOutputIndex(), 0);
    EXPECT_EQ(manager.GetFrameBufferRole(0), orvia::kRoleAir);
    EXPECT_EQ(manager.GetCurrentNumber(), 1);
    EXPECT_EQ(log.Count("SplashScreen", "FB 1 successfully attached to Virtual board 0"), 1u);
    EXPECT_GE(log.Count("SplashScreen", "No HD board library on this machine: no HD board outputs"), 1u);
    EXPECT_EQ(manager.FindFrameBufferByBoard(0, CFrameBufferMgr::kKindVirtual), output);
    EXPECT_TRUE(manager.HasOutputKind(CFrameBufferMgr::kKindVirtual, 1));
    QString text;
    EXPECT_TRUE(manager.GetBoardDescription(0, &text));
    EXPECT_EQ(text, QStringLiteral("Virtual"));

    // The virtual output: a window output of mode 4095, high definition at
    // its 1080-line picture, able to run standard definition too.
    int32_t code = 0;
    ASSERT_TRUE(manager.GetOutputModeCode(0, &code));
    EXPECT_EQ(code, 4095);
    EXPECT_EQ(CFrameBufferMgr::GetModeClass(code), 3);
    EXPECT_TRUE(manager.IsWindowOutput(0));
    ASSERT_EQ(output->GetHeight(), 1080);
    EXPECT_TRUE(manager.IsHdBoard(0));
    EXPECT_TRUE(manager.SupportsSd(0));
    // An entry without a board, and no entry at all.
    for (int32_t index : {1, 9}) {
        EXPECT_FALSE(manager.GetOutputModeCode(index, &code)) << index;
        EXPECT_FALSE(manager.IsWindowOutput(index)) << index;
        EXPECT_FALSE(manager.IsHdBoard(index)) << index;
        EXPECT_FALSE(manager.SupportsSd(index)) << index;
    }
}

TEST(FrameBufferRoles, ModeClassesOfTheBoardModeCodes)
{
    const std::pair<int32_t, int32_t> cases[] = {{4095, 3}, {1936, 3}, {3072, 27}, {2048, 3},
                                                 {2304, 3}, {2816, 3}, {2384, 11}, {12, 0}};
    for (const auto& [code, modeClass] : cases)
        EXPECT_EQ(CFrameBufferMgr::GetModeClass(code), modeClass) << code;
}

TEST_F(FrameBufferManager, ASeventhFrameBufferIsRefused)
{
    CFrameBufferMgr manager;
    EXPECT_EQ(manager.AttachCanvasFrameBuffer(0, nullptr, 0), 0);
    for (int32_t n = 1; n < CFrameBufferMgr::kMaxFrameBuffers; ++n)
        EXPECT_NE(manager.AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(manager.GetLastFrameBufferNumber(), 5);
    EXPECT_EQ(manager.AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(manager.AttachFrameBuffer(CFrameBufferMgr::kKindHd, 1, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(manager.GetCount(), 6);
}

TEST_F(FrameBufferManager, SelectionSkipsPreviewOutputsAndWraps)
{
    struct Case
    {
        std::vector<const char*> roles; // outputs 1, 2, 3
        int32_t request;
        int32_t selected;
    };
    const Case cases[] = {
        {{"AIR", "PREVIEW", "PREVIEW"}, 3, 1},
        {{"PREVIEW", "PREVIEW", "PREVIEW"}, 3, 3},
        {{"AIR", "PREVIEW", "AIR"}, 2, 3},
        {{"PREVIEW", "AIR", "PREVIEW"}, 1, 2},
    };
    for (const Case& c : cases) {
        Store().DeleteKey(QStringLiteral("Board Configs"));
        for (int32_t i = 0; i < 3; ++i)
            StoreRole(i + 1, c.roles[static_cast<size_t>(i)], static_cast<uint32_t>(i));
        CFrameBufferMgr manager;
        manager.AttachCanvasFrameBuffer(0, nullptr, 0);
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t index = i;
            ASSERT_NE(manager.AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index), nullptr);
        }
        manager.SelectFrameBuffer(c.request, true, true);
        EXPECT_EQ(manager.GetCurrentNumber(), c.selected) << "request " << c.request;
    }
    CFrameBufferMgr one;
    one.AttachCanvasFrameBuffer(0, nullptr, 0);
    one.SelectFrameBuffer(3, true, true);
    EXPECT_EQ(one.GetCurrentNumber(), 0) << "with one buffer the canvas buffer is selected";
}

TEST_F(FrameBufferManager, RenumberingPutsAirOutputsFirstInChannelOrder)
{
    StoreRole(1, "PREVIEW", 0);
    StoreRole(2, "AIR", 1);
    StoreRole(3, "AIR", 0);
    CFrameBufferMgr manager;
    manager.AttachCanvasFrameBuffer(0, nullptr, 0);
    std::vector<orvia::CFrameBuffer*> byIndex;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t index = i;
        byIndex.push_back(manager.AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index));
        ASSERT_NE(byIndex.back(), nullptr);
    }
    manager.RenumberFrameBuffers();
    EXPECT_EQ(manager.FindFrameBuffer(1), byIndex[2]) << "air channel 0";
    EXPECT_EQ(manager.FindFrameBuffer(2), byIndex[1]) << "air channel 1";
    EXPECT_EQ(manager.FindFrameBuffer(3), byIndex[0]) << "previews after the air outputs";
    EXPECT_EQ(byIndex[0]->GetNumber(), 3);
    EXPECT_EQ(manager.FindAirFrameBuffer(1), byIndex[1]);
}

TEST_F(FrameBufferManager, StereoEyesArePairedAndAnOtherOutputIsNot)
{
    StoreRole(1, "3D_LEFT", 0);
    StoreRole(2, "3D_RIGHT", 0);
    StoreRole(3, "PREVIEW", 0);
    CFrameBufferMgr manager;
    manager.AttachCanvasFrameBuffer(0, nullptr, 0);
    std::vector<orvia::CFrameBuffer*> byIndex;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t index = i;
        byIndex.push_back(manager.AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index));
        ASSERT_NE(byIndex.back(), nullptr);
    }
    EXPECT_EQ(manager.GetStereoPartner(*byIndex[0]), nullptr) << "not paired before the roles are read";
    manager.PairStereoOutputs();
    const orvia::IFrameBufferManager& channels = manager;
    EXPECT_EQ(channels.GetStereoPartner(*byIndex[1]), byIndex[0]) << "the right eye follows the left";
    EXPECT_EQ(channels.GetStereoPartner(*byIndex[0]), byIndex[1]) << "the left eye is followed by the right";
    EXPECT_EQ(channels.GetStereoPartner(*byIndex[2]), nullptr) << "a preview output is unpaired";
    // The left eye's play steps go to the right eye.
    EXPECT_EQ(byIndex[0]->GetAlternateBuffer(), byIndex[1]);
    EXPECT_EQ(byIndex[1]->GetAlternateBuffer(), nullptr);
    // The 3D templates draw the left eye's output as a stereo pair.
    EXPECT_TRUE(byIndex[0]->IsStereo());
    EXPECT_FALSE(byIndex[1]->IsStereo()) << "the right eye follows";
    EXPECT_FALSE(byIndex[2]->IsStereo());
    // Paired again from the same roles: one pair, still linked.
    manager.PairStereoOutputs();
    EXPECT_EQ(byIndex[0]->GetAlternateBuffer(), byIndex[1]);
    // The right eye gone, the left eye hands nothing on.
    ASSERT_TRUE(manager.DeleteFrameBuffer(byIndex[1]));
    EXPECT_EQ(byIndex[0]->GetAlternateBuffer(), nullptr);
    EXPECT_EQ(channels.GetStereoPartner(*byIndex[0]), nullptr);
    EXPECT_FALSE(byIndex[0]->IsStereo());
}

// An air output and the preview output of its channel, after the canvas buffer.
class PairedOutputs : public FrameBufferManager
{
protected:
    void SetUp() override
    {
        FrameBufferManager::SetUp();
        StoreRole(1, "AIR", 0);
        StoreRole(2, "PREVIEW", 0);
        StoreRole(3, "AIR", 1);
        m_owned = std::make_unique<CFrameBufferMgr>();
        m_owned->AttachCanvasFrameBuffer(0, nullptr, 0);
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t index = i;
            m_buffers.push_back(m_owned->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index));
            ASSERT_NE(m_buffers.back(), nullptr);
        }
    }
    // A canvas message on the buffer, titled and with settings a copy must keep.
    static orvia::CPlayItem* PutMessage(orvia::CFrameBuffer& buffer, const QString& title)
    {
        auto scene = std::make_unique<CSceneGraph>(false);
        scene->SetSelectiveLighting(true);
        auto* item = new orvia::CPlayItem(std::move(scene));
        item->SetFilePath(QStringLiteral("/messages/00000042.orv"));
        buffer.PlaceItemOnCanvas(item, title, false);
        return item;
    }
    static std::vector<orvia::CPlayItem*> Items(const orvia::CSceneManager& manager)
    {
        std::vector<orvia::CPlayItem*> items;
        manager.GetPlayMapItems(items);
        return items;
    }

    // Made after the roles are stored: a manager reads them when it is made.
    std::unique_ptr<CFrameBufferMgr> m_owned;
    std::vector<orvia::CFrameBuffer*> m_buffers; // output-table entries 0, 1, 2
    orvia::test::stream::MarkerSections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(PairedOutputs, ABufferIsPairedWithThePreviewOutputOfItsChannel)
{
    orvia::CFrameBuffer* air0 = m_buffers[0];
    orvia::CFrameBuffer* preview0 = m_buffers[1];
    orvia::CFrameBuffer* air1 = m_buffers[2];
    EXPECT_EQ(m_owned->GetPairedOutput(*air0), preview0);
    EXPECT_EQ(m_owned->GetPairedOutput(*air1), nullptr) << "no preview output on channel 1";
    EXPECT_EQ(m_owned->GetPairedOutput(*preview0), nullptr) << "never the buffer itself";
    ASSERT_NE(m_owned->FindFrameBuffer(0), nullptr);
    EXPECT_EQ(m_owned->GetPairedOutput(*m_owned->FindFrameBuffer(0)), preview0) << "the canvas buffer's channel 0";
}

TEST_F(PairedOutputs, TheCanvasMessageIsCopiedToThePairedOutputAndTakenToAir)
{
    orvia::CFrameBuffer* air0 = m_buffers[0];
    orvia::CFrameBuffer* preview0 = m_buffers[1];
    orvia::CPlayItem* source = PutMessage(*air0, QStringLiteral("Lower third"));
    ASSERT_EQ(air0->GetCanvasSceneManager()->GetCurrentItem(), source);

    ASSERT_TRUE(air0->TransferSceneToOutput());
    EXPECT_FALSE(m_owned->IsTransferring());
    // The source stays on its own canvas, untouched.
    EXPECT_EQ(air0->GetCanvasSceneManager()->GetCurrentItem(), source);
    EXPECT_TRUE(Items(*air0->GetOutputSceneManager()).empty());
    // The copy goes on the paired output's air (its play thread takes it in),
    // with the source's title, path and settings.
    orvia::CSceneManager& output = *preview0->GetOutputSceneManager();
    for (int i = 0; i < 500 && Items(output).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::vector<orvia::CPlayItem*> onAir = Items(output);
    preview0->SetCancelRequested(true);
    EXPECT_TRUE(output.FinishPlay(5000));
    preview0->SetCancelRequested(false);
    ASSERT_EQ(onAir.size(), 1u);
    orvia::CPlayItem* copy = onAir.front();
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->GetTitle(), QStringLiteral("Lower third"));
    EXPECT_EQ(copy->GetFilePath(), QStringLiteral("/messages/00000042.orv"));
    ASSERT_NE(copy->GetScene(), nullptr);
    EXPECT_NE(copy->GetScene(), source->GetScene());
    EXPECT_TRUE(copy->GetScene()->GetSelectiveLighting());
}

// Makes map-backed property managers for the play items, as the plug-in
// host's factory does.
class MapPropertyFactory : public orvia::IPropertyManagerFactory
{
public:
    std::unique_ptr<orvia::IPropertyManager> CreatePropertyManager() override
    {
        ++made;
        return std::make_unique<orvia::test::MapProperties>();
    }
    int made = 0;
};

TEST_F(PairedOutputs, TheCopyOnThePairedOutputKeepsItsObjectsPropertiesInAManagerOfItsOwn)
{
    MapPropertyFactory factory;
    orvia::ScopedService<orvia::IPropertyManagerFactory> installed(&factory);
    orvia::CFrameBuffer* air0 = m_buffers[0];
    orvia::CFrameBuffer* preview0 = m_buffers[1];
    orvia::CPlayItem* source = PutMessage(*air0, QStringLiteral("Lower third"));
    ASSERT_EQ(factory.made, 1) << "the item's own manager";
    CSceneGraph* scene = source->GetScene();
    ASSERT_NE(scene->GetPropertyManager(), nullptr);
    std::unique_ptr<CPrimitive> group = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Group);
    ASSERT_NE(group, nullptr);
    auto* node = new CNode(group.release(), scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, false), 0);
    const QString ns = QStringLiteral("Acme::Data");
    ASSERT_TRUE(node->GetPrimitive()->SetPropertyValue(ns, QStringLiteral("speed"), orvia::Variant::FromI4(7), -1));

    ASSERT_TRUE(air0->TransferSceneToOutput());
    orvia::CSceneManager& output = *preview0->GetOutputSceneManager();
    for (int i = 0; i < 500 && Items(output).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::vector<orvia::CPlayItem*> onAir = Items(output);
    preview0->SetCancelRequested(true);
    EXPECT_TRUE(output.FinishPlay(5000));
    preview0->SetCancelRequested(false);
    ASSERT_EQ(onAir.size(), 1u);
    CSceneGraph* copy = onAir.front()->GetScene();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetPropertyManager(), nullptr);
    EXPECT_NE(copy->GetPropertyManager(), scene->GetPropertyManager());
    EXPECT_GE(factory.made, 2);
    CPrimitive* copied = nullptr;
    for (CNode* n = copy->GetNextNode(nullptr); n; n = copy->GetNextNode(n)) {
        if (n->GetPrimitive() && n->GetPrimitive()->GetTypeId() == orvia::ptype::Group)
            copied = n->GetPrimitive();
    }
    ASSERT_NE(copied, nullptr);
    orvia::Variant speed;
    ASSERT_TRUE(copied->GetPropertyValue(ns, QStringLiteral("speed"), &speed, -1));
    // The map's container record keeps values as text.
    EXPECT_EQ(speed.String(), QStringLiteral("7"));
}

TEST_F(PairedOutputs, WithoutAPairedOutputOrAMessageNothingMoves)
{
    orvia::CFrameBuffer* air1 = m_buffers[2];
    orvia::CFrameBuffer* preview0 = m_buffers[1];
    orvia::CPlayItem* source = PutMessage(*air1, QStringLiteral("Crawl"));
    EXPECT_FALSE(air1->TransferSceneToOutput()) << "channel 1 has no preview output";
    EXPECT_EQ(air1->GetCanvasSceneManager()->GetCurrentItem(), source);
    EXPECT_TRUE(Items(*air1->GetOutputSceneManager()).empty());
    EXPECT_TRUE(Items(*preview0->GetOutputSceneManager()).empty());

    orvia::CFrameBuffer lone(nullptr);
    PutMessage(lone, QStringLiteral("Alone"));
    EXPECT_FALSE(lone.TransferSceneToOutput()) << "a buffer without a manager";
}

TEST_F(PairedOutputs, AMessageThatCannotBeCopiedIsNotTakenToAir)
{
    orvia::CFrameBuffer* air0 = m_buffers[0];
    orvia::CFrameBuffer* preview0 = m_buffers[1];
    PutMessage(*air0, QStringLiteral("Lower third"));
    orvia::CPlayItem* shown = PutMessage(*preview0, QStringLiteral("Shown"));
    // Without the document's stream sections the message stream fails.
    orvia::ScopedService<orvia::ISceneStreamSections> none(nullptr);
    EXPECT_FALSE(air0->TransferSceneToOutput());
    EXPECT_FALSE(m_owned->IsTransferring());
    EXPECT_EQ(preview0->GetCanvasSceneManager()->GetCurrentItem(), shown) << "the paired output keeps its message";
    EXPECT_TRUE(Items(*preview0->GetOutputSceneManager()).empty());
}

TEST_F(FrameBufferManager, APreviewOnThePairedOutputSaysWhyItFailed)
{
    StoreRole(1, "AIR", 0);
    StoreRole(2, "PREVIEW", 0);
    CFrameBufferMgr manager;
    manager.AttachCanvasFrameBuffer(0, nullptr, 0);
    const int32_t airIndex = 0;
    orvia::CFrameBuffer* air = manager.AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &airIndex);
    ASSERT_NE(air, nullptr);
    EXPECT_FALSE(manager.CanPreviewMessage(*air)) << "two buffers: no preview";
    EXPECT_FALSE(air->HasErrorMessage());

    // The preview output is a virtual output of 1920 x 1080.
    const int32_t previewIndex = 1;
    orvia::CFrameBuffer* preview =
        manager.AttachFrameBuffer(CFrameBufferMgr::kKindVirtual, 0, nullptr, 0, &previewIndex);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(manager.GetPairedOutput(*air), preview);
    struct Case
    {
        int32_t width;
        int32_t height;
        const char* error;
    };
    const Case cases[] = {
        {720, 486, "Cannot preview message: Resolution mismatch"},
        // The simulated output renders no still of its frame.
        {1920, 1080, "Cannot preview message: Transfer error"},
    };
    for (const Case& c : cases) {
        air->SetErrorMessage(QString());
        air->SetPictureSize(c.width, c.height);
        EXPECT_FALSE(manager.CanPreviewMessage(*air)) << c.error;
        EXPECT_EQ(air->GetErrorMessage(), QString::fromLatin1(c.error));
    }
    // The canvas buffer's own channel pairs it with the same preview; the
    // preview output is never paired with itself.
    EXPECT_FALSE(manager.CanPreviewMessage(*preview));
    EXPECT_FALSE(preview->HasErrorMessage());
}

} // namespace
