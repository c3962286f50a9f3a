// The video capture tool over outputs of its own: the source list and the
// binding (the last output listed, the window output left out, the live
// view switched off on the output left), a one-sample input forcing sample
// 1 and thumbnails off, the interval kept in 1 to 120, the grab and its
// samples, the offsets moving the picture (black where uncovered), a key
// grabbed after the fill un-premultiplying it, and Save: a still file of
// the grab, "Not a valid filetype" for any other extension.

#include "ui/sdboard/DialogVideoCapture.h"

#include "core/ports/CaptureCanvas.h"
#include "output/FrameBufferManager.h"
#include "output/effectsboard/LtvDdrLibrary.h"
#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"
#include "output/hdboard/FrameBufferSolvaneHD.h"
#include "output/hdboard/HdBoardClock.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/VideoInputCapture.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/SimHdBoards.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "ui/controls/SpinEditBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace video_capture_test {

using orvia::CFrameBuffer;

constexpr int32_t kCaptureWidth = 64;
constexpr int32_t kCaptureHeight = 48;

// An output with a video input whose grabs the test sets (no board
// standard: its picture is 64 x 48).
class CaptureOutput : public CFrameBuffer, public orvia::IVideoInputCapture
{
public:
    CaptureOutput(int32_t number, int32_t kind, int32_t samples) : CFrameBuffer(nullptr), m_kind(kind), m_samples(samples)
    {
        SetNumber(number);
    }
    int32_t GetOutputKind() const override { return m_kind; }
    bool HasVideoInput() const override { return true; }
    int32_t GetWidth() override { return kCaptureWidth; }
    int32_t GetHeight() override { return kCaptureHeight; }
    int32_t GetSampleCount() const override { return m_samples; }
    bool CanConfigureVideoInput() const override { return true; }
    bool HasKeyInput() const override { return false; }
    bool CaptureSample(int32_t sample) override
    {
        grabs.push_back(sample);
        return true;
    }
    bool DisplaySample(int32_t sample) override
    {
        displayed.push_back(sample);
        return true;
    }
    bool ClearSample(int32_t sample) override
    {
        cleared.push_back(sample);
        return true;
    }
    bool GetCapturedPixels(std::vector<uint32_t>* pixels) override
    {
        if (pictures.empty())
            return false;
        // Each grab reads the next picture; the last one stays.
        const size_t at = std::min(reads++, pictures.size() - 1);
        *pixels = pictures[at];
        return true;
    }

    std::vector<int32_t> grabs, displayed, cleared;
    std::vector<std::vector<uint32_t>> pictures;
    size_t reads = 0;

private:
    int32_t m_kind;
    int32_t m_samples;
};

class CaptureOutputs : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    orvia::ISceneOutput* GetFrameBuffer(int32_t number) const override
    {
        return number >= 0 && number < GetCount() ? buffers[static_cast<size_t>(number)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::vector<std::unique_ptr<CFrameBuffer>> buffers;
    int32_t current = 1;
};

QStringList CapturePromptTexts(const orvia::PromptCollector& prompts)
{
    QStringList texts;
    for (const orvia::PromptRecord& record : prompts.Records())
        texts << record.text;
    return texts;
}

constexpr int32_t kCaptureSd = 8;
constexpr int32_t kCaptureVirtual = 16;

class VideoCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        owner = std::make_unique<QWidget>();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("VideoCapture"));
        outputs.buffers.push_back(std::make_unique<CaptureOutput>(0, 1, 1)); // the canvas
    }
    void TearDown() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("VideoCapture")); }

    CaptureOutput& Add(int32_t kind, int32_t samples)
    {
        const auto number = static_cast<int32_t>(outputs.buffers.size());
        outputs.buffers.push_back(std::make_unique<CaptureOutput>(number, kind, samples));
        return static_cast<CaptureOutput&>(*outputs.buffers.back());
    }
    std::unique_ptr<CDialogVideoCapture> Open()
    {
        return std::make_unique<CDialogVideoCapture>(owner.get(), [this]() -> orvia::IFrameBufferManager* { return &outputs; });
    }
    // A picture of the output's size whose pixel (x, y) is `colour(x, y)`.
    template <typename Colour>
    static std::vector<uint32_t> Picture(const CDialogVideoCapture& dialog, Colour colour)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(dialog.VideoWidth()) * dialog.VideoHeight());
        for (int32_t y = 0; y < dialog.VideoHeight(); ++y)
            for (int32_t x = 0; x < dialog.VideoWidth(); ++x)
                pixels[static_cast<size_t>(y) * dialog.VideoWidth() + x] = colour(x, y);
        return pixels;
    }

    CaptureOutputs outputs;
    std::unique_ptr<QWidget> owner; // the dialogs' owner, the main window's part
};

