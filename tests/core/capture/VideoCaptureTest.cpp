// The SD boards' video capture commands: the command strings each operation
// sends, the checks and bounded waits of a transfer, frames saved as image
// files by their checked extension, and the canvas node a picture becomes.

#include "core/capture/VideoCapture.h"
#include "core/ports/CaptureCanvas.h"
#include "core/ports/SdBoardController.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

#include <map>
#include <sys/stat.h>
#include <vector>

namespace {

using orvia::CVideoCapture;
using orvia::ISdBoardController;
using Sent = std::vector<std::pair<int32_t, QByteArray>>;

// Channels 0 to 3 exist with `lines` lines; each picture is one colour.
class FakeBoard : public ISdBoardController
{
public:
    int32_t CheckChannel(int32_t channel) const override
    {
        return channel > 5 ? kChannelAboveRange : channel >= 0 && channel <= 3 ? kChannelUsable : kChannelMissing;
    }
    int32_t ReadFrame(std::vector<uint8_t>* pixels, int32_t channel, bool full) override
    {
        ++reads;
        if (CheckChannel(channel) != kChannelUsable)
            return CheckChannel(channel);
        const int32_t rows = full ? lines : lines - kReducedLinesLeftOut;
        pixels->clear();
        for (int32_t i = 0; i < rows * (full ? kFullLineWidth : kReducedLineWidth); ++i)
            pixels->insert(pixels->end(), {0xC0, 0x40, 0x20, 0xFF});
        return kChannelUsable;
    }
    bool IsBusy(int32_t channel) const override { return busyPolls.count(channel) && busyPolls.at(channel)-- > 0; }
    int32_t LineCount(int32_t channel) const override { return CheckChannel(channel) == kChannelUsable ? lines : 0; }
    bool Send(const QByteArray& command, int32_t channel) override
    {
        if (CheckChannel(channel) != kChannelUsable)
            return false;
        sent.push_back({channel, command});
        return true;
    }
    Sent sent;
    mutable std::map<int32_t, int> busyPolls;
    int reads = 0;
    int32_t lines = 30;
};

// A canvas whose current scene holds named nodes of a kind.
class FakeCanvas : public orvia::ICaptureCanvas
{
public:
    bool HasMainFrame() const override { return true; }
    bool HasActiveView() const override { return true; }
    bool HasCurrentScene() const override { return true; }
    NodeContent FindNode(const QString& name) const override
    {
        return nodes.count(name) ? nodes.at(name) : NodeContent::Missing;
    }
    QSize CanvasSize() const override { return QSize(720, 50); }
    void MakeCurrent() override { ++madeCurrent; }
    void ReloadImage(const QString&, const orvia::CapturePicture& picture) override
    {
        ++reloaded;
        last = picture;
    }
    bool AddImage(const QString& name, const orvia::CapturePicture& picture) override
    {
        last = picture;
        if (refuseLoads)
            return false;
        ++added;
        nodes[name] = NodeContent::Image;
        return true;
    }
    void Invalidate() override { ++invalidated; }
    std::map<QString, NodeContent> nodes;
    orvia::CapturePicture last;
    bool refuseLoads = false;
    int added = 0, reloaded = 0, madeCurrent = 0, invalidated = 0;
};

TEST(VideoCapture, EachCommandSendsItsStrings)
{
    FakeBoard board;
    CVideoCapture capture(&board);
    capture.CaptureAllSamples(10, 1, 3, 1);
    capture.DisplaySample(2, true, 1);
    capture.DisplaySample(2, false, 1);
    capture.CaptureSample(4, 1, 0);
    capture.VideoCaptureSample(5, 1, 1);
    capture.VideoCaptureDisplay(12, false, 1);
    capture.Display(0, false, 1);
    capture.Display(9, true, 1);
    capture.Display(8, false, 1);
    capture.DisplayAllSamples(true, 1);
    capture.Blank(1);
    capture.CapturePreviewVideoDisplayOn(2);
    capture.CapturePreviewVideoDisplayOff(2);
    capture.CaptureCleanMotionArtifacts(1);
    capture.Blank(7); // a channel the board refuses: nothing sent
    const Sent expected{
        {1, "\\VZ\\S\\4\\10\\1\\\\"}, {1, "\\VZ\\B\\0\\\\"},    {1, "\\VZ\\F\\2\\1\\\\"}, {1, "\\VZ\\F\\2\\\\"},
        {1, "\\VZ\\S\\1\\0\\0\\\\"},  {1, "\\VZ\\B\\4\\\\"},    {1, "\\VZ\\S\\1\\0\\1\\\\"}, {1, "\\VZ\\B\\5\\\\"},
        {1, "\\VZ\\F\\12\\\\"},       {1, "\\VZ\\F\\8\\\\"},    {1, "\\VZ\\F\\0\\1\\\\"}, {1, "\\PB\\\\"},
        {2, "\\VD\\1\\\\"},           {2, "\\VD\\0\\\\"},       {1, "\\VN\\\\"},
    };
    EXPECT_EQ(board.sent, expected) << "Display 0 and 9 send nothing";

    CVideoCapture none;
    none.CaptureAllSamples(1, 1, 1, 1);
    EXPECT_EQ(none.Transfer(0, 1, "m"), CVideoCapture::kNoBoard);
    EXPECT_EQ(none.SaveFrame(1, QStringLiteral("/tmp/x.jpg")), CVideoCapture::kNoBoard);
}

TEST(VideoCapture, TransferChecksTheChannelsAndWaitsBoundedly)
{
    FakeBoard board;
    int sleeps = 0;
    CVideoCapture capture(&board, [&](int32_t ms) {
        EXPECT_EQ(ms, CVideoCapture::kBusyPollMs);
        ++sleeps;
    });
    EXPECT_EQ(capture.Transfer(9, 1, "m"), CVideoCapture::kAirUnusable);
    EXPECT_EQ(capture.Transfer(0, 4, "m"), CVideoCapture::kCaptureUnusable);
    EXPECT_EQ(capture.Transfer(1, 1, "m"), CVideoCapture::kSameChannel);
    EXPECT_TRUE(board.sent.empty()) << "the same channels send nothing";

    board.busyPolls[0] = 1000;
    EXPECT_EQ(capture.Transfer(0, 1, "m"), CVideoCapture::kChannelsBusy);
    EXPECT_EQ(sleeps, 51);
    EXPECT_TRUE(board.sent.empty());

    sleeps = 0;
    board.busyPolls[0] = 3;
    EXPECT_EQ(capture.Transfer(0, 1, "news"), CVideoCapture::kDone);
    EXPECT_EQ(sleeps, 3);
    EXPECT_EQ(board.sent, (Sent{{0, "\\VC\\1\\D\\N\\0\\\\"}, {0, "news"}}));

    // Busy again after the copy command: it stays unsent.
    board.sent.clear();
    sleeps = 0;
    struct BusyAfterCopy : FakeBoard
    {
        bool IsBusy(int32_t channel) const override { return channel == 0 && !sent.empty(); }
    } after;
    CVideoCapture second(&after, [&](int32_t) { ++sleeps; });
    EXPECT_EQ(second.Transfer(0, 1, "news"), CVideoCapture::kAirBusyAfterCopy);
    EXPECT_EQ(after.sent, (Sent{{0, "\\VC\\1\\D\\N\\0\\\\"}}));
    EXPECT_EQ(sleeps, 51);
}

bool IsFile(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

TEST(VideoCapture, SaveFrameWritesTheKindItsExtensionNames)
{
    FakeBoard board;
    CVideoCapture capture(&board);
    orvia::test::TempDir dir;
    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(dir.file("grab.PNG"))), CVideoCapture::kBadExtension);
    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(dir.file("grab"))), CVideoCapture::kBadExtension);
    EXPECT_EQ(board.reads, 0) << "refused before the board is read";

    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(dir.file("grab.JPG"))), CVideoCapture::kDone);
    EXPECT_EQ(orvia::test::readFile(dir.file("grab.JPG")).substr(0, 3), std::string("\xFF\xD8\xFF", 3));
    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(dir.file("grab.bmp"))), CVideoCapture::kDone);
    EXPECT_EQ(orvia::test::readFile(dir.file("grab.bmp")).substr(0, 2), "BM");
    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(dir.file("grab.tif"))), CVideoCapture::kDone);
    EXPECT_EQ(orvia::test::readFile(dir.file("grab.tif")).substr(0, 2), "II");

    // A coder prefix or a pipe in the client's path is part of a file name,
    // never a coder or a command: the file is written as the extension says.
    const std::string prefixed = dir.file("msl:grab.jpg");
    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(prefixed)), CVideoCapture::kDone);
    EXPECT_EQ(orvia::test::readFile(prefixed).substr(0, 3), std::string("\xFF\xD8\xFF", 3));
    const std::string piped = dir.file("|touch pwned.tga");
    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(piped)), CVideoCapture::kDone);
    EXPECT_TRUE(IsFile(piped));
    EXPECT_FALSE(IsFile(dir.file("pwned.tga")));

    // No fixed path length.
    const std::string deep = dir.file(std::string(250, 'd'));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
    const std::string longPath = deep + "/" + std::string(120, 'f') + ".jpg";
    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(longPath)), CVideoCapture::kDone);
    EXPECT_TRUE(IsFile(longPath));

    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(dir.file("no/such/folder.jpg"))),
              CVideoCapture::kFileNotWritten);
    board.lines = 5; // no lines left once the reduced read leaves five out
    EXPECT_EQ(capture.SaveFrame(1, QString::fromStdString(dir.file("empty.jpg"))), CVideoCapture::kPixelsRefused);
}

