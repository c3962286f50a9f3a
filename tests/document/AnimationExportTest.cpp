// Save As with an image or movie format: the current scene is drawn frame by
// frame through the current frame buffer and written as PNG stills (one
// frame: the chosen file itself, a range numbered with four digits) or as a
// movie; other formats, and an empty
// range, answer "Cannot save animation" and write nothing.

#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/export/AnimationExporter.h"
#include "document/export/AnimationSaver.h"
#include "document/export/ExportFileTypes.h"
#include "core/preferences/Preferences.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/AssetBrowser.h"
#include "document/ports/DocumentChoices.h"
#include "gl/CGL.h"
#include "objects2d/XmpWriter.h"
#include "output/EglTestSupport.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/PngFile.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/EventTimelineRole.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/Primitive.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace orvia::test {
namespace {

constexpr int32_t kExportWidth = 320;
constexpr int32_t kExportHeight = 240;
constexpr int32_t kExportBoxSide = 40;
constexpr int32_t kThumbnailWidth = 90;
constexpr int32_t kThumbnailHeight = 67;
// The thumbnail row of the box's middle row (120 from the bottom).
constexpr int32_t kThumbnailBoxRow = (kExportHeight - 1 - 120) * kThumbnailHeight / kExportHeight;

// The first thumbnail column all of whose picture pixels lie at or right
// of picture column `x`.
int32_t ThumbnailEdge(int32_t x)
{
    return (x * kThumbnailWidth + kExportWidth - 1) / kExportWidth;
}

// An opaque red square of kExportBoxSide pixels from its node's position.
class ExportRedBox : public CPrimitive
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
        gl->Vertex3f(kExportBoxSide, 0.0f, 0.0f);
        gl->Vertex3f(kExportBoxSide, kExportBoxSide, 0.0f);
        gl->Vertex3f(0.0f, kExportBoxSide, 0.0f);
        gl->End();
        return true;
    }
};

class ChosenSaveAs : public IDocumentDialogs
{
public:
    SaveAsChoice ChooseSaveAs(const QString&) override { return choice; }
    SaveAsChoice choice;
};

class NotedBrowser : public IAssetBrowser
{
public:
    bool AddFile(const QString& path, const Image& thumbnail) override
    {
        paths.append(path);
        thumbnails.push_back(thumbnail);
        return true;
    }
    QStringList paths;
    std::vector<Image> thumbnails;
};

// The left edge of the red pixels in the middle row of the box; -1 for none.
int32_t RedLeftEdge(const Image& image, int32_t row)
{
    for (int32_t x = 0; x < image.width; ++x) {
        const uint8_t* p = image.Row(row) + static_cast<size_t>(x) * 4;
        if (p[0] == 255 && p[1] == 0 && p[2] == 0 && p[3] == 255)
            return x;
    }
    return -1;
}

class AnimationExportTest : public EglFixture
{
protected:
    void SetUp() override
    {
        EnsureUiThread();
        m_buffer.SetPictureSize(kExportWidth, kExportHeight);
        // The message is the buffer's, as a message on a channel's canvas is.
        m_scene.SetDefaultFrameBuffer(&m_buffer);
        auto* node = new CNode(new ExportRedBox, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        // From x 20 at frame 0 to x 200 at frame 9, 20 pixels a frame.
        for (int32_t frame = 0; frame <= 9; ++frame)
            ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, frame, 20.0 + 20.0 * frame, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, 0, 100.0, 0, 0, nullptr, false));
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(&m_scene, &m_buffer));
    }
    void TearDown() override
    {
        m_doc.reset();
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        EglFixture::TearDown();
    }
    bool SaveAs(const QString& path, int32_t first, int32_t last)
    {
        m_dialogs.choice.accepted = true;
        m_dialogs.choice.path = path;
        m_dialogs.choice.format = SaveAsChoice::kExport;
        m_dialogs.choice.firstFrame = first;
        m_dialogs.choice.lastFrame = last;
        return m_doc->OnFileSaveAs();
    }
    QString File(const char* name) const { return QString::fromStdString(m_dir.file(name)); }

    CSceneGraph m_scene{false};
    CFrameBuffer m_buffer{nullptr};
    std::unique_ptr<CTimelineDoc> m_doc;
    ChosenSaveAs m_dialogs;
    ScopedService<IDocumentDialogs> m_dialogService{&m_dialogs};
    TempDir m_dir;
};