TEST_F(VideoCapture, TheLastOutputListedIsBoundAndTheWindowOutputIsLeftOut)
{
    Add(kCaptureSd, 8);
    Add(1, 1); // a window output
    CaptureOutput& third = Add(kCaptureSd, 8);
    auto dialog = Open();
    ASSERT_EQ(dialog->SourceList()->count(), 2);
    EXPECT_EQ(dialog->SourceList()->itemText(0), QStringLiteral("FB1 Vid In"));
    EXPECT_EQ(dialog->SourceList()->itemText(1), QStringLiteral("FB3 Vid In"));
    EXPECT_EQ(dialog->BoundNumber(), 3);
    EXPECT_FALSE(dialog->Thumbnails()) << "the output's own feature";
    EXPECT_EQ(dialog->IntervalEdit()->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->VideoWidth(), kCaptureWidth);
    EXPECT_EQ(dialog->VideoHeight(), kCaptureHeight);
    third.SetFeature(CDialogVideoCapture::kFeatureThumbnails, true);
    dialog->Refresh();
    EXPECT_TRUE(dialog->Thumbnails());

    // View on, then another source: the output left has its live view off.
    dialog->ViewCheck()->click();
    EXPECT_NE(third.GetFeature(CDialogVideoCapture::kFeatureView), 0u);
    dialog->SourceList()->setCurrentIndex(0);
    dialog->OnSourceChanged();
    EXPECT_EQ(dialog->BoundNumber(), 1);
    EXPECT_EQ(third.GetFeature(CDialogVideoCapture::kFeatureView), 0u);
}

TEST_F(VideoCapture, OneSampleForcesSampleOneAndTurnsThumbnailsOff)
{
    CaptureOutput& single = Add(kCaptureVirtual, 1);
    single.SetFeature(CDialogVideoCapture::kFeatureThumbnails, true);
    auto dialog = Open();
    EXPECT_EQ(dialog->Sample(), 1);
    EXPECT_FALSE(dialog->Thumbnails());
    EXPECT_EQ(single.GetFeature(CDialogVideoCapture::kFeatureThumbnails), 0u);
    EXPECT_FALSE(dialog->SampleList()->isEnabled());
    EXPECT_FALSE(dialog->ThumbnailsCheck()->isEnabled());
    EXPECT_FALSE(dialog->IntervalEdit()->isEnabled());

    // A grab of a one-sample output that is no SD board shows its sample.
    dialog->Button(QStringLiteral("Capture"))->click();
    EXPECT_EQ(single.grabs, std::vector<int32_t>{1});
    EXPECT_TRUE(single.displayed.empty()) << "one sample: nothing to choose from";
}

TEST_F(VideoCapture, TheIntervalStaysInOneTo120)
{
    Add(kCaptureSd, 8);
    auto dialog = Open();
    struct Case
    {
        const char* typed;
        const char* kept;
    };
    for (const Case c : {Case{"0", "1"}, Case{"121", "120"}, Case{"7", "7"}, Case{"", "1"}, Case{"1200", "120"}, Case{"999", "120"}}) {
        dialog->IntervalEdit()->setText(QString::fromLatin1(c.typed));
        dialog->ClampInterval();
        EXPECT_EQ(dialog->IntervalEdit()->text(), QString::fromLatin1(c.kept)) << c.typed;
    }
}

