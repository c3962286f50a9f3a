// The export engine over a moving red box: still names and formats, PNG
// depth by SaveAlpha, the pre-roll of the frames before the range, one
// export at a time, Escape, and AVI movies with their matte movie.

#include "document/DocumentTestSupport.h"
#include "document/export/AnimationSaver.h"
#include "document/export/ExportFileTypes.h"
#include "document/message/MessageFrameDefaults.h"
#include "gl/CGL.h"
#include "media/export/AviWriter.h"
#include "media/ports/CompressionDialogs.h"
#include "platform/services/ServiceSlot.h"
#include "output/EglTestSupport.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/TempDir.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <Magick++.h>
// ImageMagick defines pixel helpers as macros that other tests' names meet.
#undef SetPixelRGBA

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace orvia::test {
namespace {

constexpr int32_t kSaverWidth = 160;
constexpr int32_t kSaverHeight = 120;
constexpr int32_t kSaverBoxSide = 20;

// An opaque red square from its node's position; notes the frames drawn.
class SaverRedBox : public CPrimitive
{
public:
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        drawn.push_back(frame ? *frame : 0);
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(kSaverBoxSide, 0.0f, 0.0f);
        gl->Vertex3f(kSaverBoxSide, kSaverBoxSide, 0.0f);
        gl->Vertex3f(0.0f, kSaverBoxSide, 0.0f);
        gl->End();
        return true;
    }
    std::vector<int32_t> drawn;
};

// The colour type byte of a PNG file's header: 2 RGB, 6 RGBA.
int PngColourType(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(26);
    return head.size() == 26 ? static_cast<uint8_t>(head[25]) : -1;
}

// The packets of an AVI's first stream.
std::vector<std::vector<uint8_t>> AviPackets(const std::string& path)
{
    std::vector<std::vector<uint8_t>> packets;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0)
        return packets;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        packets.emplace_back(packet->data, packet->data + packet->size);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return packets;
}

class AnimationSaverExportTest : public EglFixture
{
protected:
    void SetUp() override
    {
        EnsureUiThread();
        m_buffer.SetPictureSize(kSaverWidth, kSaverHeight);
        m_scene.SetDefaultFrameBuffer(&m_buffer);
        m_box = new SaverRedBox;
        auto* node = new CNode(m_box, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        for (int32_t frame = 0; frame <= 12; ++frame)
            ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, frame, 10.0 + 10.0 * frame, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, 0, 50.0, 0, 0, nullptr, false));
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        EglFixture::TearDown();
    }
    AnimationSaveParams Request(const char* name, const char* extension, int32_t start, int32_t end) const
    {
        AnimationSaveParams request;
        request.path = QString::fromStdString(m_dir.file(name));
        request.extension = QString::fromLatin1(extension);
        request.startFrame = start;
        request.endFrame = end;
        request.control = AnimationSaveParams::kRetry;
        return request;
    }
    bool Save(const AnimationSaveParams& request, ExportHost host = {})
    {
        ExportFileType row;
        if (!ExportFileTypesOrDefault().FindFileTypeByExtension(request.extension, &row))
            return false;
        CAnimationSaver saver(m_scene, m_buffer, std::move(host));
        return saver.SaveAnimation(row, request);
    }
    QString File(const char* name) const { return QString::fromStdString(m_dir.file(name)); }
    // No temporary file is left in the folder.
    bool NoTemporaryFiles() const
    {
        return QDir(QString::fromStdString(m_dir.path())).entryList({QStringLiteral("OrvSaveAs_*")}, QDir::Files).isEmpty();
    }

    CSceneGraph m_scene{false};
    CFrameBuffer m_buffer{nullptr};
    SaverRedBox* m_box = nullptr;
    TempDir m_dir;
};

