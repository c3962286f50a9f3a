// The clip-server lists' pictures: fetched for the visible cells only, kept
// in the cache when they scroll away and taken back without a request,
// stale pictures of a stopped run dropped, names that are not numbers
// asking for file 0, and six failures ending a run.

#include "ClipServerTestServer.h"

#include "assetbrowser/catalogues/CatalogueInfoLines.h"
#include "assetbrowser/catalogues/QueltaReady.h"
#include "assetbrowser/catalogues/QueltaThumbnails.h"
#include "assetbrowser/catalogues/ThumbnailCache.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"

#include <gtest/gtest.h>

namespace {

using orvia::assetbrowser::CQueltaList;
using orvia::assetbrowser::CQueltaThumbnailCache;
using orvia::assetbrowser::CQueltaThumbnails;
using orvia::assetbrowser::QueltaRecord;
using orvia::assetbrowser::QueltaThumbnailMode;
using orvia::clipserver::Fields;

CQueltaList NumberedRecords(int32_t count)
{
    CQueltaList list(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        list[static_cast<size_t>(i)].name = QString::number(i + 1);
    return list;
}

class ClipServerThumbnails : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start());
        for (int i = 1; i <= 40; ++i)
            sim.server.PutStill(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')).toStdString(),
                                orvia::test::ColourStill(static_cast<uint8_t>(i), 0, 200));
        thumbnails.SetCellListener([this](int32_t index) { changed.push_back(index); });
    }

    int32_t WithPictures(int32_t first, int32_t last) const
    {
        int32_t n = 0;
        for (int32_t i = first; i <= last; ++i)
            n += list[static_cast<size_t>(i)].bitmap.isNull() ? 0 : 1;
        return n;
    }

    orvia::test::CBrowserClipServer sim;
    CQueltaThumbnails thumbnails{QueltaThumbnailMode::Stills};
    CQueltaList list = NumberedRecords(40);
    std::vector<int32_t> changed;
};

TEST_F(ClipServerThumbnails, OnlyTheVisibleCellsAreFetchedAndAPageSeenBeforeComesFromTheCache)
{
    thumbnails.SetRecordList(&list);
    thumbnails.OnVisibleRangeChanged(0, 9);
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return WithPictures(0, 9) == 10; }));
    EXPECT_EQ(WithPictures(10, 39), 0) << "nothing outside the visible range";
    EXPECT_EQ(sim.RequestsOf("THUMB").size(), 10u);
    EXPECT_EQ(sim.RequestsOf("THUMB")[0], (Fields{"THUMB", "STILLS", "1"}));
    const QImage& first = list[0].bitmap;
    EXPECT_EQ(first.size(), QSize(80, 80));
    EXPECT_EQ(qBlue(first.pixel(40, 40)), 1) << "the server's B, G, R bytes";
    EXPECT_EQ(qRed(first.pixel(40, 40)), 200);

    thumbnails.OnVisibleRangeChanged(10, 19);
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return WithPictures(10, 19) == 10; }));
    EXPECT_EQ(WithPictures(0, 9), 0) << "out of view: given to the cache";
    EXPECT_EQ(thumbnails.Cache().Size(), 10u);

    sim.server.ClearRequests();
    changed.clear();
    thumbnails.OnVisibleRangeChanged(0, 9);
    EXPECT_EQ(WithPictures(0, 9), 10) << "back at once";
    EXPECT_EQ(changed.size(), 10u) << "each cell repainted";
    orvia::test::ProcessEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(sim.RequestsOf("THUMB").empty()) << "no request for a page seen before";
}

TEST_F(ClipServerThumbnails, PicturesOfAStoppedRunNeverReachTheNewCells)
{
    sim.server.SetThumbnailDelayMs(30);
    thumbnails.SetRecordList(&list);
    thumbnails.OnVisibleRangeChanged(0, 19);
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return WithPictures(0, 19) >= 1; }));
    // Fast scrolling: the old run stops, the pictures it queued are stale.
    CQueltaList other = NumberedRecords(40);
    thumbnails.SetRecordList(&other);
    const uint32_t stale = orvia::assetbrowser::CBrowserThumbnailWorker::Pack(3, thumbnails.Worker().Generation() - 1);
    EXPECT_FALSE(thumbnails.OnThumbnailArrived(QImage(80, 80, QImage::Format_RGB32), stale));
    const uint32_t pastTheEnd = orvia::assetbrowser::CBrowserThumbnailWorker::Pack(40, thumbnails.Worker().Generation());
    EXPECT_FALSE(thumbnails.OnThumbnailArrived(QImage(80, 80, QImage::Format_RGB32), pastTheEnd));
    orvia::test::ProcessEventsUntil([] { return false; }, 300);
    for (const QueltaRecord& record : other)
        EXPECT_TRUE(record.bitmap.isNull()) << record.name.toStdString() << " got a picture of the stopped run";
    EXPECT_FALSE(thumbnails.Worker().Running());
}