TEST_F(VideoCapture, SamplesAreGrabbedShownAndCleared)
{
    CaptureOutput& board = Add(kCaptureSd, 8);
    auto dialog = Open();
    dialog->SampleList()->setCurrentIndex(3);
    dialog->Button(QStringLiteral("Capture"))->click();
    dialog->Button(QStringLiteral("Display"))->click();
    dialog->Button(QStringLiteral("Clear"))->click();
    EXPECT_EQ(board.grabs, std::vector<int32_t>{3});
    EXPECT_EQ(board.displayed, std::vector<int32_t>{3}) << "an SD board's grab shows nothing by itself";
    EXPECT_EQ(board.cleared, std::vector<int32_t>{3});
    dialog->SampleList()->setCurrentIndex(0); // "Multiple"
    dialog->Button(QStringLiteral("Display"))->click();
    EXPECT_EQ(board.displayed.back(), 0);
}

TEST(VideoCaptureShift, OffsetsOfOneHundredMoveThePictureAndBlackenWhatTheyUncover)
{
    constexpr int32_t width = 300;
    constexpr int32_t height = 200;
    const auto picture = [] {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>(i) | 0xFF000000u;
        return pixels;
    };
    const auto at = [](const std::vector<uint32_t>& p, int32_t x, int32_t y) {
        return p[static_cast<size_t>(y) * width + x];
    };
    const std::vector<uint32_t> original = picture();
    struct Case
    {
        int32_t dx, dy;
    };
    for (const Case c : {Case{100, 0}, Case{-100, 0}, Case{0, 100}, Case{0, -100}, Case{100, -100}}) {
        std::vector<uint32_t> moved = picture();
        CDialogVideoCapture::ShiftPixels(moved, width, height, c.dx, c.dy);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const int32_t fromX = x - c.dx;
                const int32_t fromY = y - c.dy;
                const bool covered = fromX >= 0 && fromX < width && fromY >= 0 && fromY < height;
                ASSERT_EQ(at(moved, x, y), covered ? at(original, fromX, fromY) : 0u)
                    << c.dx << "," << c.dy << " at " << x << "," << y;
            }
        }
    }
    std::vector<uint32_t> gone = picture();
    CDialogVideoCapture::ShiftPixels(gone, width, height, 0, height + 5);
    EXPECT_EQ(std::count(gone.begin(), gone.end(), 0u), static_cast<long>(gone.size())) << "the whole height or more";
}

TEST(VideoCaptureKey, TheFillIsUnpremultipliedByTheKeysFirstByte)
{
    EXPECT_EQ(CDialogVideoCapture::Unpremultiplied(0, 0), 0);
    EXPECT_EQ(CDialogVideoCapture::Unpremultiplied(1, 0), 255);
    EXPECT_EQ(CDialogVideoCapture::Unpremultiplied(64, 128), 128); // floor(64 * 255/128 + 0.5)
    EXPECT_EQ(CDialogVideoCapture::Unpremultiplied(200, 100), 255) << "at most 255";
    EXPECT_EQ(CDialogVideoCapture::Unpremultiplied(10, 255), 10);

    // Bytes in memory: fill (64, 32, 16, 0) and key (128, x, x, x).
    std::vector<uint32_t> fill = {0x00102040u, 0x00FFFFFFu};
    const std::vector<uint32_t> key = {0x77777780u, 0x00000000u};
    CDialogVideoCapture::CombineKey(fill, key);
    EXPECT_EQ(fill[0], 0x80204080u); // (128, 64, 32) and alpha 128
    EXPECT_EQ(fill[1], 0x00FFFFFFu) << "a key of 0: every colour but 0 becomes 255, alpha 0";
}

