// The movies of 3D characters and templates: a movie opened from a file is
// stored as the movie manager's block and read back playing, its texture
// holds the frame FFmpeg decodes for where it has run to, and a record whose
// file is gone reads as a movie that is not loaded and gives no texture.

#include "app/CharacterMovies.h"

#include "support/media/MovieClips.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/egl/GLHeaders.h"

#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvia;
using test::MovieClip;
using test::MovieClipPath;

constexpr int kCharClipWidth = 64;
constexpr int kCharClipHeight = 48;
constexpr int kCharClipFrames = 30;

using CharBytes = std::vector<uint8_t>;

CharBytes StoreMovie(ICharacterMovie& movie)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        movie.Serialize(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return CharBytes(data.begin(), data.end());
}

void LoadMovie(ICharacterMovie& movie, const CharBytes& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    movie.Serialize(ar);
    ar.Close();
}

class CharacterMoviesTest : public test::HostGLSurfaceTest<>
{
protected:
    CharacterMoviesTest() : HostGLSurfaceTest(64, 64) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        ASSERT_TRUE(InitializeFFmpeg());
        CFfInProc reference;
        ASSERT_EQ(reference.Initialize(), S_OK);
        ASSERT_EQ(reference.Open(MovieClipPath(MovieClip::PngRgba).c_str()), S_OK);
        for (int32_t frame = 0; frame < kCharClipFrames; ++frame) {
            void* pixels = nullptr;
            ASSERT_EQ(reference.Fetch(frame, &pixels), S_OK);
            const auto* at = static_cast<const uint8_t*>(pixels);
            m_frames.emplace_back(at, at + static_cast<size_t>(kCharClipWidth) * kCharClipHeight * 4);
            reference.Release();
        }
        reference.Shutdown();
    }
    // Whether the movie's texture holds decoded frame `frame`.
    bool Shows(ICharacterMovie& movie, int32_t frame)
    {
        const uint32_t texture = movie.CurrentFrameTexture();
        if (texture == 0)
            return false;
        CharBytes pixels(static_cast<size_t>(kCharClipWidth) * kCharClipHeight * 4, 0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels == m_frames[static_cast<size_t>(frame)];
    }

    std::vector<CharBytes> m_frames;
};

TEST_F(CharacterMoviesTest, AStoredMovieReadsBackPlayingAndShowsItsFrames)
{
    if (!Ready())
        return;
    ASSERT_NE(m_frames[0], m_frames[5]);
    CCharacterMovieSource source;
    ICharacterMovieSource& movies = source;
    EXPECT_EQ(movies.OpenMovie(nullptr, QStringLiteral("/no/such/clip.mov")), nullptr);
    std::unique_ptr<ICharacterMovie> opened =
        movies.OpenMovie(nullptr, QString::fromStdString(MovieClipPath(MovieClip::PngRgba)));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Width(), kCharClipWidth);
    EXPECT_EQ(opened->Height(), kCharClipHeight);
    const CharBytes record = StoreMovie(*opened);
    ASSERT_GE(record.size(), 4u);
    EXPECT_EQ(record[0], 7) << "the movie manager's block, version 7";

    std::unique_ptr<ICharacterMovie> loaded = movies.CreateMovie(nullptr);
    EXPECT_FALSE(loaded->IsLoaded());
    EXPECT_EQ(loaded->CurrentFrameTexture(), 0u);
    LoadMovie(*loaded, record);
    ASSERT_TRUE(loaded->IsLoaded());
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_TRUE(Shows(*loaded, 0));
    EXPECT_TRUE(loaded->TakeFrame(5));
    EXPECT_TRUE(Shows(*loaded, 5));
    loaded->SetPlaying(false);
    EXPECT_FALSE(loaded->IsPlaying());
    loaded->AdvanceFrame();
    EXPECT_TRUE(Shows(*loaded, 0)) << "stopped: the first frame, and it does not move on";
    const uint32_t texture = loaded->CurrentFrameTexture();
    EXPECT_TRUE(loaded->ReleaseTexture(texture));
    EXPECT_FALSE(loaded->ReleaseTexture(texture)) << "already deleted";
}

TEST_F(CharacterMoviesTest, ARecordWhoseFileIsGoneGivesAMovieThatIsNotLoaded)
{
    if (!Ready())
        return;
    CCharacterMovieSource source;
    std::unique_ptr<ICharacterMovie> opened =
        source.OpenMovie(nullptr, QString::fromStdString(MovieClipPath(MovieClip::PngRgba)));
    ASSERT_NE(opened, nullptr);
    CharBytes record = StoreMovie(*opened);
    // The path's last letter changed: a file that does not exist.
    const std::string clip = MovieClipPath(MovieClip::PngRgba);
    bool changed = false;
    for (size_t i = record.size(); i-- > 0 && !changed;) {
        if (record[i] == static_cast<uint8_t>(clip.back()) && i + 1 < record.size() && record[i + 1] == 0) {
            record[i] = static_cast<uint8_t>('x');
            changed = true;
        }
    }
    ASSERT_TRUE(changed);
    std::unique_ptr<ICharacterMovie> loaded = source.CreateMovie(nullptr);
    LoadMovie(*loaded, record);
    EXPECT_FALSE(loaded->IsLoaded());
    EXPECT_FALSE(loaded->TakeFrame(3));
    EXPECT_EQ(loaded->CurrentFrameTexture(), 0u);
}

} // namespace
