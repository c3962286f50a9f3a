// The road of a stored message to air, end to end without a display: the
// repository's sample messages are read by number into FB1 (a virtual
// output), the read's transfer starts the output's play loop, and the frames
// the output shows are written as PNG stills and compared, loosely, with the
// reference frames under tests/data/mainframe/. Set ORVIA_UPDATE_REFERENCES=1
// to write the references anew.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "gl/DualGL.h"
#include "mainframe/ReadRequest.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/2DCharPrimitive.h"
#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/ImageRegistration.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/PngFile.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/control/PausePrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace orvia::test {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 486;
constexpr int kTolerance = 24;

// FB0 a frame buffer that shows nothing, FB1 the virtual output (its shared
// frames under a number of this process's own, so that parallel runs never
// share them).
class VirtualStation : public IFrameBufferManager
{
public:
    VirtualStation()
    {
        buffers.push_back(std::make_unique<CFrameBuffer>(this));
        auto output = std::make_unique<CFrameBufferVirtual>(this, 0);
        output->SetNumber(static_cast<int32_t>(getpid() % 1000000) + 100);
        virtualOutput = output.get();
        buffers.push_back(std::move(output));
    }
    ~VirtualStation() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    ISceneOutput* GetFrameBuffer(int32_t number) const override
    {
        return number >= 0 && number < GetCount() ? buffers[static_cast<std::size_t>(number)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t number) const override
    {
        return number >= 0 && number < GetCount() ? buffers[static_cast<std::size_t>(number)]->GetScene() : nullptr;
    }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    void DeleteAll() override {}

    std::vector<std::unique_ptr<CFrameBuffer>> buffers;
    CFrameBufferVirtual* virtualOutput = nullptr;
};

// Counts the frames the output shows.
class FrameCounter : public IOutputFrameSink
{
public:
    bool WriteFrame(const OutputFrame& frame) override
    {
        last.store(frame.frame);
        shown.fetch_add(1);
        return true;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }

    std::atomic<int32_t> shown{0};
    std::atomic<int32_t> last{-1};
};

// The frames of one play by frame number (each kept as a 64-bit FNV-1a
// digest of its bytes: a long crawl's frames would not all fit in memory);
// or, given the frames of an earlier play, how many of this play's frames
// differ from them.
class PlayedFrames : public IOutputFrameSink
{
public:
    PlayedFrames() = default;
    explicit PlayedFrames(const std::map<int32_t, uint64_t>* reference) : m_reference(reference) {}
    bool WriteFrame(const OutputFrame& frame) override
    {
        const size_t bytes = static_cast<size_t>(frame.stride) * static_cast<size_t>(frame.height);
        const uint64_t digest = Digest(frame.pixels, bytes);
        std::lock_guard lock(m_lock);
        ++shown;
        if (!m_reference) {
            frames[frame.frame] = digest;
            return true;
        }
        const auto found = m_reference->find(frame.frame);
        if (found == m_reference->end()) {
            ++unmatched;
        } else if (found->second != digest) {
            differing.push_back(frame.frame);
        }
        return true;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }

    static uint64_t Digest(const uint8_t* bytes, size_t size)
    {
        uint64_t hash = 0xcbf29ce484222325ull;
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        return hash;
    }

