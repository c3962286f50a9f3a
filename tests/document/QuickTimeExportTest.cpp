// The export engine's QuickTime path over a moving red box: the request's
// codec without a dialog, one sample per frame at the canvas rate, the
// standard compression dialog (its choice stored in "QTExportDefault.dat"
// and used by later exports; cancelling writes nothing), "QuickTime
// Compress" when the codec dialogs are off (its choice kept for the next
// export), damaged stored settings, and Escape on the third frame.

#include "document/DocumentTestSupport.h"
#include "document/export/AnimationSaver.h"
#include "document/export/ExportFileTypes.h"
#include "document/export/QuickTimeExporter.h"
#include "gl/CGL.h"
#include "media/ports/CompressionDialogs.h"
#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/QuickTimeCodecList.h"
#include "output/EglTestSupport.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLHeaders.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/TempDir.h"

#include "support/media/WrittenMovie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace orvia::test {
namespace {

using QtMovieStream = WrittenMovieStream;

constexpr int32_t kQtExportWidth = 96;
constexpr int32_t kQtExportHeight = 64;
constexpr int32_t kQtBoxSide = 16;

class QtExportBox : public CPrimitive
{
public:
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(kQtBoxSide, 0.0f, 0.0f);
        gl->Vertex3f(kQtBoxSide, kQtBoxSide, 0.0f);
        gl->Vertex3f(0.0f, kQtBoxSide, 0.0f);
        gl->End();
        return true;
    }
};

QtMovieStream ReadQtMovie(const QString& path)
{
    return ReadWrittenMovieStream(path.toStdString());
}

// The file's four characters of a codec type.
uint32_t QtFileTag(const char (&code)[5])
{
    return static_cast<uint8_t>(code[0]) | static_cast<uint8_t>(code[1]) << 8 | static_cast<uint8_t>(code[2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24;
}

// The operator's answers to the QuickTime choosers.
class AnsweredQuickTimeDialogs : public ICompressionDialogs
{
public:
    CompressorChoice ChooseAviCompressor(const std::vector<std::string>&, int32_t) override { return {}; }
    QuickTimeCodecChoice ChooseQuickTimeCodec(const std::vector<QuickTimeCodecName>& codecs,
                                              const std::vector<std::string>& qualities, int32_t codec,
                                              int32_t quality) override
    {
        ++codecDialogs;
        offered = codecs;
        qualityNames = qualities;
        storedCodec = codec;
        storedQuality = quality;
        return codecAnswer;
    }
    bool RequestCompressionSettings(const std::vector<QuickTimeCodecName>&, StandardCompressionSettings& settings) override
    {
        ++standardDialogs;
        shownRate = settings.frameRate;
        if (standardAnswer)
            settings.codecType = standardCodec;
        return standardAnswer;
    }
    QuickTimeCodecChoice codecAnswer;
    bool standardAnswer = false;
    uint32_t standardCodec = 0;
    int codecDialogs = 0;
    int standardDialogs = 0;
    double shownRate = 0.0;
    std::vector<QuickTimeCodecName> offered;
    std::vector<std::string> qualityNames;
    int32_t storedCodec = -2;
    int32_t storedQuality = -2;
};

class QuickTimeExportTest : public EglFixture
{
protected:
    void SetUp() override
    {
        EnsureUiThread();
        m_buffer.SetPictureSize(kQtExportWidth, kQtExportHeight);
        m_scene.SetDefaultFrameBuffer(&m_buffer);
        auto* node = new CNode(new QtExportBox, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        for (int32_t frame = 0; frame <= 10; ++frame)
            ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, frame, 8.0 + 6.0 * frame, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, 0, 24.0, 0, 0, nullptr, false));
        QFile::remove(CQuickTimeExporter::SettingsFilePath());
        UseCodecDialogs(1);
    }
    void TearDown() override
    {
        QFile::remove(CQuickTimeExporter::SettingsFilePath());
        UseCodecDialogs(1);
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        EglFixture::TearDown();
    }
    static void UseCodecDialogs(int on)
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Use QuickTime Codec Dialogs"),
                                                   on);
    }
    AnimationSaveParams Request(const char* name, int32_t start, int32_t end, bool interactive = false) const
    {
        AnimationSaveParams request;
        request.path = QString::fromStdString(m_dir.file(name));
        request.extension = QStringLiteral("mov");
        request.startFrame = start;
        request.endFrame = end;
        if (interactive)
            request.control |= AnimationSaveParams::kInteractive;
        return request;
    }
    bool Save(const AnimationSaveParams& request, ExportHost host = {})
    {
        ExportFileType row;
        if (!ExportFileTypesOrDefault().FindFileTypeByExtension(request.extension, &row))
            return false;
        if (!host.escapeDown)
            host.escapeDown = [] { return false; };
        host.messageBox = [this](const QString& text) { m_boxes.push_back(text); };
        CAnimationSaver saver(m_scene, m_buffer, std::move(host));
        return saver.SaveAnimation(row, request);
    }
    QString File(const char* name) const { return QString::fromStdString(m_dir.file(name)); }
    int32_t CodecIndex(const char (&code)[5])
    {
        orvia::ServiceOrDefault<qt::CQuickTimeCodecList>().Fill(m_quickTime);
        return orvia::ServiceOrDefault<qt::CQuickTimeCodecList>().IndexOf(qt::FourCharCode(code));
    }
    bool NoTemporaryFiles() const
    {
        const QString runtime = QString::fromStdString(orvia::ServiceOrDefault<PathService>().RuntimeFolder());
        return QDir(QString::fromStdString(m_dir.path())).entryList({QStringLiteral("OrvSaveAs_*")}, QDir::Files).isEmpty() &&
               QDir(runtime).entryList({QStringLiteral("tmp-movie-*")}, QDir::Files).isEmpty();
    }

    CSceneGraph m_scene{false};
    CFrameBuffer m_buffer{nullptr};
    qt::CFfQuickTimeLayer m_layer;
    qt::CQuickTimeInterface m_quickTime{m_layer};
    ScopedService<qt::CQuickTimeInterface> m_installed{&m_quickTime};
    AnsweredQuickTimeDialogs m_dialogs;
    std::vector<QString> m_boxes;
    TempDir m_dir;
};

