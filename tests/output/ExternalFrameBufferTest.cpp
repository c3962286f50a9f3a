// The frame buffer of a device-library output on the simulated device
// library: opening, the standard and its rollback, options, audio, the
// pre-roll limits and the pipeline's set-up, the version gates as the
// buffer answers them, the alternate buffers, the device's live inputs as
// texture sources, and the texture sources' own steps.

#include "output/TextureSourceList.h"
#include "output/external/ExternalLibrarySet.h"
#include "output/external/FrameBufferExternalCaller.h"
#include "output/external/StreamingVideoTextureSource.h"
#include "output/external/framebuffer/FrameBufferExternal.h"
#include "media/ipc/FrameBufferSharedMemory.h"

#include "ExternalTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace orvia {
namespace {

using test::CountOccurrences;

class ExternalFrameBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::chmod(m_runtime.path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
        m_plugins = m_program.path() + "/Plugins";
        std::filesystem::create_directories(m_plugins);
        ::chmod(m_plugins.c_str(), 0755);
    }

    // The simulated library set up by `config`, its first output opened in a buffer.
    void OpenWith(const std::string& config, const std::string& variant = "sim_device")
    {
        m_library = m_plugins + "/sim.so";
        std::filesystem::copy_file(test::SimDevicePath(variant), m_library,
                                   std::filesystem::copy_options::overwrite_existing);
        ::chmod(m_library.c_str(), 0755);
        std::ofstream(m_plugins + "/sim.sim") << "outputs=2\nflags=1,1\n" << config;
        m_set = std::make_unique<CExternalLibrarySet>(m_plugins);
        ASSERT_EQ(m_set->GetExternalOutputCount(), 2);
        m_buffer = std::make_unique<CFrameBufferExternal>(nullptr, *m_set, CFrameBufferExternal::kDefaultStandard,
                                                          false);
        m_opened = m_buffer->Open(CFrameBufferExternal::kOpenMode, 0, 0);
    }
    std::string Calls() const { return test::SimDeviceCalls(m_library); }
    void ClearCalls() const { test::ClearSimDeviceCalls(m_library); }
    void TearDown() override
    {
        m_buffer.reset();
        m_set.reset();
    }

    test::TempDir m_runtime;
    test::TempDir m_program;
    std::string m_plugins;
    std::string m_library;
    std::unique_ptr<CExternalLibrarySet> m_set;
    std::unique_ptr<CFrameBufferExternal> m_buffer;
    bool m_opened = false;
};

TEST_F(ExternalFrameBufferTest, OpeningTakesTheDevicesStandardAndTellsItTheBuffersNumber)
{
    OpenWith("standard=0x522\n");
    ASSERT_TRUE(m_opened);
    const std::string calls = Calls();
    EXPECT_LT(calls.find("Device0 Open 0"), calls.find("Device0 SetFrameBufferNumber"));
    EXPECT_NE(calls.find("Device0 SetStandard 0x522"), std::string::npos) << calls;
    uint32_t word = 0;
    ASSERT_TRUE(m_buffer->GetStandard(&word));
    EXPECT_EQ(word, 0x522u);
    EXPECT_NEAR(m_buffer->GetFrameRate(), 30000.0 / 1001, 1e-9);
    EXPECT_EQ(m_buffer->GetOutputKind(), 256);
    EXPECT_EQ(m_buffer->GetBoardType(), QStringLiteral("Simulated Device"));
    QString text;
    ASSERT_TRUE(m_buffer->GetVersion(&text));
    EXPECT_EQ(text, QStringLiteral("Simulated Device 1.0"));
    ASSERT_TRUE(m_buffer->GetSerialNumber(&text));
    EXPECT_EQ(text, QStringLiteral("SIM-0"));
    int32_t code = 0;
    EXPECT_TRUE(m_buffer->GetBoardModel(&code));
    EXPECT_EQ(code, 4242);
    ClearCalls();
    m_buffer->SetNumber(5);
    EXPECT_NE(Calls().find("Device0 SetFrameBufferNumber 5"), std::string::npos);
}

