// QuickTime movies written and read through the QuickTime interface and
// this system's layer: every codec of the list writes one sample per frame
// at the media's time scale with its own codec type, the movie reads back
// through the movie object, the standard compression settings go to bytes
// and back (damaged bytes leave the component as it was), and a movie of
// an Apple ProRes codec turns re-initialisation off.

#include "media/quicktime/CompressionSettingsBytes.h"
#include "media/quicktime/FfCodecTable.h"
#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/QuickTimeCodecList.h"
#include "media/quicktime/QuickTimeInterface.h"
#include "media/quicktime/QuickTimeMovie.h"
#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include "support/media/WrittenMovie.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::qt;

constexpr int16_t kMovieTestWidth = 64;
constexpr int16_t kMovieTestHeight = 48;
constexpr TimeValue kNtscSample = 33367;

// A movie of `frames` grey frames written as the exporter writes one.
OSErr WriteTestMovie(IQuickTime& quickTime, const std::string& temporary, const std::string& destination,
                     OSType codec, int16_t depth, int frames)
{
    FSSpec spec;
    quickTime.FSMakeFSSpec(0, 0, temporary.c_str(), &spec);
    const Rect bounds{0, 0, kMovieTestHeight, kMovieTestWidth};
    GWorldPtr world = nullptr;
    OSErr error = quickTime.NewGWorld(&world, depth, &bounds);
    if (error != noErr)
        return error;
    quickTime.LockPixels(quickTime.GetGWorldPixMap(world));
    Ptr pixels = quickTime.GetPixBaseAddr(quickTime.GetGWorldPixMap(world));
    std::memset(pixels, 0x80, static_cast<size_t>(kMovieTestWidth) * kMovieTestHeight * (depth / 8));
    int16_t refNum = 0;
    Movie movie = nullptr;
    error = quickTime.CreateMovieFile(&spec, FourCharCode("TVOD"), smCurrentScript, createMovieFileDeleteCurFile,
                                      &refNum, &movie);
    Track track = error == noErr ? quickTime.NewMovieTrack(movie, quickTime.FixRatio(kMovieTestWidth, 1),
                                                           quickTime.FixRatio(kMovieTestHeight, 1), 0)
                                 : nullptr;
    Media media = track ? quickTime.NewTrackMedia(track, VideoMediaType, 1000000, nullptr, 0) : nullptr;
    int32_t most = 0;
    if (media && quickTime.GetMaxCompressionSize(quickTime.GetGWorldPixMap(world), &bounds, 0, codecNormalQuality,
                                                 codec, nullptr, &most) == noErr) {
        Handle data = quickTime.NewHandle(most);
        Handle description = quickTime.NewHandle(4);
        quickTime.BeginMediaEdits(media);
        for (int f = 0; f < frames && error == noErr; ++f) {
            error = quickTime.CompressImage(quickTime.GetGWorldPixMap(world), &bounds, codecNormalQuality, codec,
                                            description, data->bytes);
            int32_t size = 0;
            if (error == noErr) {
                std::memcpy(&size, description->bytes + kImageDescriptionDataSize, sizeof size);
                error = quickTime.AddMediaSample(media, data, 0, size, kNtscSample, description, 1,
                                                 mediaSampleNotSync, nullptr);
            }
        }
        quickTime.EndMediaEdits(media);
        if (error == noErr)
            error = quickTime.InsertMediaIntoTrack(track, 0, 0, quickTime.GetMediaDuration(media), kFixedOne);
        quickTime.DisposeHandle(data);
        quickTime.DisposeHandle(description);
    } else if (error == noErr) {
        error = quickTime.GetMoviesError();
    }
    if (error == noErr)
        error = quickTime.AddMovieResource(movie, refNum, nullptr, temporary.c_str());
    quickTime.CloseMovieFile(refNum);
    if (error == noErr) {
        const std::u16string wide(destination.begin(), destination.end());
        Handle dataRef = nullptr;
        OSType dataRefType = 0;
        quickTime.NewDataReferenceFromFullPath(wide.c_str(), &dataRef, &dataRefType);
        Movie flat = quickTime.FlattenMovieDataToDataRef(movie, flattenAddMovieToDataFork, dataRef, dataRefType,
                                                         FourCharCode("TVOD"), smCurrentScript,
                                                         createMovieFileDeleteCurFile);
        error = flat ? noErr : quickTime.GetMoviesStickyError();
        quickTime.DisposeMovie(flat);
        quickTime.DisposeHandle(dataRef);
    }
    quickTime.DisposeMovie(movie);
    quickTime.DisposeGWorld(world);
    return error;
}

