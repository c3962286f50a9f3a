// The export engine's writers that hand frames on: a plug-in's file type
// (the frames through the frame buffer's shared frames, the plug-in's
// export events) and Quantel ".vpb" stills (their names and sizes).

#include "document/DocumentTestSupport.h"
#include "document/export/AnimationSaver.h"
#include "document/export/ExportFileTypes.h"
#include "document/message/MessageFrameDefaults.h"
#include "gl/CGL.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/EglTestSupport.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/primitive/Primitive.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

constexpr int32_t kHandOnWidth = 160;
constexpr int32_t kHandOnHeight = 120;

// Half-transparent green over the whole picture.
class HandOnGreen : public CPrimitive
{
public:
    bool DrawContent(CAnimationState*, const int32_t*, int32_t) override
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(0.0f, 1.0f, 0.0f, 0.5f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(-10000.0f, -10000.0f, 0.0f);
        gl->Vertex3f(10000.0f, -10000.0f, 0.0f);
        gl->Vertex3f(10000.0f, 10000.0f, 0.0f);
        gl->Vertex3f(-10000.0f, 10000.0f, 0.0f);
        gl->End();
        return true;
    }
};

// The plug-in host as an export meets it: notes every event to the
// plug-in it stands for, with the path the export then has and, for each
// frame in the shared frames, its first pixel.
class ExportingPlugin : public IPluginEvents
{
public:
    struct Heard
    {
        std::string what;
        int32_t value;
        QString path;
    };

    void FireEventEx(int32_t event, const Variant&) override { heard.push_back({"all", event, {}}); }
    bool FireEventExToPlugin(const void* plugin, int32_t event, const Variant& value) override
    {
        if (plugin != this)
            return false;
        heard.push_back({"event", event, CAnimationSaver::ExportRequestInProgress().Target()});
        identifier = static_cast<int32_t>(value.Int64());
        return true;
    }
    bool FireFrameEventToPlugin(const void* plugin, int32_t frameBuffer, int32_t frame, int32_t code) override
    {
        if (plugin != this)
            return false;
        heard.push_back({code == 100 ? "frame" : "written", frame, {}});
        if (code == 100) {
            SharedMemory memory;
            const int32_t suffixes = CFrameBufferSharedMemory::kIdentifierSuffixes;
            const QString name = CFrameBufferSharedMemory::DataName(frameBuffer / suffixes, frameBuffer % suffixes);
            if (memory.Open(name.toStdString(), 4, true)) {
                const auto* bgra = static_cast<const uint8_t*>(memory.Data());
                firstPixels.push_back({bgra[0], bgra[1], bgra[2], bgra[3]});
            }
        }
        return true;
    }

    std::vector<Heard> heard;
    int32_t identifier = -1;
    std::vector<std::vector<uint8_t>> firstPixels;
};

class PluginExportAndVpbTest : public EglFixture
{
protected:
    void SetUp() override
    {
        EnsureUiThread();
        m_buffer.SetPictureSize(kHandOnWidth, kHandOnHeight);
        m_buffer.SetNumber(static_cast<int32_t>(getpid() % 100000) + 900);
        m_scene.SetDefaultFrameBuffer(&m_buffer);
        auto* node = new CNode(new HandOnGreen, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        ASSERT_TRUE(node->SetEndFrame(20, false, false));
    }
    void TearDown() override
    {
        m_buffer.DeleteSharedMemory();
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
        return request;
    }
    QString File(const char* name) const { return QString::fromStdString(m_dir.file(name)); }
    // A ".vpb" still's width and height from its header.
    static std::pair<int32_t, int32_t> StillSize(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {-1, -1};
        const QByteArray head = file.read(16);
        if (head.size() != 16 || !head.startsWith("OVPB"))
            return {-1, -1};
        auto word = [&head](int at) {
            return static_cast<int32_t>(static_cast<uint8_t>(head[at]) | static_cast<uint8_t>(head[at + 1]) << 8 |
                                        static_cast<uint8_t>(head[at + 2]) << 16 | static_cast<uint8_t>(head[at + 3]) << 24);
        };
        return {word(8), word(12)};
    }

    CSceneGraph m_scene{false};
    CFrameBuffer m_buffer{nullptr};
    TempDir m_dir;
};

TEST_F(PluginExportAndVpbTest, APluginsTypeHandsItEachFrameAndWithMatteTwoPasses)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ExportingPlugin plugin;
    ScopedService<IPluginEvents> events{&plugin};
    const ExportFileType row{CExportFileTypes::kPluginKind, QStringLiteral("tkr"), QStringLiteral("Ticker"),
                             CExportFileTypes::kPluginOwned, &plugin};
    AnimationSaveParams request = Request("ticker", "tkr", 3, 4);
    request.options = AnimationSaveParams::kMatte;
    QStringList announced;
    ExportHost host;
    host.announce = [&](const QString& text) { announced << text; };
    CAnimationSaver saver(m_scene, m_buffer, host);
    ASSERT_TRUE(saver.SaveAnimation(row, request)) << saver.LastError().toStdString();