    std::mutex m_lock; // guards what follows (written on the display thread)
    std::map<int32_t, uint64_t> frames;
    std::vector<int32_t> differing;
    int32_t shown = 0;
    int32_t unmatched = 0;

private:
    const std::map<int32_t, uint64_t>* m_reference = nullptr;
};

void RegisterMessageKinds()
{
    CDualGL::Register();
    CWindow2D::RegisterKinds();
    RegisterImagePrimitive();
    C2DCharPrimitive::RegisterType();
    RegisterClockFlipbookAndSpacingPrimitives();
    CLoopPrimitive::RegisterType();
    CPausePrimitive::RegisterType();
    RegisterCameraAndLightPrimitives();
}

std::string SamplesDir()
{
    return testDataDir() + "/../../samples";
}

class RoadToAirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "orvia_tests_mainframe";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        (void)app;
        UiThread::Initialize();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        RegisterMessageKinds();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);

        orvia::ServiceOrDefault<PathService>().CreateDataFolders();
        messageFolder = QString::fromStdString(orvia::ServiceOrDefault<PathService>().MessagesFolder());
        QDir(messageFolder).removeRecursively();
        QDir().mkpath(messageFolder);
        for (const auto& entry : std::filesystem::directory_iterator(SamplesDir() + "/messages"))
            std::filesystem::copy_file(entry.path(), messageFolder.toStdString() + "/" + entry.path().filename().string());

        auto manager = std::make_unique<VirtualStation>();
        station = manager.get();
        document = std::make_unique<CTimelineDoc>(std::move(manager));
        document->OnNewDocument();
        documentService = std::make_unique<ScopedService<CTimelineDoc>>(document.get());
        sceneDocumentService = std::make_unique<ScopedService<ISceneDocument>>(document.get());
        const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
        textView = std::make_unique<CFrameBufferTextView>(standard, kWidth, kHeight,
                                                          CViewAngle(0, 0, kWidth, kHeight), true);
        textView->SetDocumentView(false);
        host.AddOutput(*station->virtualOutput, *textView);
        frame = std::make_unique<CMainFrame>(store.get());
        station->virtualOutput->AddFrameSink(&counter);
        sinks.push_back(&counter);
    }

    void TearDown() override
    {
        if (station) {
            for (IOutputFrameSink* sink : sinks)
                station->virtualOutput->RemoveFrameSink(sink);
            station->StopAll();
            host.RemoveOutput(*station->virtualOutput);
        }
        frame.reset();
        sceneDocumentService.reset();
        documentService.reset();
        document.reset();
    }

    // Reads message `number` the way a remote read does (into FB1, then its
    // transfer to the output); the main frame's answer.
    intptr_t RemoteRead(int32_t number)
    {
        intptr_t read = 0;
        EXPECT_TRUE(SendMessage(frame->Receiver(), msg::UWM_REMOTE_READ, 0, 0,
                                std::make_unique<CReadRequest>(std::to_string(number), 1), 20000, &read));
        return read;
    }

    // Reads message `number` with `sink` on the output and waits until the
    // message has played to its end; the number of frames the play drew.
    int32_t PlayToTheEnd(int32_t number, PlayedFrames& sink)
    {
        CFrameBufferVirtual& output = *station->virtualOutput;
        output.AddFrameSink(&sink);
        sinks.push_back(&sink);
        const QString file = QStringLiteral("%1.orv").arg(number, 8, 10, QLatin1Char('0'));
        CSceneManager* onAir = output.GetOutputSceneManager();
        EXPECT_EQ(RemoteRead(number), 1);
        EXPECT_TRUE(WaitPumping(
            [&] { return onAir->GetActiveItem() && onAir->GetActiveItem()->GetFileName() == file; }, 20000, 10));
        EXPECT_TRUE(WaitPumping([&] { return !onAir->IsPlaying() && !output.IsRunning(); }, 60000, 10))
            << "message " << number << " plays to its end";
        output.RemoveFrameSink(&sink);
        sinks.pop_back();
        return onAir->GetLastPlayFrames();
    }

    // Waits until the output has shown `more` frames beyond those shown so far.
    bool WaitForFrames(int32_t more)
    {
        const int32_t target = counter.shown.load() + more;
        return WaitPumping([&] { return counter.shown.load() >= target; }, 20000, 10);
    }

    // Reads message `number` and waits for the first still the output shows
    // of it (not of the message it replaces on air).
    std::optional<Image> ReadAndShow(int32_t number)
    {
        const std::string prefix = "message" + std::to_string(number) + "_";
        // The still writer listens before the read: a still message renders
        // its one frame once, maybe before the wait below sees it active.
        // Nothing else is on air then, so the first frame it keeps is the
        // read's.
        CStillWriter stills(folder.file(prefix), 1, 1);
        station->virtualOutput->AddFrameSink(&stills);
        sinks.push_back(&stills);
        EXPECT_EQ(RemoteRead(number), 1);
        const QString file = QStringLiteral("%1.orv").arg(number, 8, 10, QLatin1Char('0'));
        CSceneManager* output = station->virtualOutput->GetOutputSceneManager();
        EXPECT_TRUE(WaitPumping(
            [&] { return output->GetActiveItem() && output->GetActiveItem()->GetFileName() == file; }, 20000, 10));
        std::optional<Image> shown;
        WaitPumping(
            [&] {
                for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                    if (entry.path().filename().string().rfind(prefix, 0) == 0 &&
                        (shown = ReadPng(entry.path().string())))
                        return true;
                return false;
            },
            20000, 20);
        station->virtualOutput->RemoveFrameSink(&stills);
        sinks.pop_back();
        return shown;
    }

    TempDir settingsDir;
    TempDir folder;
    std::unique_ptr<CRegistryStore> store = std::make_unique<CRegistryStore>(settingsDir.file("settings.reg"));
    VirtualStation* station = nullptr;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<ScopedService<CTimelineDoc>> documentService;
    std::unique_ptr<ScopedService<ISceneDocument>> sceneDocumentService;
    CDocumentStreamSections sections;
    ScopedService<ISceneStreamSections> sectionsService{&sections};
    COutputTextWindowHost host;
    ScopedService<ITextWindowHost> hostService{&host};
    std::unique_ptr<CFrameBufferTextView> textView;
    std::unique_ptr<CMainFrame> frame;
    std::vector<IOutputFrameSink*> sinks;
    FrameCounter counter;
    QString messageFolder;
};