uint32_t FileTagOf(OSType type)
{
    return (type >> 24 & 0xFF) | (type >> 8 & 0xFF00) | (type << 8 & 0xFF0000) | (type << 24 & 0xFF000000u);
}

class QuickTimeMovieTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("QuickTime")); }
    void TearDown() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("QuickTime")); }

    CFfQuickTimeLayer m_layer;
    CQuickTimeInterface m_quickTime{m_layer};
    TempDir m_dir;
};

TEST_F(QuickTimeMovieTest, EveryCodecWritesOneSamplePerFrameAtTheMediaTimeScale)
{
    ASSERT_FALSE(FfCodecTable().empty());
    for (const FfCodecEntry& codec : FfCodecTable()) {
        for (int16_t depth : {int16_t(24), int16_t(32)}) {
            SCOPED_TRACE(std::string(codec.name) + " at " + std::to_string(depth));
            const std::string path = m_dir.file(std::string(codec.encoder) + std::to_string(depth) + ".mov");
            ASSERT_EQ(WriteTestMovie(m_quickTime, m_dir.file("temporary"), path, codec.type, depth, 3), noErr);
            const WrittenMovieStream written = ReadWrittenMovieStream(path);
            EXPECT_EQ(written.tag, FileTagOf(codec.type));
            EXPECT_EQ(written.timeScale, 1000000);
            EXPECT_EQ(written.durations, (std::vector<int64_t>{kNtscSample, kNtscSample, kNtscSample}));
            // The movie object reads it back.
            CQuickTime movie(m_quickTime, std::u16string(path.begin(), path.end()));
            EXPECT_EQ(movie.GetOpenResult(), 1);
            EXPECT_EQ(movie.GetWidth(), kMovieTestWidth);
            EXPECT_EQ(movie.GetHeight(), kMovieTestHeight);
            EXPECT_EQ(movie.GetSampleCount(), 3u);
            EXPECT_NE(movie.FrameData(0), nullptr);
        }
    }
}

TEST_F(QuickTimeMovieTest, ARangeOfOneFrameWritesOneSample)
{
    const std::string path = m_dir.file("one.mov");
    ASSERT_EQ(WriteTestMovie(m_quickTime, m_dir.file("temporary"), path, FourCharCode("rle "), 24, 1), noErr);
    EXPECT_EQ(ReadWrittenMovieStream(path).durations.size(), 1u);
}

