// A movie decoded in the media service, as the program reaches it: the
// service started beside the program, frames and sound through its shared
// memory equal to what the in-process decoder gives, paths of any length,
// failures that leave the outputs alone, and a service that dies or cannot
// start answering at once.

#include "media/decoders/AvLocalPipeClient.h"

#include "support/media/MovieClips.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using orvia::CAvLocalPipeClient;
using orvia::CFfInProc;
using orvia::test::MovieClip;
using orvia::test::MovieClipPath;

std::string ServiceProgram()
{
    return orvia::test::buildDir() + "/bin/orvia-avsvc";
}

class PipeClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_client.SetServicePath(ServiceProgram());
        ASSERT_EQ(m_client.Initialize(), orvia::S_OK);
        ASSERT_GT(m_client.GetServiceProcess(), 0);
    }
    void TearDown() override { EXPECT_EQ(m_client.Shutdown(), orvia::S_OK); }

    CAvLocalPipeClient m_client;
};

std::vector<uint8_t> LocalFrame(const std::string& path, int32_t frame)
{
    CFfInProc decoder;
    EXPECT_EQ(decoder.Open(path.c_str()), orvia::S_OK);
    void* pixels = nullptr;
    EXPECT_EQ(decoder.Fetch(frame, &pixels), orvia::S_OK);
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    return pixels ? std::vector<uint8_t>(bytes, bytes + decoder.GetFrameSize()) : std::vector<uint8_t>{};
}

TEST_F(PipeClientTest, FramesAndShapeComeFromTheServiceAsTheyDecodeHere)
{
    const std::string clip = MovieClipPath(MovieClip::QtrleArgbWithStereo48k);
    ASSERT_EQ(m_client.Open(clip.c_str()), orvia::S_OK);
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t count = 0;
    uint32_t tag = 0;
    float rate = 0;
    ASSERT_EQ(m_client.GetWidth(&width), orvia::S_OK);
    ASSERT_EQ(m_client.GetHeight(&height), orvia::S_OK);
    ASSERT_EQ(m_client.GetBitDepth(&depth), orvia::S_OK);
    ASSERT_EQ(m_client.GetFrameCount(&count), orvia::S_OK);
    ASSERT_EQ(m_client.GetFrameRate(&rate), orvia::S_OK);
    ASSERT_EQ(m_client.GetCodecTag(&tag), orvia::S_OK);
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 48u);
    EXPECT_EQ(depth, 32u);
    EXPECT_EQ(count, 300u);
    EXPECT_EQ(rate, 30000.0f / 1001.0f) << "the float's bits travel unchanged";
    EXPECT_EQ(tag, 0x20656c72u) << "\"rle \"";

    ASSERT_EQ(m_client.Prefetch(4), orvia::S_OK);
    ASSERT_EQ(m_client.Start(), orvia::S_OK);
    EXPECT_EQ(m_client.Wait(10000), orvia::S_OK);
    void* pixels = nullptr;
    ASSERT_EQ(m_client.Fetch(5, &pixels), orvia::S_OK);
    const std::vector<uint8_t> local = LocalFrame(clip, 5);
    EXPECT_EQ(std::memcmp(pixels, local.data(), local.size()), 0);
    EXPECT_EQ(m_client.Release(), orvia::S_OK);
    EXPECT_EQ(m_client.Fetch(5, nullptr), orvia::E_INVALIDARG);
    EXPECT_EQ(m_client.Stop(), orvia::S_OK);
    EXPECT_EQ(m_client.SeekFrame(20), orvia::S_OK);
    EXPECT_EQ(m_client.Uninitialize(), orvia::E_NOTIMPL);
    EXPECT_EQ(m_client.Close(), orvia::S_OK);
}

struct SoundCase
{
    MovieClip clip;
    const char* chunks;
};

