// The service's reading of requests: each command must come at exactly its
// size, an Open path must end inside its field, and nothing is answered
// about a movie before one is open.

#include "media/service/MediaService.h"

#include "support/media/MovieClips.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/service/MediaServiceProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

using orvia::MediaServiceProtocol;

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words, size_t size = 0)
{
    std::vector<uint8_t> bytes(std::max(size, words.size() * 4), 0);
    size_t at = 0;
    for (uint32_t word : words) {
        MediaServiceProtocol::PutWord(bytes.data() + at, word);
        at += 4;
    }
    return bytes;
}

uint32_t ReplyResult(const std::vector<uint8_t>& reply)
{
    return reply.size() >= 4 ? MediaServiceProtocol::GetWord(reply.data()) : 0;
}

struct RequestCase
{
    const char* what;
    std::vector<uint8_t> request;
    uint32_t result;
    size_t replyBytes;
};

TEST(MediaServiceRequests, RequestsOfTheWrongShapeAreRefused)
{
    std::vector<uint8_t> openWithoutNul = Words({1}, 264);
    std::fill(openWithoutNul.begin() + 4, openWithoutNul.end(), 'a');
    std::vector<uint8_t> longPathWithNul = Words({20, 3}, 11);
    longPathWithNul[8] = 'a';
    longPathWithNul[9] = 0;
    longPathWithNul[10] = 'b';
    const uint32_t invalid = 0x80070057u;
    const uint32_t pointer = 0x80004003u;
    const RequestCase cases[] = {
        {"empty", {}, invalid, 4},
        {"unknown command", Words({99}), invalid, 4},
        {"width with a word too many", Words({10, 0}), invalid, 4},
        {"fetch of 8 bytes", Words({6, 1}), invalid, 4},
        {"open of 263 bytes", Words({1}, 263), invalid, 4},
        {"open without a path", Words({1}, 264), invalid, 4},
        {"open whose path fills its field", openWithoutNul, invalid, 4},
        {"long open shorter than it says", Words({20, 10}, 12), invalid, 4},
        {"long open of 0 bytes", Words({20, 0}), invalid, 4},
        {"long open with a NUL", longPathWithNul, invalid, 4},
        {"width without a movie", Words({10}), pointer, 4},
        {"fetch without a movie", Words({6, 0, 0}), pointer, 4},
        {"sound without a movie", Words({15}), pointer, 4},
    };
    orvia::CFfInProc decoder;
    orvia::CMediaService service(decoder, "media-service-test-" + std::to_string(getpid()));
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> reply;
        EXPECT_TRUE(service.Answer(c.request.data(), c.request.size(), reply));
        EXPECT_EQ(ReplyResult(reply), c.result);
        EXPECT_EQ(reply.size(), c.replyBytes);
    }
    std::vector<uint8_t> reply;
    const std::vector<uint8_t> shutdown = Words({7});
    EXPECT_FALSE(service.Answer(shutdown.data(), shutdown.size(), reply)) << "the service ends";
    EXPECT_EQ(ReplyResult(reply), 0u);
}

TEST(MediaServiceRequests, OpenNamesTheMemoryItMadeAndFetchFillsIt)
{
    orvia::CFfInProc decoder;
    const std::string channel = "media-service-open-" + std::to_string(getpid());
    orvia::CMediaService service(decoder, channel);
    const std::string clip = orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba);
    std::vector<uint8_t> open = Words({1}, MediaServiceProtocol::kOpenRequestBytes);
    std::copy(clip.begin(), clip.end(), open.begin() + 4);
    std::vector<uint8_t> reply;
    ASSERT_TRUE(service.Answer(open.data(), open.size(), reply));
    ASSERT_EQ(ReplyResult(reply), 0u);
    ASSERT_EQ(reply.size(), 8u);
    const uint32_t mapped = MediaServiceProtocol::GetWord(reply.data() + 4);
    EXPECT_EQ(mapped, MediaServiceProtocol::kAudioChunkBytes) << "a 64 x 48 frame fits in the sound chunk's room";

    orvia::SharedMemory memory;
    ASSERT_TRUE(memory.Open(channel, mapped, true)) << memory.LastError();
    // A second service could not take the name over.
    orvia::SharedMemory squatter;
    EXPECT_FALSE(squatter.Create(channel, 16));

    const std::vector<uint8_t> fetch = Words({6, 2, 0});
    ASSERT_TRUE(service.Answer(fetch.data(), fetch.size(), reply));
    EXPECT_EQ(ReplyResult(reply), 0u);
    const auto* pixels = static_cast<const uint8_t*>(memory.Data());
    EXPECT_EQ(pixels[3], 255) << "BGRA with opaque alpha";
}

} // namespace