TEST(QuickTimeExporterNumbers, SampleDurationsAndRowsFollowTheRateAndTheWidth)
{
    EXPECT_EQ(CQuickTimeExporter::SampleDuration(29.97), 33367);
    EXPECT_EQ(CQuickTimeExporter::SampleDuration(25.0), 40000);
    qt::CFfQuickTimeLayer layer;
    qt::CQuickTimeInterface quickTime(layer);
    CQuickTimeExporter exporter(quickTime);
    EXPECT_EQ(exporter.GetCodecType(), qt::FourCharCode("rle "));
    EXPECT_EQ(exporter.GetQuality(), qt::codecNormalQuality);
    exporter.SetFrameSize(5, 2);
    exporter.SetAlpha(false);
    EXPECT_EQ(exporter.GetRowBytes(), 15);
    EXPECT_EQ(exporter.GetRowPadding(), 1);
    exporter.SetAlpha(true);
    EXPECT_EQ(exporter.GetRowBytes(), 20);
    EXPECT_EQ(exporter.GetRowPadding(), 0);
    // Without a stored file there is no compression component.
    EXPECT_FALSE(exporter.LoadCompressionSettings());
    EXPECT_FALSE(exporter.HasCompressionComponent());
    // Without anything to render the export stops as cancelled.
    EXPECT_EQ(exporter.SaveMovie(u"/nonexistent/never.mov"), qt::userCanceledErr);
}

TEST_F(QuickTimeExportTest, WithoutADialogTheRequestsCodecWritesOneSamplePerFrame)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ASSERT_TRUE(Save(Request("clip", 0, 2)));
    const QtMovieStream animation = ReadQtMovie(File("clip.mov"));
    EXPECT_EQ(animation.tag, QtFileTag("rle "));
    EXPECT_EQ(animation.depth, 24);
    EXPECT_EQ(animation.timeScale, 1000000);
    const int64_t sample = CQuickTimeExporter::SampleDuration(m_buffer.GetFrameRate());
    EXPECT_EQ(animation.durations, (std::vector<int64_t>{sample, sample, sample}));

    AnimationSaveParams png = Request("keyed", 3, 3);
    png.codec = CodecIndex("png ");
    png.options = AnimationSaveParams::kSaveAlpha;
    ASSERT_TRUE(Save(png));
    const QtMovieStream keyed = ReadQtMovie(File("keyed.mov"));
    EXPECT_EQ(keyed.tag, QtFileTag("png "));
    EXPECT_EQ(keyed.durations.size(), 1u);
    EXPECT_TRUE(NoTemporaryFiles());
}

