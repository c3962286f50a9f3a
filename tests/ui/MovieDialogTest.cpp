// The "Media Properties" dialog: what OK refuses and what it cuts, the frames
// of an audio-only file, the field order read from a file's metadata, and
// the values going to and from a movie object.

#include "ui/MovieDialog.h"
#include "ui/MovieSelection.h"

#include "media/export/ExportHelpers.h"
#include "media/movie/MovieMgr.h"

#include "platform/prompt/PromptCollector.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "support/media/MovieClips.h"

#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using orvia::ui::CMovieDialog;
using orvia::ui::MovieSelection;

CMovieDialog::Values Trim(int32_t first, int32_t last, int32_t loopTo, bool loop)
{
    CMovieDialog::Values values;
    values.file = QStringLiteral("/clips/clip.mov");
    values.loop = loop;
    values.selection = {first, last, loopTo, loop};
    return values;
}

TEST(MovieDialog, OkRefusesFramesOutsideTheMovie)
{
    orvia::test::WidgetApplication();
    struct Case
    {
        int32_t first, last, loopTo;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {10, 10, 0, "Last Frame is invalid"}, // the first frame equal to the last
        {20, 10, 0, "Last Frame is invalid"},
        {100, 120, 0, "First Frame is invalid"},
        {0, 100, 0, "Last Frame is invalid"}, // at the frame count
        {0, 50, 51, "Loop-To Frame is invalid"},
        {0, 50, -1, "Loop-To Frame is invalid"},
        {0, 50, 50, ""}, // a loop-to frame equal to the last frame
        {0, 99, 0, ""},
    };
    for (const Case& c : cases) {
        CMovieDialog dialog(Trim(c.first, c.last, c.loopTo, true), false, 25.0);
        dialog.SetMedia({100, 25.0, 0, 0});
        QString message;
        EXPECT_EQ(dialog.Check(&message), *c.message == 0) << c.first << ".." << c.last << " loop " << c.loopTo;
        EXPECT_EQ(message.toStdString(), c.message);
    }
    CMovieDialog unnamed(CMovieDialog::Values{}, false, 25.0);
    QString message;
    EXPECT_FALSE(unnamed.Check(&message));
    EXPECT_EQ(message, QStringLiteral("Valid Filename not Specified"));
}

TEST(MovieDialog, ALongSelectionIsCutToThirtySecondsWhereMovieHeightIsLimited)
{
    orvia::test::WidgetApplication();
    EXPECT_EQ(MovieSelection::Longest(25.0), 750);
    CMovieDialog limited(Trim(0, 900, 0, false), true, 25.0);
    limited.SetMedia({2000, 25.0, 0, 0});
    QString message;
    EXPECT_FALSE(limited.Check(&message));
    EXPECT_EQ(message, QStringLiteral("You have selected 36.00 seconds (900 frames).\nMovie clip selection length is "
                                      "limited to 30.00 seconds (750 frames).\nOrvia will now modify the selection "
                                      "lengths made."));
    EXPECT_EQ(limited.GetValues().selection.last, 750);
    EXPECT_TRUE(limited.Check(&message)) << "the cut selection is taken";

    CMovieDialog looping(Trim(100, 900, 0, true), true, 25.0);
    looping.SetMedia({2000, 25.0, 0, 0});
    EXPECT_FALSE(looping.Check(&message));
    EXPECT_EQ(looping.GetValues().selection.last, 850);
    EXPECT_EQ(looping.GetValues().selection.loopTo, 100);

    CMovieDialog unlimited(Trim(0, 900, 0, false), false, 25.0);
    unlimited.SetMedia({2000, 25.0, 0, 0});
    EXPECT_TRUE(unlimited.Check(&message));
}

TEST(MovieDialog, AnAudioOnlyFileCountsItsSoundInOutputFrames)
{
    orvia::test::WidgetApplication();
    CMovieDialog dialog(Trim(0, 10, 0, false), false, 29.97);
    dialog.SetMedia({0, 0.0, 44100, 44100});
    EXPECT_EQ(dialog.GetMedia().frameCount, 30) << "1 s at ceil(29.97) frames a second";
    EXPECT_EQ(orvia::ui::AudioOnlyFrameCount(25.0, 48001, 48000), 26);
    EXPECT_EQ(orvia::ui::AudioOnlyFrameCount(25.0, 0, 48000), 0);
}

