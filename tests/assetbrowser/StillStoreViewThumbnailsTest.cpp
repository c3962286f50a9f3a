// A still store's page: every still's picture fetched in list order when
// the page is set, a new page stopping the old page's run first, and a
// still's header read into its record for the context menu.

#include "ClipServerTestServer.h"

#include "assetbrowser/catalogues/CatalogueInfoLines.h"
#include "assetbrowser/catalogues/QuantelThumbnails.h"
#include "devices/stillstore/StillStoreFtpFile.h"
#include "support/FtpTestServer.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using orvia::assetbrowser::CQuantelThumbnails;
using orvia::assetbrowser::CQueltaList;
using orvia::test::FtpTestServer;

class StillStoreViewThumbnails : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::EnsureBrowserTestApplication();
        if (!ftp.Running())
            GTEST_SKIP() << "no loopback FTP server: " << ftp.Error();
        std::string list;
        for (int i = 1; i <= kStills; ++i) {
            const std::string id = "0." + std::to_string(i) + ".0";
            list += id + "\tStill " + std::to_string(i) + "\towner" + std::to_string(i) + "\tNTSC\t2\t0\t720\t486\tD\n";
            ftp.MakeFile("0/" + id + ".png", orvia::test::PngOfColour(i <= kStills / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)));
        }
        ftp.MakeFile("0/stills.lst", list);
        thumbnails.SetStoreMaker([this] {
            return std::make_unique<orvia::stillstore::CStillStoreFtpFile>(
                "127.0.0.1:" + std::to_string(ftp.Port()), FtpTestServer::kUser, FtpTestServer::kPassword);
        });
        thumbnails.SetCellListener([this](int32_t index) { arrivals.push_back(index); });
    }

    CQueltaList Page(int first, int count) const
    {
        CQueltaList page;
        for (int i = first; i < first + count; ++i) {
            orvia::assetbrowser::QueltaRecord record;
            record.name = QStringLiteral("Still %1").arg(i);
            record.fileId = QStringLiteral("0.%1.0").arg(i);
            page.push_back(record);
        }
        return page;
    }

    static constexpr int kStills = 40;
    FtpTestServer ftp;
    CQuantelThumbnails thumbnails;
    std::vector<int32_t> arrivals;
};

TEST_F(StillStoreViewThumbnails, EveryStillOfThePageIsFetchedInListOrder)
{
    CQueltaList page = Page(1, 20);
    thumbnails.SetRecordList(&page);
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return arrivals.size() == page.size(); }, 30000));
    std::vector<int32_t> inOrder(page.size());
    for (size_t i = 0; i < inOrder.size(); ++i)
        inOrder[i] = static_cast<int32_t>(i);
    EXPECT_EQ(arrivals, inOrder);
    EXPECT_EQ(page[0].bitmap.size(), QSize(80, 80));
    EXPECT_EQ(qRed(page[0].bitmap.pixel(10, 10)), 255);
}

TEST_F(StillStoreViewThumbnails, ANewPageStopsTheOldPagesRunFirst)
{
    CQueltaList first = Page(1, kStills / 2);
    thumbnails.SetRecordList(&first);
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return !arrivals.empty(); }, 30000));
    CQueltaList second = Page(kStills / 2 + 1, kStills / 2);
    thumbnails.SetRecordList(&second);
    EXPECT_TRUE(thumbnails.Worker().Running()) << "the new page's run";
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return !thumbnails.Worker().Running(); }, 30000));
    orvia::test::ProcessEventsUntil([] { return false; }, 100);
    for (const auto& record : second) {
        ASSERT_FALSE(record.bitmap.isNull()) << record.name.toStdString();
        EXPECT_EQ(qBlue(record.bitmap.pixel(10, 10)), 255)
            << record.name.toStdString() << " shows a picture of the old page";
    }
}

TEST_F(StillStoreViewThumbnails, AStillsHeaderUpdatesItsOwnerSizeAndCategory)
{
    CQueltaList page = Page(3, 1);
    const orvia::assetbrowser::InfoLines lines =
        orvia::assetbrowser::ReadStoreStillInfo(page[0], thumbnails.StoreMaker());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], std::make_pair(QStringLiteral("File ID "), QStringLiteral("0.3.0")));
    EXPECT_EQ(lines[2], std::make_pair(QStringLiteral("Size "), QStringLiteral("720 x 486")));
    EXPECT_EQ(page[0].owner, "owner3");
    EXPECT_EQ(page[0].size, "720 x 486");
    EXPECT_EQ(page[0].category, "NTSC");

    CQueltaList missing = Page(99, 1);
    missing[0].owner = "kept";
    EXPECT_TRUE(orvia::assetbrowser::ReadStoreStillInfo(missing[0], thumbnails.StoreMaker()).empty());
    EXPECT_EQ(missing[0].owner, "kept");
}

} // namespace