TEST_F(ClipServerThumbnails, ANameThatIsNotANumberAsksForFileZero)
{
    CQueltaList named(3);
    named[0].name = QStringLiteral("Logo");
    named[1].name = QStringLiteral("12b");
    named[2].name = QStringLiteral("");
    thumbnails.SetRecordList(&named);
    thumbnails.OnVisibleRangeChanged(0, 2);
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return !thumbnails.Worker().Running(); }));
    EXPECT_EQ(thumbnails.LastJob().fileNumbers, (std::vector<int32_t>{0, 12, 0}));
    const std::vector<Fields> asked = sim.RequestsOf("THUMB");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0][2], "0");
}

TEST_F(ClipServerThumbnails, SixFailuresInARowEndTheRun)
{
    sim.server.SetFailure("Server busy");
    thumbnails.SetRecordList(&list);
    thumbnails.OnVisibleRangeChanged(0, 19);
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return !thumbnails.Worker().Running(); }));
    EXPECT_EQ(sim.RequestsOf("THUMB").size(), 6u);
    EXPECT_EQ(WithPictures(0, 19), 0);
}

TEST_F(ClipServerThumbnails, AThumbnailOfAnotherSizeGivesNoPicture)
{
    sim.server.SetThumbnailReply("0002", {"133", "100", std::string(100, 'x')});
    thumbnails.SetRecordList(&list);
    thumbnails.OnVisibleRangeChanged(0, 2);
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return !thumbnails.Worker().Running(); }));
    orvia::test::ProcessEventsUntil([&] { return WithPictures(0, 2) == 2; });
    EXPECT_FALSE(list[0].bitmap.isNull());
    EXPECT_TRUE(list[1].bitmap.isNull()) << "a damaged reply is never read";
    EXPECT_FALSE(list[2].bitmap.isNull());
}

// The clip server's browse-ready event: a run waits while another window's
// run holds it, takes it when it is set, sets it again at its end; a list
// that stops its run sets it.
TEST_F(ClipServerThumbnails, RunsTakeTheirTurnThroughTheBrowseReadyEvent)
{
    orvia::assetbrowser::CQueltaReady ready;
    orvia::ScopedService<orvia::assetbrowser::CQueltaReady> installed{&ready};
    ASSERT_TRUE(ready.IsReady()) << "made signalled";
    ready.Event()->Reset(); // another window's run talks to the server
    thumbnails.SetRecordList(&list);
    EXPECT_FALSE(ready.IsReady()) << "no run of this list was stopped";
    thumbnails.OnVisibleRangeChanged(0, 4);
    orvia::test::ProcessEventsUntil([] { return false; }, 300);
    EXPECT_TRUE(sim.RequestsOf("THUMB").empty()) << "no request before its turn";
    EXPECT_TRUE(thumbnails.Worker().Running());
    ready.SetReady();
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return WithPictures(0, 4) == 5; }));
    ASSERT_TRUE(orvia::test::ProcessEventsUntil([&] { return !thumbnails.Worker().Running(); }));
    EXPECT_TRUE(ready.IsReady()) << "the run gave the server back";

    // A waiting run that is stopped ends without its turn.
    ready.Event()->Reset();
    CQueltaList other = NumberedRecords(40);
    thumbnails.SetRecordList(&other);
    thumbnails.OnVisibleRangeChanged(10, 12);
    orvia::test::ProcessEventsUntil([] { return false; }, 100);
    ASSERT_TRUE(thumbnails.Worker().Running());
    thumbnails.StopThumbnailThread();
    EXPECT_FALSE(thumbnails.Worker().Running());
    EXPECT_TRUE(ready.IsReady()) << "a stopped run's list sets the event";
    EXPECT_EQ(sim.RequestsOf("THUMB").size(), 5u) << "only the first run asked";
}