// The canvas of the scene's "Video Capture" node, noting the pictures.
class NotedCaptureCanvas : public orvia::ICaptureCanvas
{
public:
    bool HasMainFrame() const override { return true; }
    bool HasActiveView() const override { return true; }
    bool HasCurrentScene() const override { return true; }
    NodeContent FindNode(const QString& name) const override
    {
        return name == QLatin1String(CDialogVideoCapture::kTimelineNodeName) && added > 0 ? NodeContent::Image
                                                                                           : NodeContent::Missing;
    }
    QSize CanvasSize() const override { return QSize(720, 486); }
    void MakeCurrent() override {}
    void ReloadImage(const QString&, const orvia::CapturePicture& picture) override
    {
        ++reloaded;
        Keep(picture);
    }
    bool AddImage(const QString&, const orvia::CapturePicture& picture) override
    {
        ++added;
        Keep(picture);
        return true;
    }
    void Invalidate() override { ++invalidated; }
    void LockRendering(bool lock) override { locks.push_back(lock); }

    void Keep(const orvia::CapturePicture& picture)
    {
        first.assign(picture.pixels, picture.pixels + 4);
        width = picture.width;
        adjusted = picture.adjustedPlacement;
        lockedWhileKept = locks.size() == 1 && locks[0];
    }
    int added = 0, reloaded = 0, invalidated = 0;
    std::vector<bool> locks;
    bool adjusted = false, lockedWhileKept = false;
    int32_t width = 0;
    std::vector<uint8_t> first; // the first pixel, RGBA
};

TEST_F(VideoCapture, AddTimelineTwiceReusesTheNodeAndAKeyGrabUnpremultipliesTheFill)
{
    CaptureOutput& board = Add(kCaptureSd, 8);
    board.SetFeature(CDialogVideoCapture::kFeatureHasKey, true);
    auto dialog = Open();
    // Fill: 64 in every colour byte; key: 128 (blue, green, red, alpha in memory).
    board.pictures.push_back(Picture(*dialog, [](int32_t, int32_t) { return 0xFF404040u; }));
    board.pictures.push_back(Picture(*dialog, [](int32_t, int32_t) { return 0xFF808080u; }));
    NotedCaptureCanvas canvas;
    orvia::ScopedService<orvia::ICaptureCanvas> canvasService(&canvas);
    orvia::PromptCollector prompts;

    dialog->Button(QStringLiteral("Add Timeline"))->click();
    EXPECT_EQ(CapturePromptTexts(prompts), QStringList{QStringLiteral("Please connect key channel")});
    EXPECT_EQ(board.grabs.size(), 1u) << "the key's grab";
    EXPECT_EQ(canvas.added, 1);
    EXPECT_EQ(canvas.width, dialog->VideoWidth());
    EXPECT_EQ(canvas.first, (std::vector<uint8_t>{128, 128, 128, 128}));

    board.SetFeature(CDialogVideoCapture::kFeatureHasKey, false);
    dialog->Refresh();
    dialog->Button(QStringLiteral("Add Timeline"))->click();
    EXPECT_EQ(canvas.added, 1) << "the node exists: its image is reused";
    EXPECT_EQ(canvas.reloaded, 1);
    EXPECT_EQ(canvas.first, (std::vector<uint8_t>{128, 128, 128, 255})) << "no key: opaque";
    EXPECT_EQ(canvas.invalidated, 2);
}