struct SampleCase
{
    int32_t number;
    const char* reference; // null for a message that moves: which frame is shown first depends on timing
};

// A moving message's frame: its text covers part of the lower third of the
// picture and nothing above it.
void ExpectTextInTheLowerThirdOnly(const Image& shown)
{
    int lowerThird = 0;
    int above = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if ((shown.PixelRGBA(x, y) & 0xFFu) != 0)
                ++(y >= shown.height * 2 / 3 ? lowerThird : above);
    EXPECT_GT(lowerThird, 500);
    EXPECT_EQ(above, 0);
}

// Each sample read by number onto an output that shows nothing yet.
class RoadToAirSampleTest : public RoadToAirTest, public ::testing::WithParamInterface<SampleCase>
{
};

TEST_P(RoadToAirSampleTest, SampleMessageReadByNumberReachesTheVirtualOutputsFrames)
{
    const SampleCase& c = GetParam();
    const std::optional<Image> shown = ReadAndShow(c.number);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, kWidth);
    EXPECT_EQ(shown->height, kHeight);
    if (c.reference) {
        ExpectImageMatchesReference(*shown, c.reference, kTolerance);
    } else {
        ExpectTextInTheLowerThirdOnly(*shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, RoadToAirSampleTest,
                         ::testing::Values(SampleCase{1, "mainframe/sample1_lower_third"}, SampleCase{2, nullptr}));

// Each sample played to its end twice on the same output: every frame drawn
// whole, then with damage tracking (only what changed is drawn, read back and
// copied). The frames of the two plays are the same, byte for byte, and the
// second play draws nearly all its frames in a box smaller than the picture.
struct DamageSample
{
    int32_t number;
    bool moves; // its picture changes over the play (a crawl)
};

class RoadToAirDamageTest : public RoadToAirTest, public ::testing::WithParamInterface<DamageSample>
{
};

TEST_P(RoadToAirDamageTest, ASampleMessagePlayedWithDamageTrackingEqualsItsWholeFrames)
{
    const int32_t number = GetParam().number;
    CFrameBufferVirtual& output = *station->virtualOutput;
    // The display shows each frame as it comes (the plays are not paced).
    output.SetOutputState(output.GetOutputState() | CFrameBufferVirtual::kStateUnpaced);
    output.SetDamageTracking(false);
    PlayedFrames whole;
    const int32_t wholePlayed = PlayToTheEnd(number, whole);
    EXPECT_EQ(output.GetLimitedFrameCount(), 0);
    // A still message stays on air after its play: it leaves, so that the
    // second play starts from an empty output as the first did (else its
    // first frame would show the message twice, one over the other).
    output.GetOutputSceneManager()->EndOutput();
    output.SetDamageTracking(true);
    PlayedFrames limited(&whole.frames);
    const int32_t limitedPlayed = PlayToTheEnd(number, limited);
    EXPECT_EQ(limitedPlayed, wholePlayed);
    std::lock_guard wholeLock(whole.m_lock);
    std::lock_guard limitedLock(limited.m_lock);
    EXPECT_EQ(whole.shown, wholePlayed);
    EXPECT_EQ(limited.shown, limitedPlayed);
    EXPECT_EQ(limited.unmatched, 0);
    EXPECT_TRUE(limited.differing.empty()) << limited.differing.size() << " frames differ, the first "
                                           << limited.differing.front();
    if (!GetParam().moves) {
        // A still sample has finished its play once its one frame is on air;
        // that frame, drawn with damage tracking, is the whole one.
        EXPECT_EQ(wholePlayed, 1);
        return;
    }
    ASSERT_GT(wholePlayed, 1);
    EXPECT_GE(output.GetLimitedFrameCount(), limitedPlayed - 3);
    EXPECT_LT(output.GetReadRowCount(), static_cast<int64_t>(limitedPlayed) * kHeight / 4);
    int32_t changes = 0;
    for (auto it = whole.frames.begin(); std::next(it) != whole.frames.end(); ++it)
        changes += std::next(it)->second != it->second ? 1 : 0;
    EXPECT_GT(changes, wholePlayed / 2);
}

INSTANTIATE_TEST_SUITE_P(Samples, RoadToAirDamageTest,
                         ::testing::Values(DamageSample{1, false}, DamageSample{2, true}, DamageSample{3, false}));

// A message made on a new canvas keeps the canvas's camera; its text window,
// placed in front of the camera on its line of sight, is saved, read back by
// number into the output and drawn there, its bottom-left corner at the centre
// of the picture.
TEST_F(RoadToAirTest, AMessageWithACameraSavedAndReadBackDrawsItsText)
{
    constexpr int kWindowWidth = 320;
    constexpr int kWindowHeight = 60;
    CFrameBufferVirtual& fb1 = *station->virtualOutput;
    fb1.GetCanvasSceneManager()->DeleteItems(false, nullptr);
    ASSERT_TRUE(fb1.AddSceneToPlayMap(true, 0, true));
    CSceneGraph& scene = *fb1.GetScene();
    ASSERT_NE(scene.GetCamera(), nullptr);

    auto* window = new CWindow2D(CWindow2D::kText);
    window->SetSize(kWindowWidth, kWindowHeight);
    window->SetWindowRect({0, 0, kWindowWidth, kWindowHeight});
    window->LegacyWindow().Resize({0, 0, kWindowWidth, kWindowHeight});
    window->LegacyWindow().DLObject().AddWideText(QStringLiteral("Seen through the camera"));
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            window->CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
    auto* node = new CNode(window, &scene, true);
    node->SetName(QStringLiteral("Centre"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    for (const auto& [attribute, value] :
         {std::pair{attr::XPosition, 0.0}, std::pair{attr::YPosition, 0.0}, std::pair{attr::ZPosition, 0.5}})
        ASSERT_TRUE(node->SetKeyFrame(attribute, 0, value, 0, 0, nullptr, false));
    ASSERT_TRUE(document->SaveMessage(messageFolder + QStringLiteral("/00000005.orv")));

    const std::optional<Image> shown = ReadAndShow(5);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width, kWidth);
    ASSERT_EQ(shown->height, kHeight);
    // The window spans the picture's centre rightwards and upwards (rows count down).
    const int left = kWidth / 2;
    const int top = kHeight / 2 - kWindowHeight;
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < shown->height; ++y) {
        for (int x = 0; x < shown->width; ++x) {
            if ((shown->PixelRGBA(x, y) & 0xFFu) == 0)
                continue;
            const bool in = x >= left - 1 && x <= left + kWindowWidth && y >= top - 1 && y <= top + kWindowHeight + 1;
            ++(in ? inside : outside);
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

// A message that has played to its end stays on the output; the next read
// takes its place there and goes on air: it joins the output's play map and
// its frames are shown.
TEST_F(RoadToAirTest, AReadAfterTheMessageOnAirHasEndedGoesOnAir)
{
    ASSERT_TRUE(ReadAndShow(1));
    CSceneManager* output = station->virtualOutput->GetOutputSceneManager();
    ASSERT_TRUE(WaitPumping([&] { return !output->IsPlaying() && !station->virtualOutput->IsRunning(); }, 20000, 10))
        << "message 1 plays to its end";
    const std::optional<Image> shown = ReadAndShow(2);
    ASSERT_TRUE(shown);
    ASSERT_NE(output->GetActiveItem(), nullptr);
    EXPECT_EQ(output->GetActiveItem()->GetFileName(), QStringLiteral("00000002.orv"));
    ExpectTextInTheLowerThirdOnly(*shown);
}

// A read that fails answers 0 and the message on air keeps playing: its
// frames go on and the output's item is still the one read before.
TEST_F(RoadToAirTest, AFailedReadNeverTakesDownWhatIsOnAir)
{
    ASSERT_TRUE(ReadAndShow(2));
    ASSERT_TRUE(WaitForFrames(3));
    CSceneManager* output = station->virtualOutput->GetOutputSceneManager();
    ASSERT_NE(output->GetActiveItem(), nullptr);
    const QString onAir = output->GetActiveItem()->GetFileName();
    EXPECT_EQ(onAir, QStringLiteral("00000002.orv"));
    std::filesystem::copy_file(SamplesDir() + "/../README.md", messageFolder.toStdString() + "/00000007.orv");
    for (const int32_t number : {99, 7}) {
        SCOPED_TRACE(number);
        const int32_t before = counter.last.load();
        EXPECT_EQ(RemoteRead(number), 0);
        EXPECT_TRUE(WaitForFrames(3));
        EXPECT_GT(counter.last.load(), before);
        ASSERT_NE(output->GetActiveItem(), nullptr);
        EXPECT_EQ(output->GetActiveItem()->GetFileName(), onAir);
    }
}

} // namespace
} // namespace orvia::test
