// Still-store pictures: the picture file read strictly (rows turned top
// first, alpha filled in), and the thumbnail the store keeps beside every
// still it stores, which the import's preview then fetches.

#include "devices/stillstore/StillPicture.h"
#include "devices/stillstore/StillStoreFtpFile.h"

#include "support/FtpTestServer.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using orvia::stillstore::ReadStillPicture;
using orvia::stillstore::StillPicture;

std::string PictureHeader(uint16_t version, uint16_t channels, uint32_t width, uint32_t height)
{
    std::string bytes = "OVPB";
    for (uint32_t word : {uint32_t(version) | (uint32_t(channels) << 16), width, height})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((word >> (8 * i)) & 0xff));
    return bytes;
}

// A picture of one colour per row, bottom row first as the file keeps them.
std::string RowsPicture(uint32_t width, uint32_t height, uint16_t channels)
{
    std::string bytes = PictureHeader(1, channels, width, height);
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t x = 0; x < width; ++x)
            for (uint16_t c = 0; c < channels; ++c)
                bytes.push_back(static_cast<char>(row * 10 + c));
    return bytes;
}

TEST(StillStorePicture, RowsComeTopFirstAndThreeChannelsGainOpaqueAlpha)
{
    StillPicture picture;
    ASSERT_TRUE(ReadStillPicture(RowsPicture(2, 3, 4), &picture, nullptr));
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 3);
    ASSERT_EQ(picture.rgba.size(), 24u);
    EXPECT_EQ(picture.rgba[0], 20) << "the file's last row is the top";
    EXPECT_EQ(picture.rgba[3], 23);
    EXPECT_EQ(picture.rgba[23], 3) << "its first row the bottom";

    ASSERT_TRUE(ReadStillPicture(RowsPicture(1, 1, 3), &picture, nullptr));
    EXPECT_EQ(picture.rgba, (std::vector<uint8_t>{0, 1, 2, 255}));
}

TEST(StillStorePicture, DamagedPicturesAreRefusedWithoutPixels)
{
    const std::string good = RowsPicture(2, 2, 4);
    const struct
    {
        std::string bytes;
        const char* what;
    } cases[] = {
        {"", "empty"},
        {good.substr(0, 15), "a header cut short"},
        {"XVPB" + good.substr(4), "another magic"},
        {PictureHeader(2, 4, 2, 2) + good.substr(16), "version 2"},
        {PictureHeader(1, 2, 2, 2) + good.substr(16), "two channels"},
        {PictureHeader(1, 4, 0, 2), "no width"},
        {PictureHeader(1, 4, 65536, 1), "too wide"},
        {PictureHeader(1, 4, 65535, 65535), "pixels missing for a huge size"},
        {good.substr(0, good.size() - 1), "a pixel byte short"},
        {good + "x", "a byte too many"},
    };
    for (const auto& c : cases) {
        StillPicture picture;
        std::string error;
        EXPECT_FALSE(ReadStillPicture(c.bytes, &picture, &error)) << c.what;
        EXPECT_TRUE(picture.rgba.empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(StillStoreThumbnail, AStoredStillGetsAThumbnailAtMostTheThumbnailWidth)
{
    orvia::test::FtpTestServer server;
    if (!server.Running())
        GTEST_SKIP() << "no loopback FTP server: " << server.Error();
    orvia::test::TempDir local;
    const std::string file = local.file("Wide.vpb");
    orvia::test::writeFile(file, RowsPicture(400, 100, 4));
    orvia::stillstore::CStillStoreFtpFile store("127.0.0.1:" + std::to_string(server.Port()),
                                                orvia::test::FtpTestServer::kUser,
                                                orvia::test::FtpTestServer::kPassword);
    ASSERT_EQ(store.SetVolume(1), 1);
    orvia::stillstore::StillHeader header;
    ASSERT_EQ(store.ExportFile("Wide/vpb", file, &header), 1) << store.LastError();
    const QImage stored(QString::fromStdString(server.PathOf("1/1.1.0.png")));
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.width(), orvia::stillstore::kThumbnailWidth);
    EXPECT_EQ(stored.height(), 45) << "the aspect is kept";

    std::string thumbnail;
    ASSERT_EQ(store.GetThumbnail("1.1.0", thumbnail), 1) << store.LastError();
    EXPECT_EQ(QImage(QString::fromStdString(thumbnail)).size(), stored.size());
    QFile::remove(QString::fromStdString(thumbnail));

    orvia::test::writeFile(file, RowsPicture(2, 2, 4).substr(0, 20));
    EXPECT_EQ(store.ExportFile("Cut/vpb", file, &header), 0) << "a damaged picture is not stored";
}

} // namespace