TEST_F(VideoCapture, AddTimelinePlacesUnderTheRenderLockAndAdjustedWhileXYViewAdjustIsOn)
{
    CaptureOutput& board = Add(kCaptureSd, 8);
    auto dialog = Open();
    board.pictures.push_back(Picture(*dialog, [](int32_t, int32_t) { return 0xFF404040u; }));
    board.pictures.push_back(Picture(*dialog, [](int32_t, int32_t) { return 0xFF404040u; }));
    NotedCaptureCanvas canvas;
    orvia::ScopedService<orvia::ICaptureCanvas> canvasService(&canvas);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const int before = store.GetProfileInt(QStringLiteral("Preference"), QStringLiteral("XY VIEW ADJUST"), 0);

    store.WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("XY VIEW ADJUST"), 0);
    dialog->Button(QStringLiteral("Add Timeline"))->click();
    EXPECT_EQ(canvas.added, 1);
    EXPECT_FALSE(canvas.adjusted);
    EXPECT_TRUE(canvas.lockedWhileKept) << "the picture is placed while the view's render lock is held";
    EXPECT_EQ(canvas.locks, (std::vector<bool>{true, false}));

    canvas.locks.clear();
    store.WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("XY VIEW ADJUST"), 1);
    dialog->Button(QStringLiteral("Add Timeline"))->click();
    EXPECT_TRUE(canvas.adjusted);
    EXPECT_EQ(canvas.locks, (std::vector<bool>{true, false}));
    store.WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("XY VIEW ADJUST"), before);
}