TEST_F(PipeClientTest, SoundArrivesWholeInOneChunkOrInSeveral)
{
    for (const SoundCase& c : {SoundCase{MovieClip::AudioOnlyMono44k, "one"},
                               SoundCase{MovieClip::QtrleArgbWithStereo48k, "several"}}) {
        SCOPED_TRACE(c.chunks);
        const std::string clip = MovieClipPath(c.clip);
        ASSERT_EQ(m_client.Open(clip.c_str()), orvia::S_OK);
        orvia::CAudioBlock remote;
        ASSERT_EQ(m_client.ExtractAudio(remote), orvia::S_OK);
        CFfInProc decoder;
        ASSERT_EQ(decoder.Open(clip.c_str()), orvia::S_OK);
        orvia::CAudioBlock local;
        ASSERT_EQ(decoder.ExtractAudio(local), orvia::S_OK);
        EXPECT_EQ(remote.GetBytes(), local.GetBytes());
        // Asked again, the sound comes again from its start.
        orvia::CAudioBlock again;
        ASSERT_EQ(m_client.ExtractAudio(again), orvia::S_OK);
        EXPECT_EQ(again.GetBytes(), local.GetBytes());
    }
}

TEST_F(PipeClientTest, FailuresLeaveTheOutputsAlone)
{
    ASSERT_EQ(m_client.Open(MovieClipPath(MovieClip::AudioOnlyMono44k).c_str()), orvia::S_OK);
    uint32_t width = 77;
    EXPECT_EQ(m_client.GetWidth(&width), orvia::E_POINTER);
    EXPECT_EQ(width, 77u);
    float rate = 1.5f;
    EXPECT_EQ(m_client.GetFrameRate(&rate), orvia::E_POINTER);
    EXPECT_EQ(rate, 1.5f);
    void* pixels = &width;
    EXPECT_EQ(m_client.Fetch(0, &pixels), orvia::E_POINTER);
    EXPECT_EQ(pixels, &width);

    // A file that is not a movie fails, and the service serves the next one.
    EXPECT_EQ(m_client.Open(MovieClipPath(MovieClip::NotMedia).c_str()), orvia::E_FAIL);
    EXPECT_EQ(m_client.Open(MovieClipPath(MovieClip::TruncatedMovie).c_str()), orvia::E_FAIL);
    ASSERT_EQ(m_client.Open(MovieClipPath(MovieClip::PngRgba).c_str()), orvia::S_OK);
    EXPECT_EQ(m_client.Fetch(1, &pixels), orvia::S_OK);
}

TEST_F(PipeClientTest, PathsOfAnyLengthOpenUncut)
{
    orvia::test::TempDir folder;
    const std::string clip = MovieClipPath(MovieClip::PngRgba);
    // 259 bytes fill the Open request's field with its NUL; 260 and more go
    // in the request of any length.
    for (size_t length : {259u, 260u, 700u}) {
        SCOPED_TRACE(length);
        std::string path = folder.path();
        while (path.size() + 1 + 200 < length) {
            path += "/" + std::string(199, 'd');
            std::filesystem::create_directories(path);
        }
        path += "/" + std::string(length - path.size() - 1, 'm');
        ASSERT_EQ(path.size(), length);
        std::filesystem::create_symlink(clip, path);
        ASSERT_EQ(m_client.Open(path.c_str()), orvia::S_OK);
        uint32_t count = 0;
        ASSERT_EQ(m_client.GetFrameCount(&count), orvia::S_OK);
        EXPECT_EQ(count, 30u);
    }
}

TEST(PipeClientService, AKilledServiceAnswersBrokenPipeNeverAHang)
{
    CAvLocalPipeClient client;
    client.SetServicePath(ServiceProgram());
    ASSERT_EQ(client.Initialize(), orvia::S_OK);
    ASSERT_EQ(client.Open(MovieClipPath(MovieClip::PngRgba).c_str()), orvia::S_OK);
    ASSERT_EQ(kill(client.GetServiceProcess(), SIGKILL), 0);
    void* pixels = nullptr;
    EXPECT_EQ(client.Fetch(0, &pixels), orvia::E_BROKENPIPE);
    EXPECT_EQ(pixels, nullptr);
    uint32_t width = 0;
    EXPECT_EQ(client.GetWidth(&width), orvia::E_BROKENPIPE);
    client.Shutdown();
    EXPECT_EQ(client.GetServiceProcess(), -1);
}

TEST(PipeClientService, AServiceThatCannotStartFailsAtOnce)
{
    const std::string paths[] = {"/nonexistent/orvia-avsvc", "bin/orvia-avsvc", ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CAvLocalPipeClient client;
        client.SetServicePath(path);
        EXPECT_LT(client.Initialize(), 0);
        EXPECT_EQ(client.GetServiceProcess(), -1);
        uint32_t width = 0;
        EXPECT_EQ(client.GetWidth(&width), orvia::E_BROKENPIPE) << "no service, no pipe";
    }
}

} // namespace