TEST_F(AnimationExportTest, ARangeOfFramesBecomesNumberedStillsOfTheMovingBox)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    PromptCollector prompts;
    ASSERT_TRUE(SaveAs(File("lower third.png"), 0, 9));
    EXPECT_EQ(prompts.Count(), 0u);
    int32_t previous = -1;
    for (int32_t frame = 0; frame <= 9; ++frame) {
        SCOPED_TRACE(frame);
        const std::string still = m_dir.file("lower third") + QString::asprintf("%04d.png", frame).toStdString();
        std::string error;
        const std::optional<Image> image = ReadPng(still, &error);
        ASSERT_TRUE(image.has_value()) << error;
        ASSERT_EQ(image->width, kExportWidth);
        ASSERT_EQ(image->height, kExportHeight);
        // The box's row: y 100 to 140 from the bottom.
        const int32_t edge = RedLeftEdge(*image, kExportHeight - 1 - 120);
        ASSERT_GE(edge, 0);
        EXPECT_EQ(edge, 20 + frame * 20);
        EXPECT_GT(edge, previous);
        previous = edge;
        // Around the box the picture is transparent (the key).
        EXPECT_EQ(image->Row(5)[3], 0);
    }
    EXPECT_FALSE(QFileInfo::exists(File("lower third.png")));
}

// The events of a message's "Events" node, noting which were reset.
class ExportEvents : public CPrimitive, public IEventTimelineRole
{
public:
    ExportEvents()
    {
        SetTypeId(ptype::Events);
        SetRenderPassMask(ptype::RenderPassMask(ptype::Events));
    }
    bool IsEventPrimitive() const override { return true; }
    std::unique_ptr<LoopSpan> GetLoopAt(int32_t) override { return nullptr; }
    QStringList GetActivationNames(const CTransformation&, int32_t) const override { return {}; }
    int32_t ResetFiredEvents(const CTransformation&, int32_t keyFrame, int32_t kind) override
    {
        resets.push_back({keyFrame, kind});
        return 1;
    }
    std::vector<std::pair<int32_t, int32_t>> resets;
};

TEST_F(AnimationExportTest, EventsThatFireOncePerRenderToAFileAreResetFirst)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    auto* events = new ExportEvents;
    auto* node = new CNode(events, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    node->GetActiveTransformation()->Resize(9.0f, false, true);
    ASSERT_TRUE(node->GetActiveTransformation()->SetKey(attr::PlaybackEvent, 4, 1.0));
    ASSERT_TRUE(SaveAs(File("events.png"), 0, 9));
    const std::vector<std::pair<int32_t, int32_t>> expected = {{4, 8}};
    EXPECT_EQ(events->resets, expected);
}

