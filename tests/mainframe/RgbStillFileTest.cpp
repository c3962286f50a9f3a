#include "gl/VideoStandards.h"
#include "mainframe/RgbaStillFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using orvia::RgbaStillHeader;
using orvia::RgbaStillRaster;
using orvia::WriteRgbaStillFile;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

uint32_t Be16At(const QByteArray& bytes, int at)
{
    return (static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]);
}

TEST(RgbStillRaster, FollowsTheCanvasStandard)
{
    const CS ntsc = RgbaStillRaster(NTSC601);
    EXPECT_EQ(ntsc.width, 711);
    EXPECT_EQ(ntsc.height, 480);
    const CS pal = RgbaStillRaster(PAL601);
    EXPECT_EQ(pal.width, 706);
    EXPECT_EQ(pal.height, 576);
    EXPECT_FLOAT_EQ(pal.frameRate, 29.97f);
    EXPECT_DOUBLE_EQ(pal.GetPixelAspect(), 1.0);
}

TEST(RgbStillFile, HeaderOfTheTwoRasters)
{
    const std::vector<uint8_t> ntsc = RgbaStillHeader(QStringLiteral("still"), 711, 480);
    ASSERT_EQ(ntsc.size(), 168u);
    EXPECT_EQ(std::vector<uint8_t>(ntsc.begin(), ntsc.begin() + 8),
              (std::vector<uint8_t>{0x00, 0x00, 0x02, 0xCA, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(std::vector<uint8_t>(ntsc.begin() + 152, ntsc.begin() + 156),
              (std::vector<uint8_t>{0x00, 0x14, 0xD4, 0x80}));
    EXPECT_EQ((ntsc[160] << 8) | ntsc[161], 0x0018);
    EXPECT_EQ((ntsc[162] << 8) | ntsc[163], 711);
    EXPECT_EQ((ntsc[164] << 8) | ntsc[165], 480);
    EXPECT_EQ(ntsc[138], 0xAB);
    EXPECT_EQ(ntsc[151], 0xCD);
    const std::vector<uint8_t> pal = RgbaStillHeader(QStringLiteral("still"), 706, 576);
    EXPECT_EQ((pal[160] << 8) | pal[161], 0x0025);
}

TEST(RgbStillFile, LongNameIsCutAtFiftyNineCharacters)
{
    const std::vector<uint8_t> header = RgbaStillHeader(QString(48, QLatin1Char('n')), 711, 480);
    const std::string name(reinterpret_cast<const char*>(header.data()) + 8);
    EXPECT_EQ(name.size(), 59u);
    EXPECT_EQ(name.substr(0, 11), "Orvia RGBA:");
    EXPECT_EQ(header[66], 'n');
    EXPECT_EQ(header[67], 0);
}

TEST(RgbStillFile, PixelsTopRowFirstInGreenRedAlphaBlue)
{
    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(dir.path()) + QStringLiteral("/.0042");
    const CS raster(1, 2, 1, 1, 0, 0, 29.97f);
    // Bottom row first, as read back: the bottom pixel, then the top one.
    const std::vector<uint8_t> pixels = {0x01, 0x02, 0x03, 0x04, 0x11, 0x22, 0x33, 0x44};
    ASSERT_TRUE(WriteRgbaStillFile(path, QStringLiteral("s"), pixels, raster));
    const QByteArray bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 168 + 8);
    EXPECT_EQ(bytes.mid(168, 4), QByteArray("\x22\x11\x44\x33", 4));
    EXPECT_EQ(bytes.mid(172, 4), QByteArray("\x02\x01\x04\x03", 4));
    EXPECT_EQ(Be16At(bytes, 164), 2u);
}

TEST(RgbStillFile, AFullRasterHasItsSize)
{
    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(dir.path()) + QStringLiteral("/still");
    const CS raster = RgbaStillRaster(NTSC601);
    const std::vector<uint8_t> pixels(static_cast<size_t>(raster.width) * raster.height * 4, 0x80);
    ASSERT_TRUE(WriteRgbaStillFile(path, QStringLiteral("s"), pixels, raster));
    EXPECT_EQ(QFile(path).size(), 168 + 1365120);
}

TEST(RgbStillFile, FailedWritesAreFailures)
{
    const CS raster(2, 2, 1, 1, 0, 0, 29.97f);
    const std::vector<uint8_t> pixels(16, 0);
    QString reason;
    EXPECT_FALSE(WriteRgbaStillFile(QStringLiteral("/nonexistent-folder/still"), QStringLiteral("s"), pixels, raster,
                                    &reason));
    EXPECT_FALSE(reason.isEmpty());
    // A device that takes no bytes: the header or pixels do not reach it.
    EXPECT_FALSE(WriteRgbaStillFile(QStringLiteral("/dev/full"), QStringLiteral("s"), pixels, raster));
    // A pipe nobody reads fails at once instead of holding the export for good.
    orvia::test::TempDir folder;
    const std::string pipe = folder.file("still.pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(WriteRgbaStillFile(QString::fromStdString(pipe), QStringLiteral("s"), pixels, raster));
    // Fewer pixels than the raster holds are never written as a still.
    EXPECT_FALSE(WriteRgbaStillFile(QStringLiteral("/dev/null"), QStringLiteral("s"), {1, 2, 3}, raster));
}

// A still that cannot be written whole (no file may grow past its header,
// as on a full disk) fails and leaves the older still at its name whole.
TEST(RgbStillFile, AWriteThatCannotFinishKeepsTheOlderStill)
{
    orvia::test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("old.rgb"));
    const CS raster(2, 2, 1, 1, 0, 0, 29.97f);
    ASSERT_TRUE(WriteRgbaStillFile(path, QStringLiteral("old"), std::vector<uint8_t>(16, 0x11), raster));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    QString reason;
    {
        orvia::test::ScopedFileSizeLimit full(100);
        ASSERT_TRUE(full.Held());
        EXPECT_FALSE(WriteRgbaStillFile(path, QStringLiteral("new"), std::vector<uint8_t>(16, 0x22), raster, &reason));
    }
    EXPECT_FALSE(reason.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.rgb")});
}

} // namespace