TEST_F(VideoCapture, SaveWritesTheGrabAndRefusesOtherExtensions)
{
    CaptureOutput& board = Add(kCaptureSd, 8);
    auto dialog = Open();
    // Red left of column 10, blue from it on (blue, green, red, alpha in memory).
    board.pictures.push_back(
        Picture(*dialog, [](int32_t x, int32_t) { return x < 10 ? 0xFFFF0000u : 0xFF0000FFu; }));
    orvia::test::TempDir folder;
    const QString folderPath = QString::fromStdString(folder.path());
    orvia::PromptCollector prompts;

    QString chosen = folderPath + QStringLiteral("/frame.png");
    dialog->SetSavePathChooser([&chosen](QWidget*) { return chosen; });
    dialog->Button(QStringLiteral("Save"))->click();
    EXPECT_EQ(CapturePromptTexts(prompts), QStringList{QStringLiteral("Not a valid filetype")});
    EXPECT_FALSE(QFileInfo::exists(chosen));

    dialog->OffsetX()->setValue(5);
    chosen = folderPath + QStringLiteral("/frame.BMP");
    dialog->Button(QStringLiteral("Save"))->click();
    const QImage saved(chosen, "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.width(), dialog->VideoWidth());
    EXPECT_EQ(saved.height(), dialog->VideoHeight());
    EXPECT_EQ(saved.pixel(2, 2), qRgb(0, 0, 0)) << "moved 5 right: black where uncovered";
    EXPECT_EQ(saved.pixel(12, 2), qRgb(255, 0, 0));
    EXPECT_EQ(saved.pixel(20, 2), qRgb(0, 0, 255));
    EXPECT_EQ(prompts.Count(), 1u);
}


// An effects board on the simulated driver: the tool grabs its video input
// into the board's transfer frame, shows the grab on the board's output at
// once when asked and clears it again.
TEST_F(VideoCapture, AnEffectsBoardGrabsItsInputShowsItAndClearsIt)
{
    orvia::LtvDdrSettings settings;
    settings.programFolder = orvia::test::buildDir() + "/bin";
    settings.simulatedBoards = 1;
    orvia::CLtvDdrLibrary& library = orvia::CLtvDdrLibrary::Process();
    ASSERT_EQ(library.CountVexoBoards(settings), 1);
    void* driver = dlopen(settings.DriverPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(driver, nullptr);
    auto writes = reinterpret_cast<long long (*)(int32_t)>(dlsym(driver, "ltvSimWrites"));
    ASSERT_NE(writes, nullptr);
    dlclose(driver);
    {
        auto owned = std::make_unique<orvia::CFrameBufferLeitch>(nullptr, 0);
        orvia::CFrameBufferLeitch& board = *owned;
        ASSERT_TRUE(board.Open(orvia::CFrameBufferLeitch::kOpenOne, 0, 0));
        board.SetNumber(static_cast<int32_t>(outputs.buffers.size()));
        outputs.buffers.push_back(std::move(owned));
        auto dialog = Open();
        ASSERT_EQ(dialog->BoundNumber(), board.GetNumber());
        EXPECT_FALSE(dialog->SampleList()->isEnabled()) << "one sample";
        std::vector<uint32_t> grab;
        EXPECT_FALSE(board.GetCapturedPixels(&grab)) << "nothing grabbed yet";
        const long long before = writes(0);
        dialog->Button(QStringLiteral("Capture"))->click();
        ASSERT_TRUE(board.GetCapturedPixels(&grab));
        ASSERT_EQ(grab.size(), static_cast<size_t>(board.GetWidth()) * board.GetHeight());
        EXPECT_EQ(grab.front() >> 24, 255u) << "the input's alpha made opaque";
        EXPECT_EQ(writes(0), before) << "one sample: a grab is not shown by itself";
        dialog->Button(QStringLiteral("Display"))->click();
        EXPECT_GT(writes(0), before) << "the grab went to the board's output";
        dialog->Button(QStringLiteral("Clear"))->click();
        EXPECT_FALSE(board.GetCapturedPixels(&grab));
        const long long cleared = writes(0);
        dialog->Button(QStringLiteral("Display"))->click();
        EXPECT_EQ(writes(0), cleared) << "no grab to show";
        dialog.reset();
        outputs.buffers.pop_back();
    }
    library.UnloadLeitchLibraries();
}

// Every wait of the HD board passes at once.
class HdCaptureClock : public orvia::IHdBoardClock
{
public:
    void Sleep(int32_t milliseconds) override { now += milliseconds; }
    int64_t NowMs() const override { return now; }
    int64_t now = 0;
};

// An HD board on the simulated driver: listed with its video and program
// inputs; a grab from the program input asks the driver for it, with the
// output's two capture switches, and is shown and cleared to black.
TEST_F(VideoCapture, AnHdBoardGrabsFromItsProgramInputShowsItAndClearsToBlack)
{
    orvia::test::SimHdBoards sim(1);
    {
        auto owned = std::make_unique<orvia::CFrameBufferSolvaneHD>(nullptr, 2);
        orvia::CFrameBufferSolvaneHD& board = *owned;
        orvia::test::SimHdBoards::Set("boards", 1);
        board.SetClock(std::make_shared<HdCaptureClock>());
        ASSERT_TRUE(board.Open(1, 0, 0));
        board.SetNumber(static_cast<int32_t>(outputs.buffers.size()));
        board.SetFeature(7, true);
        outputs.buffers.push_back(std::move(owned));
        auto dialog = Open();
        ASSERT_EQ(dialog->SourceList()->count(), 2);
        EXPECT_EQ(dialog->SourceList()->itemText(1), QStringLiteral("FB%1 PGM In").arg(board.GetNumber()));
        dialog->SourceList()->setCurrentIndex(1);
        dialog->OnSourceChanged();
        orvia::test::SimHdBoards::ClearRecord();
        dialog->Button(QStringLiteral("Capture"))->click();
        EXPECT_EQ(orvia::test::SimHdBoards::LinesStartingWith("CaptureFrame("),
                  std::vector<std::string>{"CaptureFrame(0, 0, 1, 1)"});
        std::vector<uint32_t> grab;
        ASSERT_TRUE(board.GetCapturedPixels(&grab));
        EXPECT_EQ(grab.front(), 0x80808080u);
        const long long written = orvia::test::SimHdBoards::FramesWritten(0);
        dialog->Button(QStringLiteral("Display"))->click();
        EXPECT_EQ(orvia::test::SimHdBoards::FramesWritten(0), written + 1);
        dialog->Button(QStringLiteral("Clear"))->click();
        EXPECT_FALSE(board.GetCapturedPixels(&grab));
        EXPECT_EQ(orvia::test::SimHdBoards::FramesWritten(0), written + 2) << "the black frame";
        dialog.reset();
        outputs.buffers.pop_back();
    }
}

} // namespace video_capture_test