// A grab over an older one that cannot be written whole (no file may grow
// past a few bytes, as on a full disk) says so and keeps the older grab.
TEST(VideoCapture, ASaveThatCannotBeWrittenWholeKeepsTheOlderFrame)
{
    FakeBoard board;
    CVideoCapture capture(&board);
    orvia::test::TempDir dir;
    const std::string path = dir.file("grab.bmp");
    ASSERT_EQ(capture.SaveFrame(1, QString::fromStdString(path)), CVideoCapture::kDone);
    const std::string old = orvia::test::readFile(path);
    int32_t result = CVideoCapture::kDone;
    {
        orvia::test::ScopedFileSizeLimit full(16);
        ASSERT_TRUE(full.Held());
        result = capture.SaveFrame(1, QString::fromStdString(path));
    }
    EXPECT_EQ(result, CVideoCapture::kFileNotWritten);
    EXPECT_EQ(orvia::test::readFile(path), old);
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("grab.bmp")});
}

TEST(VideoCapture, TransferToCanvasReusesTheVideoCaptureNode)
{
    FakeBoard board;
    CVideoCapture capture(&board);
    FakeCanvas canvas;
    EXPECT_EQ(capture.TransferToCanvas(1, nullptr), CVideoCapture::kNoMainFrame);
    EXPECT_EQ(capture.TransferToCanvas(1, &canvas), CVideoCapture::kDone);
    EXPECT_EQ(capture.TransferToCanvas(1, &canvas), CVideoCapture::kDone);
    EXPECT_EQ(canvas.added, 1);
    EXPECT_EQ(canvas.reloaded, 1);
    EXPECT_EQ(canvas.invalidated, 2);
    EXPECT_EQ(canvas.last.width, 710);
    EXPECT_EQ(canvas.last.height, 25);
    EXPECT_DOUBLE_EQ(canvas.last.scaleX, 710.0 / 720.0);
    EXPECT_DOUBLE_EQ(canvas.last.scaleY, 25.0 / 50.0);
    EXPECT_EQ(canvas.last.referenceWidth, 720);
    EXPECT_EQ(canvas.last.referenceHeight, 50);

    const QString name = QString::fromLatin1(CVideoCapture::kCaptureNodeName);
    canvas.nodes[name] = orvia::ICaptureCanvas::NodeContent::NoObject;
    EXPECT_EQ(capture.TransferToCanvas(1, &canvas), CVideoCapture::kNodeWithoutObject);
    canvas.nodes[name] = orvia::ICaptureCanvas::NodeContent::OtherObject;
    canvas.refuseLoads = true;
    EXPECT_EQ(capture.TransferToCanvas(1, &canvas), CVideoCapture::kImageNotLoaded);
    EXPECT_EQ(canvas.nodes[name], orvia::ICaptureCanvas::NodeContent::OtherObject) << "the other object is left alone";
    CVideoCapture noBoard;
    EXPECT_EQ(noBoard.TransferToCanvas(1, &canvas), CVideoCapture::kNoBoard);
}

} // namespace