    const QString movie = File("ticker.tkr");
    const QString matte = File("ticker.matte.tkr");
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"event", 36}, {"frame", 0}, {"written", 0}, {"frame", 1}, {"written", 1}, {"event", 37},
        {"event", 36}, {"frame", 0}, {"written", 0}, {"frame", 1}, {"written", 1}, {"event", 37},
    };
    ASSERT_EQ(plugin.heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(plugin.heard[i].what, expected[i].first) << i;
        EXPECT_EQ(plugin.heard[i].value, expected[i].second) << i;
    }
    EXPECT_EQ(plugin.heard[0].path, movie);
    EXPECT_EQ(plugin.heard[6].path, matte) << "the second pass's path ends in .matte";
    EXPECT_EQ(plugin.identifier / CFrameBufferSharedMemory::kIdentifierSuffixes, m_buffer.GetNumber());

    // The frames are B, G, R, A: the movie's premultiplied green (green as
    // much as its key), the matte's grey of the key.
    ASSERT_EQ(plugin.firstPixels.size(), 4u);
    EXPECT_EQ(plugin.firstPixels[0][0], 0) << "blue";
    EXPECT_EQ(plugin.firstPixels[0][2], 0) << "red";
    EXPECT_GT(plugin.firstPixels[0][3], 0);
    EXPECT_LT(plugin.firstPixels[0][3], 255) << "half transparent";
    EXPECT_NEAR(plugin.firstPixels[0][1], plugin.firstPixels[0][3], 1);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(plugin.firstPixels[2][c], plugin.firstPixels[2][3]) << "matte channel " << c;
    EXPECT_EQ(announced, QStringList{QStringLiteral("Animation written to %1 - Conversion may still be in process.")
                                         .arg(movie)});
    EXPECT_FALSE(QFileInfo::exists(movie)) << "the plug-in writes the file itself";
    EXPECT_EQ(CAnimationSaver::ExportRequestInProgress().path, QString()) << "none runs now";
}

TEST_F(PluginExportAndVpbTest, APluginNoLongerLoadedFailsTheExport)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ExportingPlugin plugin;
    ScopedService<IPluginEvents> events{&plugin};
    int gone = 0;
    const ExportFileType row{CExportFileTypes::kPluginKind, QStringLiteral("tkr"), QStringLiteral("Ticker"),
                             CExportFileTypes::kPluginOwned, &gone};
    CAnimationSaver saver(m_scene, m_buffer);
    EXPECT_FALSE(saver.SaveAnimation(row, Request("ticker", "tkr", 0, 1)));
    EXPECT_TRUE(plugin.heard.empty()) << "nothing reached another plug-in";
}