TEST(MovieDialog, TheFieldOrderComesFromTheFilesXmp)
{
    orvia::test::TempDir dir;
    struct Case
    {
        const char* order;
        int32_t mode;
    };
    for (const Case& c : {Case{"Upper", 1}, Case{"Lower", 2}, Case{"Progressive", 0}, Case{"", -1}}) {
        const std::string path = dir.file(std::string("clip_") + c.order + ".mov");
        std::ofstream out(path, std::ios::binary);
        out << "moov....";
        if (*c.order)
            out << "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
                   "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                   "xmlns:xmpDM=\"http://ns.adobe.com/xmp/1.0/DynamicMedia/\" xmpDM:videoFieldOrder=\""
                << c.order << "\"/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
        out.close();
        EXPECT_EQ(orvia::ui::FieldModeFromXmp(QString::fromStdString(path)), c.mode) << c.order;
    }
}

// What the movie exports write into a movie's XMP, the dialog reads back.
TEST(MovieDialog, TheExportsFieldOrderReadsBack)
{
    orvia::test::TempDir dir;
    const QString movie = QString::fromStdString(dir.file("export.mov"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba)), movie));
    QFile::setPermissions(movie, QFile::ReadOwner | QFile::WriteOwner);
    struct Case
    {
        bool interlaced;
        bool upperFirst;
        int32_t mode;
    };
    for (const Case& c : {Case{true, true, 1}, Case{true, false, 2}, Case{false, true, 0}}) {
        ASSERT_TRUE(orvia::WriteFieldOrder(movie, c.interlaced, c.upperFirst)) << c.mode;
        EXPECT_EQ(orvia::ui::FieldModeFromXmp(movie), c.mode);
    }
    EXPECT_FALSE(orvia::WriteFieldOrder(QString::fromStdString(dir.file("gone/none.mov")), true, true));
}

// The little-endian word of `bytes` at `at` bytes.
uint32_t WaveWord(const QByteArray& bytes, int at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// "Save Audio..." writes the movie's sound (a ".mov" through the QuickTime
// layer: 1 s of mono at 48 kHz) as 16-bit stereo PCM, mono on both sides; a
// movie without sound writes nothing and says so.
TEST(MovieDialog, SaveAudioWritesTheMoviesSoundAsAWaveFile)
{
    orvia::test::WidgetApplication();
    orvia::test::TempDir dir;
    orvia::PromptCollector prompts;
    CMovieDialog::Values values;
    values.file = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngWithMono44k));
    {
        orvia::CMovieMgr probe(false, nullptr);
        probe.SetFileName(values.file);
        ASSERT_TRUE(probe.LoadMovie(false, false, false));
        EXPECT_TRUE(probe.IsQuickTime()) << "the movie's sound comes through the QuickTime layer";
    }
    CMovieDialog dialog(values, false, 25.0);
    const QString wave = QString::fromStdString(dir.file("sound.wav"));
    QString suggested;
    dialog.SetAudioFileChooser([&](const QString& offered) {
        suggested = offered;
        return wave;
    });
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("saveAudio"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".wav")));
    ASSERT_EQ(prompts.Count(), 0u);
    QFile file(wave);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    EXPECT_EQ(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(WaveWord(bytes, 20, 2), 1u) << "PCM";
    EXPECT_EQ(WaveWord(bytes, 22, 2), 2u) << "channels";
    EXPECT_EQ(WaveWord(bytes, 24, 4), 48000u) << "sample rate";
    EXPECT_EQ(WaveWord(bytes, 34, 2), 16u) << "bits per sample";
    const uint32_t data = WaveWord(bytes, 40, 4);
    EXPECT_EQ(static_cast<qsizetype>(data) + 44, bytes.size());
    EXPECT_NEAR(data / 4.0, 48000.0, 480.0) << "one second of sample frames";
    EXPECT_EQ(WaveWord(bytes, 4, 4), static_cast<uint32_t>(bytes.size() - 8));
    bool sidesAlike = true;
    int32_t loudest = 0;
    for (int at = 44; at + 3 < bytes.size(); at += 4) {
        const auto left = static_cast<int16_t>(WaveWord(bytes, at, 2));
        sidesAlike = sidesAlike && left == static_cast<int16_t>(WaveWord(bytes, at + 2, 2));
        loudest = std::max<int32_t>(loudest, std::abs(left));
    }
    EXPECT_TRUE(sidesAlike);
    EXPECT_GT(loudest, 1000) << "a tone, not silence";

    CMovieDialog::Values silentValues;
    silentValues.file = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::ProresStandard));
    CMovieDialog silent(silentValues, false, 25.0);
    const QString none = QString::fromStdString(dir.file("none.wav"));
    silent.SetAudioFileChooser([&](const QString&) { return none; });
    EXPECT_FALSE(silent.SaveAudio());
    EXPECT_FALSE(QFile::exists(none));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QStringLiteral("The movie has no sound to save"));
}

} // namespace