TEST_F(ExternalFrameBufferTest, AFailedOpenStillNumbersTheDeviceAndKeepsItUntilClose)
{
    test::LogCapture log;
    OpenWith("openfails=1\n");
    EXPECT_FALSE(m_opened);
    const std::string calls = Calls();
    EXPECT_LT(calls.find("Device0 Open 0"), calls.find("Device0 SetFrameBufferNumber"));
    EXPECT_EQ(log.Count("Attach", "External BoardNum0 Failed to Open. hr = 80004005"), 1u);
    EXPECT_NE(m_set->GetExternalDevice(0), nullptr);
    m_buffer->Close();
    EXPECT_EQ(m_set->GetExternalDevice(0), nullptr) << "released by Close";
    EXPECT_FALSE(m_buffer->Open(0, 1, 0)) << "mode 0 opens nothing";
    EXPECT_EQ(m_set->GetExternalDevice(1), nullptr);
}

TEST_F(ExternalFrameBufferTest, StandardCodesAndTheRollbackOfARefusedStandard)
{
    OpenWith("standard=0x522\nunsupported=1829\n");
    ASSERT_TRUE(m_opened);
    const struct
    {
        int32_t number;
        int32_t code;
    } codes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 1828}, {5, 1829}, {6, -1}, {7, 7}, {8, 8}, {9, -1}};
    for (const auto& c : codes)
        EXPECT_EQ(CFrameBufferExternal::DeviceStandardCode(c.number), c.code) << c.number;
    ClearCalls();
    EXPECT_TRUE(m_buffer->IsStandardSupported(4));
    EXPECT_FALSE(m_buffer->IsStandardSupported(6));
    EXPECT_EQ(Calls(), "Device0 IsVideoResSupported 1828\n") << "the user resolution is not asked";
    // The device takes 4K; the buffer cannot (code 1829 refused): both go back.
    ClearCalls();
    EXPECT_TRUE(m_buffer->SetStandard(0x525));
    const std::string calls = Calls();
    EXPECT_LT(calls.find("SetStandard 0x525"), calls.find("SetStandard 0x522")) << calls;
    uint32_t word = 0;
    m_buffer->GetStandard(&word);
    EXPECT_EQ(word, 0x522u);
    EXPECT_EQ(m_buffer->GetWidth(), 1920);
}

TEST_F(ExternalFrameBufferTest, OptionsSwitchTheDeviceAndReportAMissingDevice)
{
    {
        test::LogCapture log;
        CExternalLibrarySet none(m_program.path() + "/Missing");
        CFrameBufferExternal alone(nullptr, none, CFrameBufferExternal::kDefaultStandard, false);
        EXPECT_FALSE(alone.SetOption(17, 5));
        EXPECT_TRUE(alone.SetOption(2, 0)) << "a switch without a device still counts as done";
        EXPECT_FALSE(alone.SetOption(99, 0));
        EXPECT_EQ(log.Count("External", "Could not set vertical delay on External board"), 1u);
        EXPECT_FALSE(alone.ShowPicture(nullptr));
    }
    OpenWith("");
    ASSERT_TRUE(m_opened);
    ClearCalls();
    EXPECT_TRUE(m_buffer->SetOption(17, 3));
    EXPECT_TRUE(m_buffer->SetOption(3, 0));
    EXPECT_TRUE(m_buffer->SetOption(19, 0));
    EXPECT_TRUE(m_buffer->SetOption(25, 0));
    EXPECT_EQ(Calls(), "Device0 SetVerticalDelay 3\nDevice0 EnableKeyer 1\nDevice0 SetOutputFlag2 1\n");
}

TEST_F(ExternalFrameBufferTest, AudioIsAt48kHzOrNone)
{
    const struct
    {
        int rate;
        int32_t expected;
    } rates[] = {{48000, 48000}, {48060, 48000}, {44100, 0}};
    for (const auto& r : rates) {
        SCOPED_TRACE(r.rate);
        OpenWith("audiochannels=6\naudiorate=" + std::to_string(r.rate) + "\n");
        ASSERT_TRUE(m_opened);
        EXPECT_EQ(m_buffer->GetAudioSampleRate(), r.expected);
        EXPECT_EQ(m_buffer->GetAudioChannels(), 6);
        TearDown();
        std::filesystem::remove(m_library);
    }
}