TEST_F(AnimationExportTest, OneFrameIsWrittenToTheChosenFileAndAMovieHoldsTheRange)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    ASSERT_TRUE(SaveAs(File("still.PNG"), 9, 9));
    const std::optional<Image> image = ReadPng(m_dir.file("still.PNG"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(RedLeftEdge(*image, kExportHeight - 1 - 120), 200);
    EXPECT_FALSE(QFileInfo::exists(File("still0009.png")));

    ASSERT_TRUE(SaveAs(File("clip.mov"), 0, 9));
    EXPECT_GT(QFileInfo(File("clip.mov")).size(), 1000);
    // The movie carries the buffer's field order in its XMP.
    orvia::XmpWriter xmp;
    ASSERT_TRUE(xmp.ReadFile(File("clip.mov").toStdString()));
    const int expected = m_buffer.IsInterlaced()
                             ? (m_buffer.IsFieldOneFirst() ? orvia::XmpWriter::kFieldOrderUpper
                                                           : orvia::XmpWriter::kFieldOrderLower)
                             : orvia::XmpWriter::kFieldOrderProgressive;
    EXPECT_EQ(xmp.GetFieldOrder(), expected);
}

TEST_F(AnimationExportTest, UnknownFormatsAndEmptyRangesAreRefused)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    struct Case
    {
        const char* name;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {{"frames.xyz", 0, 3}, {"backwards.png", 5, 2}, {"long.mp4", 0, CAnimationSaver::kMaxFrames}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromptCollector prompts;
        EXPECT_FALSE(SaveAs(File(c.name), c.first, c.last));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Cannot save animation"));
        EXPECT_FALSE(QFileInfo::exists(File(c.name)));
    }
    // A playing message is not drawn a second time beside its play: the
    // operator is asked to stop it, and unattended it is not stopped.
    m_scene.SetPlayStateWord(0x4);
    {
        PromptCollector prompts;
        EXPECT_FALSE(SaveAs(File("playing.png"), 0, 0));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Stop playback?"));
        EXPECT_EQ(prompts.Records()[0].caption, QStringLiteral("Cannot capture canvas during playback!"));
    }
    m_scene.SetPlayStateWord(0);
    EXPECT_FALSE(QFileInfo::exists(File("playing.png")));
    // A message on no output, with no text view for the buffer, is not drawn.
    m_scene.SetDefaultFrameBuffer(nullptr);
    {
        PromptCollector prompts;
        EXPECT_FALSE(SaveAs(File("orphan.png"), 0, 0));
        EXPECT_EQ(prompts.Count(), 1u);
    }
    EXPECT_EQ(m_scene.GetDefaultFrameBuffer(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(File("orphan.png")));
    ExportFileType row;
    ASSERT_TRUE(ExportFileTypesOrDefault().FindFileTypeByExtension(QStringLiteral("MKV"), &row));
    EXPECT_EQ(row.extension, QStringLiteral("mkv"));
    EXPECT_FALSE(ExportFileTypesOrDefault().FindFileTypeByExtension(QStringLiteral("xyz"), &row));
}

TEST_F(AnimationExportTest, ASavedMessageReachesTheBrowserWithItsThumbnail)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CDocumentStreamSections sections;
    ScopedService<ISceneStreamSections> sectionsService(&sections);
    NotedBrowser browser;
    ScopedService<IAssetBrowser> browserService(&browser);
    CPreferences preferences;
    ScopedService<CPreferences> preferencesService(&preferences);
    const QString path = File("00000042.orv");

    // Without "AUTOBROWSERSAVE" the browser hears nothing.
    preferences.Set(PrefInt::AutoBrowserSave, 0);
    ASSERT_TRUE(m_doc->SaveToPath(path, true));
    EXPECT_TRUE(browser.paths.isEmpty());

    preferences.Set(PrefInt::AutoBrowserSave, 1);
    ASSERT_TRUE(m_doc->SaveToPath(path, true));
    ASSERT_EQ(browser.paths, QStringList{path});
    const Image& thumbnail = browser.thumbnails.front();
    // 90 pixels on its larger side: 320 x 240 gives 90 x 67.
    ASSERT_EQ(thumbnail.width, kThumbnailWidth);
    ASSERT_EQ(thumbnail.height, kThumbnailHeight);
    // Frame 0: the box from x 20, y 100 (from the bottom), opaque red.
    EXPECT_EQ(RedLeftEdge(thumbnail, kThumbnailBoxRow), ThumbnailEdge(20));
    EXPECT_EQ(thumbnail.Row(5)[3], 0);

    // The browser's own request saves first, makes no second entry and
    // draws the thumbnail.
    Image requested;
    bool saved = false;
    ASSERT_TRUE(m_doc->SaveBrowserThumbnail(File("00000043.orv"), true, &saved, false, &requested));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(QFileInfo::exists(File("00000043.orv")));
    EXPECT_EQ(browser.paths.size(), 1);
    EXPECT_EQ(RedLeftEdge(requested, kThumbnailBoxRow), ThumbnailEdge(20));

    // While the preview frame is shown, the browser's thumbnail is of it.
    struct PreviewFrameShown : MessageFrameDefaults
    {
        bool GetShowPreviewFrame() const override { return true; }
    } frame;
    ScopedService<IMessageFrame> frameService(&frame);
    // (Without a stored preview time the scene's last frame, where the box
    // stands at its last key, x 200.)
    const int32_t preview = m_scene.GetPreviewFrame(nullptr, nullptr);
    ASSERT_GT(preview, 0);
    ASSERT_TRUE(m_doc->SaveToPath(path, true));
    ASSERT_EQ(browser.thumbnails.size(), 2u);
    EXPECT_EQ(RedLeftEdge(browser.thumbnails.back(), kThumbnailBoxRow), ThumbnailEdge(20 + 20 * std::min(preview, 9)));
}

} // namespace
} // namespace orvia::test
