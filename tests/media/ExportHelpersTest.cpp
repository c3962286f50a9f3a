// The exports' shared steps: straight alpha with and without the red and
// blue swap, inverted and grey alpha, fields and rows, the codecs the movie
// writers take, compression names, and error texts kept by their callers.

#include "media/export/ExportHelpers.h"
#include "media/export/ExportReporter.h"
#include "platform/prompt/PromptRequest.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Pixels = std::vector<uint8_t>;

TEST(ExportHelpers, UnpremultiplyAndSwapGivesStraightSwappedColour)
{
    const struct
    {
        Pixels in;
        bool hasAlpha;
        Pixels out;
    } cases[] = {
        {{100, 50, 25, 128}, true, {50, 100, 199, 128}},
        {{100, 50, 25, 0}, true, {0, 0, 0, 0}},           // no alpha: no colour
        {{200, 200, 200, 100}, true, {255, 255, 255, 100}}, // clamped
        {{255, 255, 255, 255}, true, {255, 255, 255, 255}},
        {{1, 2, 3, 4, 5, 6}, false, {3, 2, 1, 6, 5, 4}},    // swap only
    };
    for (const auto& c : cases) {
        Pixels pixels = c.in;
        const int32_t width = static_cast<int32_t>(pixels.size() / (c.hasAlpha ? 4 : 3));
        orvia::UnpremultiplyAndSwap(pixels.data(), width, 1, c.hasAlpha);
        EXPECT_EQ(pixels, c.out) << int(c.in[0]) << " " << int(c.in[3]);
    }
}

TEST(ExportHelpers, ConvertAlphaStepsInOrder)
{
    const struct
    {
        bool unpremultiply, invert, grey;
        Pixels out;
    } cases[] = {
        {false, true, false, {100, 50, 25, 127, 9, 8, 7, 255}},  // invert only: colours kept
        {true, false, false, {199, 100, 50, 128, 255, 255, 255, 0}},
        {false, true, true, {127, 127, 127, 127, 255, 255, 255, 255}},
        {false, false, false, {100, 50, 25, 128, 9, 8, 7, 0}},    // nothing asked
    };
    for (const auto& c : cases) {
        Pixels pixels = {100, 50, 25, 128, 9, 8, 7, 0};
        orvia::ConvertAlpha(pixels.data(), 2, 1, c.unpremultiply, c.invert, c.grey);
        EXPECT_EQ(pixels, c.out) << c.unpremultiply << c.invert << c.grey;
    }
    orvia::ConvertAlpha(nullptr, 0, 0, true, true, true); // an empty picture
}

TEST(ExportHelpers, FieldsAndRows)
{
    // Three rows of one RGB pixel: rows 0 and 2 are the field.
    const Pixels source = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    Pixels field(9, 0);
    orvia::CopyField(source.data(), field.data(), 1, 3, false);
    EXPECT_EQ(field, (Pixels{1, 1, 1, 0, 0, 0, 3, 3, 3}));
    Pixels strided(10, 0);
    orvia::CopyRows(source.data(), strided.data(), 5, 3, 2);
    EXPECT_EQ(strided, (Pixels{1, 1, 1, 0, 0, 2, 2, 2, 0, 0}));
    // A negative stride lays the rows upward: bottom-up becomes top-down.
    Pixels upright(9, 0);
    orvia::CopyRows(source.data(), upright.data() + 6, -3, 3, 3);
    EXPECT_EQ(upright, (Pixels{3, 3, 3, 2, 2, 2, 1, 1, 1}));
}

TEST(ExportHelpers, CodecsAreKnownByTheirExactFourBytes)
{
    using orvia::CodecFourCc;
    const struct
    {
        uint32_t code;
        bool known;
        bool sdOnly;
    } cases[] = {
        {CodecFourCc('m', 'j', 'p', 'g'), true, false}, {CodecFourCc('d', 'v', 's', 'd'), true, true},
        {CodecFourCc('d', 'v', '2', '5'), true, true},  {CodecFourCc('d', 'v', '5', '0'), true, true},
        {CodecFourCc('m', 'm', 'e', 's'), true, true},  {CodecFourCc('D', 'V', 'S', 'D'), false, true},
        {CodecFourCc('h', '2', '6', '4'), false, true},
    };
    for (const auto& c : cases) {
        bool sdOnly = true; // an unknown code leaves it alone
        EXPECT_EQ(orvia::ClassifyCodec(c.code, &sdOnly), c.known) << std::hex << c.code;
        EXPECT_EQ(sdOnly, c.sdOnly) << std::hex << c.code;
    }
}