TEST_F(ExternalFrameBufferTest, PrerollKeepsToTheDevicesLimitsAndSetsUpThePixelPath)
{
    const struct
    {
        const char* limits;
        int32_t stored;
    } cases[] = {{"minpreroll=2\nmaxpreroll=4\n", 2}, {"minpreroll=4\nmaxpreroll=2\n", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limits);
        OpenWith(c.limits);
        ASSERT_TRUE(m_opened);
        EXPECT_TRUE(m_buffer->SetPreroll(0));
        EXPECT_EQ(m_buffer->GetPreroll(), std::max(2, m_buffer->GetMinBufferDepth()));
        EXPECT_NE(Calls().find("Device0 SetPreroll " + std::to_string(c.stored)), std::string::npos);
        // Feature 11 answered S_FALSE: frames go through pixel buffers in shared frames.
        ASSERT_NE(m_buffer->GetSharedMemory(), nullptr);
        EXPECT_TRUE(m_buffer->GetSharedMemory()->IsValid());
        EXPECT_EQ(m_buffer->GetAudioSampleCount(4, 5), 8008u) << "29.97 at 48 kHz";
        TearDown();
        std::filesystem::remove(m_library);
    }
}

TEST_F(ExternalFrameBufferTest, OldDevicesAnswerWhatTheirVersionHas)
{
    struct VersionCase
    {
        int version;
        bool videoInput;
        bool getBuffer;
        bool setBuffer;
    };
    const VersionCase cases[] = {{7, false, false, false}, {11, true, true, false}, {14, true, true, true}};
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        OpenWith("version=" + std::to_string(c.version) + "\n",
                 c.version >= 14 ? "sim_device" : "sim_device_nostreams");
        ASSERT_TRUE(m_opened);
        EXPECT_EQ(m_buffer->HasVideoInput(), c.videoInput);
        EXPECT_EQ(m_buffer->GetBufferName() == QStringLiteral("Buffer 1"), c.getBuffer);
        test::LogCapture log;
        EXPECT_EQ(m_buffer->SetActiveOutputBuffer(2), c.setBuffer);
        if (c.setBuffer) {
            EXPECT_EQ(m_buffer->GetActiveOutputBuffer(), 2);
            EXPECT_EQ(m_buffer->GetBufferName(), QStringLiteral("Buffer 3"));
            EXPECT_FALSE(m_buffer->SetActiveOutputBuffer(9)) << "a buffer the device has not";
            EXPECT_EQ(log.Count("External", "Change failed"), 0u) << "a refused index is not logged";
        }
        if (c.version < 8) {
            EXPECT_EQ(m_buffer->GetAudioSampleRate(), 0);
        }
        TearDown();
        std::filesystem::remove(m_library);
    }
}

TEST_F(ExternalFrameBufferTest, SystemEventsGoToTheDeviceAndWrongTypesAreRefused)
{
    test::LogCapture log;
    OpenWith("wrongtag=1\n");
    ASSERT_TRUE(m_opened);
    ClearCalls();
    m_buffer->SignalEvent(7);
    EXPECT_NE(Calls().find("SetProperty OrviaEvent 7"), std::string::npos);
    EXPECT_EQ(m_buffer->GetAudioChannels(), 0) << "a text where a count was asked";
    EXPECT_FALSE(m_buffer->HasVideoInput());
    EXPECT_GE(log.Count("External", "answered type 8 where type 3 was asked"), 1u);
}

TEST_F(ExternalFrameBufferTest, ATakeAfterTheDeviceChangedBufferStopsThePlayFirst)
{
    test::LogCapture log;
    OpenWith("bufferchanged=1\n");
    ASSERT_TRUE(m_opened);
    ClearCalls();
    m_buffer->Take(false, nullptr, nullptr);
    EXPECT_EQ(Calls().find("GetProperty BufferChanged"), std::string::npos) << "asked only while the output plays";
    m_buffer->SetRunning(true);
    EXPECT_TRUE(m_buffer->IsBufferChanged());
    m_buffer->Take(false, nullptr, nullptr);
    m_buffer->SetRunning(false);
    EXPECT_NE(Calls().find("GetProperty BufferChanged"), std::string::npos);
    EXPECT_EQ(log.Count("External", "the device changed buffer; the play stops before the take"), 1u);
}

// ---- the device's live inputs ----

TEST_F(ExternalFrameBufferTest, TheDevicesStreamsBecomeTextureSourcesWhileItIsOpen)
{
    OpenWith("devicestreams=2\nnames=0\n");
    ASSERT_TRUE(m_opened);
    CTextureSourceList& sources = m_buffer->GetTextureSources();
    ASSERT_EQ(sources.GetCount(), 2u);
    EXPECT_NE(sources.FindByName(QStringLiteral("Capture Stream 2")), nullptr) << "no name of its own";
    EXPECT_EQ(sources.GetValidDefaultNames(),
              (QStringList{QStringLiteral("Capture Stream 1"), QStringLiteral("Capture Stream 2")}));
    EXPECT_EQ(CountOccurrences(Calls(), "Stream Attach"), 2u);
    m_buffer->Close();
    EXPECT_EQ(sources.GetCount(), 0u);
    EXPECT_EQ(CountOccurrences(Calls(), "Stream Detach"), 2u);
}