TEST_F(AnimationSaverExportTest, StillNamesFollowTheRangeAndTheRetries)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ASSERT_TRUE(Save(Request("clip", "tga", 4, 4)));
    EXPECT_TRUE(QFileInfo::exists(File("clip.tga")));
    ASSERT_TRUE(Save(Request("clip", "tga", 8, 10)));
    for (const char* name : {"clip0008.tga", "clip0009.tga", "clip0010.tga"})
        EXPECT_TRUE(QFileInfo::exists(File(name))) << name;
    EXPECT_TRUE(NoTemporaryFiles());
}

// The width and height of a PNG file from its header.
std::pair<int, int> PngSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    const QByteArray head = file.read(24);
    if (head.size() != 24)
        return {-1, -1};
    auto word = [&head](int at) {
        return static_cast<uint8_t>(head[at]) << 24 | static_cast<uint8_t>(head[at + 1]) << 16 |
               static_cast<uint8_t>(head[at + 2]) << 8 | static_cast<uint8_t>(head[at + 3]);
    };
    return {word(16), word(20)};
}

// The canvas is drawn at the size asked for, smaller or larger than the
// output; a size no off-screen canvas takes is refused and nothing written.
TEST_F(AnimationSaverExportTest, StillsTakeTheCanvasSizeAsked)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    const struct
    {
        const char* name;
        int32_t width;
        int32_t height;
        bool written;
    } cases[] = {
        {"small", 100, 60, true},
        {"large", 320, 240, true},
        {"huge", 9000, 120, false},
    };
    for (const auto& c : cases) {
        AnimationSaveParams request = Request(c.name, "png", 1, 1);
        request.canvasWidth = c.width;
        request.canvasHeight = c.height;
        EXPECT_EQ(Save(request), c.written) << c.name;
        const QString file = File(c.name) + QStringLiteral(".png");
        EXPECT_EQ(QFileInfo::exists(file), c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(PngSize(file), std::make_pair(c.width, c.height)) << c.name;
        }
    }
}

// The RGB bytes of a still, top row first.
struct SafeTitleStill
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;

    SafeTitleStill Part(int32_t x, int32_t y, int32_t w, int32_t h) const
    {
        SafeTitleStill part{w, h, {}};
        for (int32_t row = y; row < y + h; ++row) {
            const auto from = rgb.begin() + (static_cast<ptrdiff_t>(row) * width + x) * 3;
            part.rgb.insert(part.rgb.end(), from, from + static_cast<ptrdiff_t>(w) * 3);
        }
        return part;
    }
    bool operator==(const SafeTitleStill&) const = default;
};

SafeTitleStill ReadSafeTitleStill(const QString& path)
{
    Magick::Image image;
    image.read(path.toStdString());
    SafeTitleStill still{static_cast<int32_t>(image.columns()), static_cast<int32_t>(image.rows()), {}};
    still.rgb.resize(static_cast<size_t>(still.width) * static_cast<size_t>(still.height) * 3);
    image.write(0, 0, image.columns(), image.rows(), "RGB", Magick::CharPixel, still.rgb.data());
    return still;
}

// The main frame's canvas standard at half the output's size, square
// pixels, and a safe-title area nearer the top than the bottom.
class SafeTitleFrame : public MessageFrameDefaults
{
public:
    CS GetCanvasCS() const override { return CS(kSaverWidth / 2, kSaverHeight / 2, 1, 1, 0, 0, 29.97f); }
    std::optional<SafeTitleRect> GetSafeTitleRect() const override { return area; }
    std::optional<SafeTitleRect> area = SafeTitleRect{8.0f, 4.0f, 40.5f, 30.0f};
};

