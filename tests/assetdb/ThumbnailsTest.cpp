#include "assetdb/Thumbnails.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QColor>

#include <gtest/gtest.h>

using namespace orvia::assetdb;

TEST(BrowserThumbnails, LongerSideIsEightyAndTheOtherInProportion)
{
    EXPECT_EQ(ThumbnailSize(QSize(4000, 1000)), QSize(80, 20));
    EXPECT_EQ(ThumbnailSize(QSize(3, 2)), QSize(80, 53));
    EXPECT_EQ(ThumbnailSize(QSize(1, 1000)), QSize(1, 80));
    EXPECT_FALSE(ThumbnailSize(QSize(0, 0)).isValid());
}

TEST(BrowserThumbnails, FileBecomesStoredBmpBytesAndBack)
{
    orvia::test::TempDir dir;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(200, 10, 10));
    const QString path = QString::fromStdString(dir.file("picture.png"));
    ASSERT_TRUE(picture.save(path));
    const QImage thumbnail = MakeThumbnailFromImageFile(path);
    ASSERT_EQ(thumbnail.size(), QSize(80, 53));
    QByteArray bytes;
    ASSERT_TRUE(ThumbnailBytesFromImage(thumbnail, &bytes));
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_LE(bytes.size(), kThumbnailBytesLimit);
    QImage read;
    ASSERT_TRUE(ThumbnailBytesToImage(bytes, &read));
    EXPECT_EQ(read.size(), QSize(80, 53));
    EXPECT_EQ(QColor(read.pixel(40, 20)), QColor(200, 10, 10));
    EXPECT_TRUE(MakeThumbnailFromImageFile(QString::fromStdString(dir.file("none.png"))).isNull());
}

TEST(BrowserThumbnails, OtherBytesAndOversizedPicturesAreRefused)
{
    QImage picture(80, 80, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPG"));
    QImage read(1, 1, QImage::Format_RGB32);
    EXPECT_FALSE(ThumbnailBytesToImage(jpeg, &read));
    EXPECT_EQ(read.size(), QSize(1, 1));
    QByteArray cut("BM");
    cut.append(QByteArray(60, '\xff'));
    EXPECT_FALSE(ThumbnailBytesToImage(cut, &read));
    // 200 x 200 at three bytes a pixel does not fit 32767 bytes.
    QImage large(200, 200, QImage::Format_RGB32);
    large.fill(Qt::red);
    QByteArray kept("kept");
    EXPECT_FALSE(ThumbnailBytesFromImage(large, &kept));
    EXPECT_EQ(kept, "kept");
}