TEST_F(ExternalFrameBufferTest, NamedStreamsKeepTheirDefaultNamesForLookups)
{
    OpenWith("devicestreams=1\nnames=1\n");
    ASSERT_TRUE(m_opened);
    CTextureSourceList& sources = m_buffer->GetTextureSources();
    IStreamingTextureSource* byName = sources.FindByName(QStringLiteral("Input 1.1"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(sources.FindByDefaultName(QStringLiteral("Capture Stream 1")), byName);
    EXPECT_EQ(sources.FindByName(QStringLiteral("Capture Stream 1")), nullptr);
    // A scene naming the default name is shown the stream.
    sources.BeginUseAll();
    sources.LockAll();
    StreamingTexture texture;
    EXPECT_TRUE(m_buffer->GetStreamingTexture(QStringLiteral("Capture Stream 1"), &texture));
    EXPECT_EQ(texture.textureId, 101u) << "the frame held for this render";
    sources.UnlockAll();
    sources.EndUseAll();
}

TEST_F(ExternalFrameBufferTest, ASourceHoldsOneFrameAndOtherThreadsGetTheDefault)
{
    OpenWith("devicestreams=1\n");
    ASSERT_TRUE(m_opened);
    auto* source = dynamic_cast<CStreamingVideoTextureSource*>(
        m_buffer->GetTextureSources().FindByDefaultName(QStringLiteral("Capture Stream 1")));
    ASSERT_NE(source, nullptr);
    uint32_t handle = 99;
    EXPECT_EQ(source->BeginUse(&handle), 0);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(source->LockFrame(), 0);
    EXPECT_EQ(source->LockFrame(), ORVIA_DEV_E_POINTER) << "one frame at a time";
    EXPECT_EQ(source->CheckFrame(), ORVIA_DEV_E_POINTER) << "not while one is held";
    EXPECT_EQ(CountOccurrences(Calls(), "Stream LockFrame"), 1u);
    EXPECT_EQ(source->GetFrameInfo(CStreamingVideoTextureSource::kHeldFrame).frame, 101u);
    uint32_t elsewhere = 0;
    std::thread other([&] { elsewhere = source->GetFrameInfo(CStreamingVideoTextureSource::kHeldFrame).frame; });
    other.join();
    EXPECT_EQ(elsewhere, 7u) << "a thread that never began using it gets the default frame";
    EXPECT_EQ(source->UnlockFrame(), 0);
    EXPECT_EQ(source->UnlockFrame(), ORVIA_DEV_E_POINTER);
    EXPECT_EQ(source->EndUse(), 0);
    EXPECT_EQ(source->GetFrameInfo(CStreamingVideoTextureSource::kHeldFrame).frame, 7u);
}

TEST(ExternalTextureSourceListTest, SourcesWithoutStreamsAndTheListsOwnRules)
{
    CStreamingVideoTextureSource lone(QStringLiteral("Lone"), QStringLiteral("Capture Stream 9"), nullptr);
    EXPECT_EQ(lone.LockFrame(), ORVIA_DEV_E_POINTER);
    EXPECT_EQ(lone.BeginUse(nullptr), ORVIA_DEV_E_POINTER) << "the thread is still registered";
    EXPECT_EQ(lone.EndUse(), ORVIA_DEV_E_POINTER);
    CTextureSourceList list;
    EXPECT_FALSE(list.Remove(&lone)) << "nothing to remove from an empty list";
    EXPECT_TRUE(list.Add(&lone));
    EXPECT_FALSE(list.Add(&lone)) << "listed once";
    EXPECT_EQ(list.GetCount(), 1u);
    const auto start = std::chrono::steady_clock::now();
    list.BeginUseAll();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "no handles: no wait";
    EXPECT_EQ(list.FindByDefaultName(QStringLiteral("Capture Stream 9")), &lone);
    EXPECT_TRUE(list.Remove(&lone));
}

} // namespace
} // namespace orvia