TEST(ExportHelpers, CompressionNames)
{
    EXPECT_EQ(orvia::CompressionName(0), QStringLiteral("None"));
    EXPECT_EQ(orvia::CompressionName(1), QStringLiteral("RLE"));
    EXPECT_EQ(orvia::CompressionName(2), QStringLiteral("None"));
    EXPECT_TRUE(orvia::IsRleCompression(QStringLiteral("rle")));
    EXPECT_FALSE(orvia::IsRleCompression(QStringLiteral("None")));
}

// Two threads asking for different texts each keep their own.
TEST(ExportHelpers, ErrorTextsBelongToTheirCallers)
{
    const std::string notFound = orvia::GetErrorText(ENOENT);
    const std::string denied = orvia::GetErrorText(EACCES);
    EXPECT_EQ(notFound, std::string(std::strerror(ENOENT)));
    EXPECT_NE(notFound, denied);
    std::vector<std::thread> threads;
    std::vector<bool> kept(4, true);
    for (size_t i = 0; i < kept.size(); ++i) {
        threads.emplace_back([&, i] {
            const int code = i % 2 ? EACCES : ENOENT;
            const std::string& expected = i % 2 ? denied : notFound;
            for (int n = 0; n < 2000; ++n) {
                if (orvia::GetErrorText(code) != expected)
                    kept[i] = false;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(kept, std::vector<bool>(4, true));
}

// Every message is logged on "Main"; only an interactive export shows a box,
// and answers its button.
TEST(ExportHelpers, ExportMessagesAreLoggedAndShownOnlyWhenInteractive)
{
    orvia::test::LogCapture log;
    std::vector<QString> shown;
    const auto box = [&shown](const QString& text) {
        shown.push_back(text);
        return orvia::IDCANCEL;
    };
    EXPECT_EQ(orvia::CExportReporter(false, box).ReportExportMessage("Cannot save at this image size"), orvia::IDOK);
    EXPECT_TRUE(shown.empty()) << "an unattended export shows nothing";
    EXPECT_EQ(orvia::CExportReporter(true, box).ReportExportMessageW(QStringLiteral("Could not save clip")),
              orvia::IDCANCEL);
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("Could not save clip")});
    const auto lines = log.LevelLines("Main");
    ASSERT_EQ(lines.size(), 2u);
    const char* const expected[] = {"Cannot save at this image size", "Could not save clip"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, 7);
        EXPECT_NE(lines[i].second.find(expected[i]), std::string::npos) << lines[i].second;
    }
}

// A canvas that notes what it is asked to draw and the capture flag then.
class NotedCanvasPixels : public orvia::ICanvasPixels
{
public:
    bool HasOffscreenCapture() const override { return offscreen; }
    bool CapturePixels(const orvia::CanvasPixelRequest& request) override
    {
        drawn.push_back(request);
        flagWhileDrawn.push_back(flag);
        return true;
    }
    void SetCaptureFlag(bool on) override { flag = on; }
    bool offscreen = true;
    bool flag = false;
    std::vector<orvia::CanvasPixelRequest> drawn;
    std::vector<bool> flagWhileDrawn;
};

// Off screen the canvas reads into the caller's buffer itself; else it only
// draws (as RGBA), and a request to draw only reads nothing. The locked
// read holds the capture flag while the canvas draws.
TEST(ExportHelpers, TheCanvasIsReadOffScreenOrDrawnForTheReadBuffer)
{
    Pixels buffer(16, 0);
    orvia::CanvasPixelRequest request;
    request.width = 2;
    request.height = 2;
    request.pixels = buffer.data();
    request.format = 0x80E1; // GL_BGRA
    NotedCanvasPixels canvas;
    ASSERT_TRUE(orvia::ReadCanvasPixelsLocked(canvas, request));
    ASSERT_EQ(canvas.drawn.size(), 1u);
    EXPECT_EQ(canvas.drawn[0].pixels, buffer.data());
    EXPECT_EQ(canvas.drawn[0].format, 0x80E1u);
    EXPECT_EQ(canvas.flagWhileDrawn, std::vector<bool>{true});
    EXPECT_FALSE(canvas.flag) << "cleared afterwards";

    canvas.offscreen = false;
    request.renderOnly = true;
    ASSERT_TRUE(orvia::ReadCanvasPixels(canvas, request));
    ASSERT_EQ(canvas.drawn.size(), 2u);
    EXPECT_EQ(canvas.drawn[1].pixels, nullptr) << "drawn into the current context";
    EXPECT_EQ(canvas.drawn[1].format, 0x1908u) << "as RGBA";
    EXPECT_EQ(canvas.flagWhileDrawn[1], false);
}

} // namespace