TEST_F(QuickTimeExportTest, TheStandardDialogsChoiceIsStoredAndCancellingWritesNothing)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ScopedService<ICompressionDialogs> dialogs(&m_dialogs);
    m_dialogs.standardAnswer = false;
    EXPECT_FALSE(Save(Request("cancelled", 0, 2, true)));
    EXPECT_EQ(m_dialogs.standardDialogs, 1);
    EXPECT_EQ(m_dialogs.codecDialogs, 0);
    EXPECT_FALSE(QFileInfo::exists(File("cancelled.mov")));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(NoTemporaryFiles());

    m_dialogs.standardAnswer = true;
    m_dialogs.standardCodec = qt::FourCharCode("png ");
    ASSERT_TRUE(Save(Request("chosen", 0, 1, true)));
    EXPECT_DOUBLE_EQ(m_dialogs.shownRate, static_cast<double>(static_cast<qt::Fixed>(m_buffer.GetFrameRate() * 65536)) / 65536);
    EXPECT_EQ(ReadQtMovie(File("chosen.mov")).tag, QtFileTag("png "));
    EXPECT_TRUE(QFileInfo::exists(CQuickTimeExporter::SettingsFilePath()));
    // An export nobody is asked about loads the stored choice.
    ASSERT_TRUE(Save(Request("stored", 0, 1)));
    EXPECT_EQ(ReadQtMovie(File("stored.mov")).tag, QtFileTag("png "));
}

TEST_F(QuickTimeExportTest, DamagedStoredSettingsLeaveTheDefaultCodec)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    QDir().mkpath(QFileInfo(CQuickTimeExporter::SettingsFilePath()).absolutePath());
    QFile file(CQuickTimeExporter::SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("OQTS\x00\x01\x00\x16png damaged");
    file.close();
    ASSERT_TRUE(Save(Request("damaged", 0, 0)));
    EXPECT_EQ(ReadQtMovie(File("damaged.mov")).tag, QtFileTag("rle "));
}

TEST_F(QuickTimeExportTest, WithTheCodecDialogsOffQuickTimeCompressIsAskedAndItsChoiceKept)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    UseCodecDialogs(0);
    ScopedService<ICompressionDialogs> dialogs(&m_dialogs);
    const int32_t targa = CodecIndex("tga ");
    ASSERT_GE(targa, 0);
    m_dialogs.codecAnswer = {true, targa, 4};
    ASSERT_TRUE(Save(Request("asked", 0, 1, true)));
    EXPECT_EQ(m_dialogs.standardDialogs, 0);
    EXPECT_EQ(m_dialogs.qualityNames.size(), 6u);
    EXPECT_EQ(m_dialogs.storedQuality, 2); // "Normal Quality" at first
    EXPECT_EQ(ReadQtMovie(File("asked.mov")).tag, QtFileTag("tga "));
    // The next export's dialog starts on the last choice; cancelling it writes nothing.
    m_dialogs.codecAnswer = {false, targa, 4};
    EXPECT_FALSE(Save(Request("again", 0, 1, true)));
    EXPECT_EQ(m_dialogs.storedCodec, targa);
    EXPECT_EQ(m_dialogs.storedQuality, 4);
    EXPECT_FALSE(QFileInfo::exists(File("again.mov")));
}

TEST_F(QuickTimeExportTest, EscapeOnTheThirdFrameLeavesNoMovieAndNoTemporaryFiles)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    UseCodecDialogs(0);
    int polls = 0;
    ExportHost host;
    // The first poll (before the export) is not a frame's.
    host.escapeDown = [&] { return ++polls == 4; };
    EXPECT_FALSE(Save(Request("cancelled", 0, 9, true), host));
    EXPECT_FALSE(QFileInfo::exists(File("cancelled.mov")));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(NoTemporaryFiles());
}

} // namespace
} // namespace orvia::test