// Clip to Safe Title writes only the safe-title area, scaled from the canvas
// standard to the canvas: the very pixels of that part of the whole canvas,
// counted from the top as the canvas shows them. Without an area set, the
// centred 80 per cent of the standard.
TEST_F(AnimationSaverExportTest, ClipToSafeTitleWritesOnlyTheSafeTitleArea)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    SafeTitleFrame frame;
    ScopedService<IMessageFrame> installed(&frame);
    ASSERT_TRUE(Save(Request("whole", "png", 1, 1)));
    AnimationSaveParams clipped = Request("clipped", "png", 1, 1);
    clipped.options = AnimationSaveParams::kClipToSafeTitle;
    ASSERT_TRUE(Save(clipped));
    const SafeTitleStill whole = ReadSafeTitleStill(File("whole.png"));
    const SafeTitleStill part = ReadSafeTitleStill(File("clipped.png"));
    ASSERT_EQ(std::make_pair(whole.width, whole.height), std::make_pair(kSaverWidth, kSaverHeight));
    // Edges cut to whole pixels (8 to 48, 4 to 34), then doubled.
    ASSERT_EQ(std::make_pair(part.width, part.height), std::make_pair(80, 60));
    EXPECT_TRUE(part == whole.Part(16, 8, 80, 60));
    EXPECT_FALSE(part == whole.Part(16, kSaverHeight - 8 - 60, 80, 60)) << "not the area mirrored top to bottom";

    frame.area.reset();
    clipped.path = File("centred");
    ASSERT_TRUE(Save(clipped));
    const SafeTitleStill centred = ReadSafeTitleStill(File("centred.png"));
    ASSERT_EQ(std::make_pair(centred.width, centred.height), std::make_pair(128, 96));
    EXPECT_TRUE(centred == whole.Part(16, 12, 128, 96));
}

// The image type byte of a Targa file: 2 uncompressed true colour, 10 run-length.
int TargaImageType(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(3);
    return head.size() == 3 ? static_cast<uint8_t>(head[2]) : -1;
}

TEST_F(AnimationSaverExportTest, TargaRunLengthFollowsTheCompression)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ASSERT_TRUE(Save(Request("plain", "tga", 2, 2)));
    EXPECT_EQ(TargaImageType(File("plain.tga")), 2);
    AnimationSaveParams packed = Request("packed", "tga", 2, 2);
    packed.compression = AnimationSaveParams::kRunLength;
    ASSERT_TRUE(Save(packed));
    EXPECT_EQ(TargaImageType(File("packed.tga")), 10);
}

TEST_F(AnimationSaverExportTest, PngDepthFollowsSaveAlpha)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ASSERT_TRUE(Save(Request("opaque", "png", 2, 2)));
    EXPECT_EQ(PngColourType(File("opaque.png")), 2);
    AnimationSaveParams keyed = Request("keyed", "png", 2, 2);
    keyed.options = AnimationSaveParams::kSaveAlpha;
    keyed.quality = 90;
    ASSERT_TRUE(Save(keyed));
    EXPECT_EQ(PngColourType(File("keyed.png")), 6);
}

TEST_F(AnimationSaverExportTest, FramesBeforeTheStartAreDrawnAndNotWritten)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ASSERT_TRUE(Save(Request("late", "png", 5, 6)));
    const std::vector<int32_t> expected{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(m_box->drawn, expected);
    for (const char* name : {"late0000.png", "late0004.png"})
        EXPECT_FALSE(QFileInfo::exists(File(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(File("late0005.png")));
    EXPECT_TRUE(QFileInfo::exists(File("late0006.png")));
}

TEST_F(AnimationSaverExportTest, ASecondExportWhileOneRunsIsRefused)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    std::set<bool> nested;
    ExportHost host;
    host.status = [&](const QString&) {
        EXPECT_TRUE(CAnimationSaver::IsExportRunning());
        nested.insert(Save(Request("nested", "png", 0, 0)));
    };
    ASSERT_TRUE(Save(Request("outer", "png", 0, 1), host));
    EXPECT_EQ(nested, std::set<bool>{false});
    EXPECT_FALSE(CAnimationSaver::IsExportRunning());
    EXPECT_FALSE(QFileInfo::exists(File("nested.png")));
}

TEST_F(AnimationSaverExportTest, EscapeOnTheThirdFrameCancelsAndLeavesNoMovie)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    for (const char* extension : {"avi", "mov"}) {
        SCOPED_TRACE(extension);
        int polls = 0;
        ExportHost host;
        // The first poll (before the export) is not a frame's.
        host.escapeDown = [&] { return ++polls == 4; };
        AnimationSaveParams request = Request("cancelled", extension, 0, 9);
        request.control |= AnimationSaveParams::kInteractive;
        EXPECT_FALSE(Save(request, host));
        EXPECT_FALSE(QFileInfo::exists(File("cancelled.avi")));
        EXPECT_FALSE(QFileInfo::exists(File("cancelled.mov")));
        EXPECT_TRUE(NoTemporaryFiles());
    }
}