TEST_F(QuickTimeMovieTest, AnUnknownCodecWritesNothing)
{
    const std::string path = m_dir.file("unknown.mov");
    EXPECT_EQ(WriteTestMovie(m_quickTime, m_dir.file("temporary"), path, FourCharCode("zzzz"), 24, 2), noCodecErr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(QuickTimeMovieTest, TheCodecListStartsOnTheAnimationCodecAndHasTheQualityTable)
{
    CQuickTimeCodecList list;
    ASSERT_TRUE(list.Fill(m_quickTime));
    ASSERT_GT(list.Count(), 0);
    EXPECT_EQ(list.Type(0), FourCharCode("rle "));
    EXPECT_EQ(list.Name(0), "Animation");
    EXPECT_EQ(list.IndexOf(FourCharCode("png ")) >= 0, FindFfCodec(FourCharCode("png ")) != nullptr);
    const int32_t values[] = {0, 256, 512, 768, 1023, 1024};
    for (int32_t i = 0; i < CQuickTimeCodecList::kQualityCount; ++i)
        EXPECT_EQ(CQuickTimeCodecList::Quality(i).value, values[i]);
    EXPECT_STREQ(CQuickTimeCodecList::Quality(CQuickTimeCodecList::kNormalQualityIndex).name, "Normal Quality");
    list.Clear();
    EXPECT_EQ(list.Count(), -1);
}

TEST_F(QuickTimeMovieTest, CompressionSettingsGoToBytesAndBackAndDamageIsRefused)
{
    ComponentInstance component = nullptr;
    ASSERT_EQ(m_quickTime.OpenADefaultComponent(StandardCompressionType, StandardCompressionSubType, &component),
              noErr);
    SCSpatialSettings spatial;
    spatial.codecType = FourCharCode("png ");
    spatial.spatialQuality = codecHighQuality;
    ASSERT_EQ(m_quickTime.SCSetInfo(component, scSpatialSettingsType, &spatial), noErr);
    QTAtomContainer settings = nullptr;
    ASSERT_EQ(m_quickTime.SCGetSettingsAsAtomContainer(component, &settings), noErr);
    ASSERT_EQ(m_quickTime.GetHandleSize(settings), static_cast<int32_t>(kCompressionSettingsBytes));

    ComponentInstance fresh = nullptr;
    ASSERT_EQ(m_quickTime.OpenADefaultComponent(StandardCompressionType, StandardCompressionSubType, &fresh), noErr);
    ASSERT_EQ(m_quickTime.SCSetSettingsFromAtomContainer(fresh, settings), noErr);
    SCSpatialSettings read;
    ASSERT_EQ(m_quickTime.SCGetInfo(fresh, scSpatialSettingsType, &read), noErr);
    EXPECT_EQ(read.codecType, FourCharCode("png "));
    EXPECT_EQ(read.spatialQuality, codecHighQuality);

    struct Damage
    {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Damage damages[] = {
        {"another magic", 0, 'X'}, {"another version", 5, 2},       {"another length", 7, 21},
        {"an unknown codec", 8, 'z'}, {"a depth of 16", 13, 16},    {"a quality above lossless", 16, 0x7F},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        ComponentInstance kept = nullptr;
        ASSERT_EQ(m_quickTime.OpenADefaultComponent(StandardCompressionType, StandardCompressionSubType, &kept),
                  noErr);
        const uint8_t original = settings->bytes[damage.at];
        settings->bytes[damage.at] = damage.value;
        EXPECT_EQ(m_quickTime.SCSetSettingsFromAtomContainer(kept, settings), paramErr);
        settings->bytes[damage.at] = original;
        SCSpatialSettings left;
        m_quickTime.SCGetInfo(kept, scSpatialSettingsType, &left);
        EXPECT_EQ(left.codecType, FourCharCode("rle "));
        m_quickTime.CloseComponent(kept);
    }
    m_quickTime.DisposeHandle(settings);
    m_quickTime.CloseComponent(fresh);
    m_quickTime.CloseComponent(component);
}

TEST_F(QuickTimeMovieTest, AReloadClosesAndReopensEveryMovieAndItsFramesComeBack)
{
    const std::string path = m_dir.file("reload.mov");
    ASSERT_EQ(WriteTestMovie(m_quickTime, m_dir.file("temporary"), path, FourCharCode("rle "), 32, 2), noErr);
    CQuickTime movie(m_quickTime, std::u16string(path.begin(), path.end()));
    ASSERT_NE(movie.FrameData(1), nullptr);
    EXPECT_TRUE(m_quickTime.ReloadMovies());
    // Frame readers are let in again.
    ASSERT_TRUE(m_quickTime.BeginFrameRead());
    m_quickTime.EndFrameRead();
    EXPECT_NE(movie.GetMovie(), nullptr);
    EXPECT_NE(movie.FrameData(1), nullptr);
}

TEST_F(QuickTimeMovieTest, AProResMovieTurnsReinitialisationOff)
{
    if (!FindFfCodec(FourCharCode("apcn")))
        GTEST_SKIP() << "no ProRes encoder in this FFmpeg";
    const std::string plain = m_dir.file("plain.mov");
    const std::string proRes = m_dir.file("prores.mov");
    ASSERT_EQ(WriteTestMovie(m_quickTime, m_dir.file("temporary"), plain, FourCharCode("rle "), 24, 1), noErr);
    ASSERT_EQ(WriteTestMovie(m_quickTime, m_dir.file("temporary"), proRes, FourCharCode("apcn"), 24, 1), noErr);
    {
        CQuickTime movie(m_quickTime, std::u16string(plain.begin(), plain.end()));
        EXPECT_TRUE(m_quickTime.IsReinitializationEnabled());
    }
    {
        CQuickTime movie(m_quickTime, std::u16string(proRes.begin(), proRes.end()));
        EXPECT_FALSE(m_quickTime.IsReinitializationEnabled());
    }
    EXPECT_FALSE(m_quickTime.ReloadMovies());
}

} // namespace
} // namespace orvia::test