TEST_F(PluginExportAndVpbTest, QuantelStillsAreNumberedWithoutLeadingZeros)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ExportFileType row;
    ASSERT_TRUE(ExportFileTypesOrDefault().FindFileTypeByExtension(QStringLiteral("vpb"), &row));
    ASSERT_EQ(row.kind, CExportFileTypes::kQuantelKind);
    QStringList announced;
    ExportHost host;
    host.announce = [&](const QString& text) { announced << text; };
    CAnimationSaver saver(m_scene, m_buffer, host);
    ASSERT_TRUE(saver.SaveAnimation(row, Request("name", "vpb", 3, 12)));
    QStringList expected;
    for (int32_t frame = 3; frame <= 12; ++frame)
        expected << QStringLiteral("name%1.vpb").arg(frame);
    QStringList written = QDir(QString::fromStdString(m_dir.path())).entryList({QStringLiteral("*.vpb")}, QDir::Files);
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(announced, QStringList{QStringLiteral("Animation written to %1").arg(File("name"))});

    ASSERT_TRUE(saver.SaveAnimation(row, Request("one", "vpb", 5, 5)));
    EXPECT_TRUE(QFileInfo::exists(File("one.vpb")));
    EXPECT_EQ(StillSize(File("one.vpb")), std::make_pair(kHandOnWidth, kHandOnHeight));
}

TEST_F(PluginExportAndVpbTest, QuantelSizesGoToTheNearestMultipleOfEightByFour)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ExportFileType row;
    ASSERT_TRUE(ExportFileTypesOrDefault().FindFileTypeByExtension(QStringLiteral("vpb"), &row));
    const struct
    {
        int32_t width, height, stillWidth, stillHeight;
    } cases[] = {{721, 486, 720, 488}, {724, 485, 728, 484}, {720, 486, 720, 488}};
    CAnimationSaver saver(m_scene, m_buffer);
    for (const auto& c : cases) {
        AnimationSaveParams request = Request("sized", "vpb", 0, 0);
        request.canvasWidth = c.width;
        request.canvasHeight = c.height;
        ASSERT_TRUE(saver.SaveAnimation(row, request)) << c.width << " x " << c.height;
        EXPECT_EQ(StillSize(File("sized.vpb")), std::make_pair(c.stillWidth, c.stillHeight))
            << c.width << " x " << c.height;
    }
    QStringList shown;
    ExportHost host;
    host.messageBox = [&](const QString& text) { shown << text; };
    CAnimationSaver refusing(m_scene, m_buffer, host);
    AnimationSaveParams tiny = Request("tiny", "vpb", 0, 0);
    tiny.canvasWidth = 3;
    tiny.canvasHeight = 1;
    EXPECT_FALSE(refusing.SaveAnimation(row, tiny));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Canvas cannot be sized to a 0 x 0 image")}) << "shown even unattended";
}

// The main frame as the legacy RGBA kind meets it: notes the path it is
// asked to write and answers as told.
class LegacyStillFrame : public MessageFrameDefaults
{
public:
    bool ExportLegacyRgba(const QString& path) override
    {
        paths << path;
        return answer;
    }
    QStringList paths;
    bool answer = true;
};

TEST_F(PluginExportAndVpbTest, TheLegacyRgbaKindIsWrittenByTheMainFrame)
{
    ExportFileType row;
    ASSERT_TRUE(ExportFileTypesOrDefault().FindFileTypeByExtension(QStringLiteral("rgb"), &row));
    ASSERT_EQ(row.kind, CExportFileTypes::kLegacyRgbaKind);
    CAnimationSaver saver(m_scene, m_buffer);
    EXPECT_FALSE(saver.SaveAnimation(row, Request("still", "rgb", 0, 0))) << "no main frame, no writer";

    LegacyStillFrame frame;
    ScopedService<IMessageFrame> installed(&frame);
    ASSERT_TRUE(saver.SaveAnimation(row, Request("still", "rgb", 0, 0)));
    EXPECT_EQ(frame.paths, QStringList{File("still.rgb")});
    frame.answer = false;
    EXPECT_FALSE(saver.SaveAnimation(row, Request("still", "rgb", 0, 0))) << "the main frame's failure is the export's";
}

} // namespace
} // namespace orvia::test