TEST(ClipServerReadyEvent, ATurnWaitsForTheEventOrTheStopAndGoesOnAfterItsLimit)
{
    orvia::ThreadEvent ready(orvia::ThreadEvent::ResetMode::Manual, true);
    orvia::ThreadEvent stop;
    EXPECT_TRUE(orvia::assetbrowser::CQueltaReady::TakeTurn(ready, stop));
    EXPECT_FALSE(ready.IsSet()) << "the turn holds the event";
    stop.Set();
    EXPECT_FALSE(orvia::assetbrowser::CQueltaReady::TakeTurn(ready, stop));
    stop.Reset();
    EXPECT_TRUE(orvia::assetbrowser::CQueltaReady::TakeTurn(ready, stop, 120)) << "after its limit";
}

TEST(ClipServerThumbnailCache, TheOldestPictureMakesRoomAndNamesMatchExactly)
{
    CQueltaThumbnailCache cache;
    for (size_t i = 0; i <= CQueltaThumbnailCache::kCapacity; ++i) {
        QueltaRecord record;
        record.name = QString::number(i);
        record.bitmap = QImage(2, 2, QImage::Format_RGB32);
        cache.Put(record);
        EXPECT_TRUE(record.bitmap.isNull()) << "moved, not copied";
    }
    EXPECT_EQ(cache.Size(), CQueltaThumbnailCache::kCapacity);
    EXPECT_FALSE(cache.Holds(QStringLiteral("0"))) << "the oldest went";
    EXPECT_TRUE(cache.Holds(QStringLiteral("1")));
    QueltaRecord withoutPicture;
    withoutPicture.name = QStringLiteral("none");
    cache.Put(withoutPicture);
    EXPECT_FALSE(cache.Holds(QStringLiteral("none")));
    QueltaRecord back;
    back.name = QStringLiteral("01");
    EXPECT_FALSE(cache.Take(back)) << "exact names only";
    back.name = QStringLiteral("1");
    EXPECT_TRUE(cache.Take(back));
    EXPECT_FALSE(back.bitmap.isNull());
    EXPECT_FALSE(cache.Holds(QStringLiteral("1")));
}

TEST(ClipServerInformation, AStillShowsItsFieldsAndAClipItsStreamsAndDuration)
{
    orvia::test::CBrowserClipServer sim;
    ASSERT_TRUE(sim.Start());
    orvia::sim::SimStill still = orvia::test::ColourStill(1, 2, 3, "Weather");
    still.info[16] = "North";
    still.info[19] = "Four";
    sim.server.PutStill("0012", still);
    QueltaRecord record;
    record.name = QStringLiteral("12");
    const orvia::assetbrowser::InfoLines stillLines = orvia::assetbrowser::ReadQueltaStillInfo(record);
    ASSERT_EQ(stillLines.size(), 5u);
    EXPECT_EQ(stillLines[0], std::make_pair(QStringLiteral("Descr"), QStringLiteral("Weather")));
    EXPECT_EQ(stillLines[1], std::make_pair(QStringLiteral("Field1"), QStringLiteral("North")));
    EXPECT_EQ(stillLines[4], std::make_pair(QStringLiteral("Field4"), QStringLiteral("Four")));
    record.name = QStringLiteral("77");
    const orvia::assetbrowser::InfoLines missing = orvia::assetbrowser::ReadQueltaStillInfo(record);
    ASSERT_EQ(missing.size(), 5u) << "the lines stay, empty";
    EXPECT_TRUE(missing[0].second.isEmpty());

    orvia::sim::SimClip clip;
    clip.event = 3;
    clip.info = {"Goal", "Main", "Crowd", "", "Commentary", "", "1830", "Key", "", "", "", "", "95"};
    sim.server.PutClip("Goal", clip);
    record.name = QStringLiteral("Goal");
    const orvia::assetbrowser::InfoLines clipLines = orvia::assetbrowser::ReadQueltaClipInfo(record);
    std::vector<QString> labels;
    for (const auto& line : clipLines)
        labels.push_back(line.first);
    EXPECT_EQ(labels, (std::vector<QString>{"Descr", "Strm 1", "S1 Audio 1", "S1 Audio 3", "Strm 2", "Duration"}))
        << "no S2 Audio line for a second stream without audio";
    EXPECT_EQ(clipLines.back().second, "01:01:00") << "1830 frames at 30 per second";
    record.name = QStringLiteral("Nothing");
    EXPECT_TRUE(orvia::assetbrowser::ReadQueltaClipInfo(record).empty()) << "an empty menu";
}

} // namespace