TEST_F(AnimationSaverExportTest, SaveAlphaWithMatteWritesTheMovieAndItsGreyMatte)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    AnimationSaveParams request = Request("clip", "avi", 0, 2);
    request.options = AnimationSaveParams::kSaveAlpha | AnimationSaveParams::kMatte;
    request.codec = 0; // full frames
    ASSERT_TRUE(Save(request));
    const auto movie = AviPackets(m_dir.file("clip.avi"));
    const auto matte = AviPackets(m_dir.file("clip.matte.avi"));
    ASSERT_EQ(movie.size(), 3u);
    ASSERT_EQ(matte.size(), 3u);
    const size_t stride = static_cast<size_t>(CAviWriter::RowStride(kSaverWidth, 32));
    ASSERT_EQ(matte[0].size(), stride * kSaverHeight);
    // Bottom-up rows: the box's row is 60 from the bottom, from x 10 at frame 0.
    const size_t inside = 60 * stride + 15 * 4;
    const size_t outside = 60 * stride + 100 * 4;
    for (size_t at : {inside, outside}) {
        const uint8_t* p = &matte[0][at];
        EXPECT_EQ(p[0], p[3]);
        EXPECT_EQ(p[1], p[3]);
        EXPECT_EQ(p[2], p[3]);
    }
    EXPECT_EQ(matte[0][inside + 3], 255);
    EXPECT_EQ(matte[0][outside + 3], 0);
    // The movie holds the colour: B, G, R, A.
    EXPECT_EQ(movie[0][inside + 2], 255);
    EXPECT_EQ(movie[0][inside + 0], 0);
    EXPECT_TRUE(NoTemporaryFiles());
}

// The operator's answer to the compressor chooser.
class AnsweredCompressor : public ICompressionDialogs
{
public:
    CompressorChoice ChooseAviCompressor(const std::vector<std::string>& compressors, int32_t current) override
    {
        shown = compressors;
        first = current;
        return answer;
    }
    QuickTimeCodecChoice ChooseQuickTimeCodec(const std::vector<QuickTimeCodecName>&, const std::vector<std::string>&,
                                              int32_t, int32_t) override
    {
        return {};
    }
    bool RequestCompressionSettings(const std::vector<QuickTimeCodecName>&, StandardCompressionSettings&) override
    {
        return false;
    }
    CompressorChoice answer;
    std::vector<std::string> shown;
    int32_t first = -1;
};

TEST_F(AnimationSaverExportTest, TheInteractiveAviExportAsksForItsCompressor)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    AnsweredCompressor chooser;
    ScopedService<ICompressionDialogs> installed(&chooser);
    AnimationSaveParams request = Request("asked", "avi", 0, 1);
    request.control |= AnimationSaveParams::kInteractive;
    chooser.answer = {false, 0};
    EXPECT_FALSE(Save(request));
    ASSERT_FALSE(chooser.shown.empty());
    EXPECT_EQ(chooser.shown[0], "Full Frames (Uncompressed)");
    EXPECT_FALSE(QFileInfo::exists(File("asked.avi"))) << "a cancelled choice leaves no file";
    EXPECT_TRUE(NoTemporaryFiles());
    chooser.answer = {true, 0};
    EXPECT_TRUE(Save(request));
    EXPECT_EQ(AviPackets(m_dir.file("asked.avi")).size(), 2u);
}

} // namespace
} // namespace orvia::test
