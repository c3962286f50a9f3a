// The canvas view's movie commands as the operator runs them through the
// view's command table: "Create a media playback object" puts the chosen
// movie, with the values OK gives in "Media Properties", on a new selected
// node; a cancelled choice or dialog adds nothing; "Show Media Properties"
// on the selected movie changes it, and does nothing without one. With a
// text window selected the movie goes into its text (asked first unless
// "CONFIRM_EMBEDDED_IMAGES" is 0), which wants a video stream; No adds it
// to the scene without that test. "In&vert Alpha" as last left is the next
// import's preset, and the import is recorded as a block.

#include "views/MfcglView.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "gl/CS.h"
#include "mainframe/MainFrame.h"
#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "ui/CanvasCommandForwarding.h"
#include "ui/MovieDialog.h"
#include "ui/MoviePropertiesEditor.h"
#include "ui/properties/SurfacePropPage.h"
#include "ui/texttools/WideRichEdit.h"
#include "scene/ports/MacroRecording.h"
#include "views/CanvasOutputs.h"
#include "support/CanvasCamera.h"
#include "support/AnsweringPresenter.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/Window2D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

constexpr int32_t kMovieFrames = 40;
constexpr int32_t kLongMovieFrames = 300;

// A 40-frame movie at 25 frames a second for any path without "missing"
// (300 frames for a path with "long", frames of no size for "noshape").
class ClipGrabber : public CGrabber
{
public:
    explicit ClipGrabber(const QString& path) : CGrabber(path) {}
    bool Open() override
    {
        if (GetFileName().contains(QStringLiteral("missing")))
            return false;
        if (GetFileName().contains(QStringLiteral("noshape")))
            SetShape(0, 0, 32);
        else
            SetShape(64, 48, 32);
        SetFrameCount(GetFileName().contains(QStringLiteral("long")) ? kLongMovieFrames : kMovieFrames);
        SetFrameRate(25.0f);
        m_pixels.assign(GetImageSize(), 0);
        return CGrabber::Open();
    }
    const uint8_t* Fetch(int32_t frame) override
    {
        return frame >= 0 && frame < GetFrameCount() ? m_pixels.data() : nullptr;
    }
    bool Release(const uint8_t*) override { return true; }

private:
    std::vector<uint8_t> m_pixels;
};

std::unique_ptr<CGrabber> MakeClip(const QString& path, const QString&)
{
    auto grabber = std::make_unique<ClipGrabber>(path);
    return grabber->Open() ? std::move(grabber) : nullptr;
}

const CS kMovieCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class MovieCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        CMovieMgr::SetGrabberMaker(&MakeClip);
        static const bool registered = [] {
            RegisterCameraAndLightPrimitives();
            return true;
        }();
        (void)registered;
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kMovieCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        ASSERT_TRUE(m_buffer->AddSceneToPlayMap(true, 0, true));
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
        if (!m_scene->GetDefaultFrameBuffer())
            m_scene->SetDefaultFrameBuffer(m_buffer);
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_editor = std::make_unique<ui::CMoviePropertiesEditor>(
            [this](QWidget*) {
                ++m_choices;
                return m_file;
            },
            [this](ui::CMovieDialog& dialog) {
                ++m_dialogs;
                if (m_onDialog)
                    m_onDialog(dialog);
                if (!m_accept)
                    return static_cast<int>(QDialog::Rejected);
                dialog.accept(); // OK, with the checks OK makes
                return dialog.result();
            });
        m_properties = std::make_unique<ScopedService<views::IMovieProperties>>(m_editor.get());
    }
    void TearDown() override
    {
        m_frameService.reset();
        m_frame.reset();
        m_properties.reset();
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
        CMovieMgr::SetGrabberMaker(nullptr);
    }

    std::vector<CNode*> Movies() const
    {
        std::vector<CNode*> movies;
        for (CNode* node = m_scene->GetNextRootNode(nullptr); node; node = m_scene->GetNextRootNode(node)) {
            if (dynamic_cast<CMoviePrimitive*>(node->GetPrimitive()))
                movies.push_back(node);
        }
        return movies;
    }
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CMfcglView> m_view;
    std::unique_ptr<ui::CMoviePropertiesEditor> m_editor;
    std::unique_ptr<ScopedService<views::IMovieProperties>> m_properties;
    // A text window on the scene, selected, and the main frame whose
    // preset the imports keep; false without OpenGL.
    bool SelectTextWindow()
    {
        if (!EglContext::Root())
            return false;
        m_frame = std::make_unique<CMainFrame>();
        m_frameService = std::make_unique<ScopedService<CMainFrame>>(m_frame.get());
        m_view->OnCommand(ID_INSERT_TEXT_WINDOW);
        CNode* node = m_document->GetSelectedNode(m_scene);
        m_window = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
        return m_window != nullptr;
    }
    int MovieElements() const
    {
        int movies = 0;
        for (const auto& element : m_window->LegacyWindow().DisplayData().ElementList().Elements())
            movies += element->Kind() == engine2d::kElementMovie ? 1 : 0;
        return movies;
    }
    // A file FFmpeg finds a picture stream in (a PNG), and one of sound
    // only (a WAV of silence); the test grabber plays either.
    QString PictureFile(const char* name)
    {
        const QString path = QString::fromStdString(m_dir.file(name));
        QImage picture(16, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    QString SoundFile()
    {
        const QString path = QString::fromStdString(m_dir.file("tone.wav"));
        constexpr int32_t kRate = 8000;
        constexpr int32_t kSamples = 800;
        QByteArray wav("RIFF");
        const auto put = [&wav](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                wav.append(static_cast<char>((value >> (8 * i)) & 0xff));
        };
        put(36 + kSamples * 2, 4);
        wav.append("WAVEfmt ");
        put(16, 4);
        put(1, 2);
        put(1, 2);
        put(kRate, 4);
        put(kRate * 2, 4);
        put(2, 2);
        put(16, 2);
        wav.append("data");
        put(kSamples * 2, 4);
        wav.append(QByteArray(kSamples * 2, '\0'));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size());
        return path;
    }
    static void SetConfirmEmbedding(int on)
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preference"),
                                                   QStringLiteral("CONFIRM_EMBEDDED_IMAGES"), on);
    }

    TempDir m_dir;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<ScopedService<CMainFrame>> m_frameService;
    CWindow2D* m_window = nullptr;
    QString m_file = QStringLiteral("/clips/bug.mov");
    bool m_accept = true;
    std::function<void(ui::CMovieDialog&)> m_onDialog;
    int m_choices = 0;
    int m_dialogs = 0;
};

TEST_F(MovieCommands, BothCommandsAreTheViewsAndForwardedToIt)
{
    for (uint32_t command : {ID_INSERT_MEDIA, ID_SHOW_MEDIA_PROPERTIES}) {
        EXPECT_TRUE(CMfcglView::HandlesCommand(command)) << command;
        const ui::CanvasForward forward = ui::CanvasForwardOf(command);
        EXPECT_EQ(forward.postedId, command);
        EXPECT_TRUE(forward.generic);
    }
}

TEST_F(MovieCommands, InsertPutsTheChosenMovieOnANewSelectedNode)
{
    m_view->OnCommand(ID_INSERT_MEDIA);
    EXPECT_EQ(m_choices, 1);
    EXPECT_EQ(m_dialogs, 1) << "Media Properties shown";
    const std::vector<CNode*> movies = Movies();
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(QString::fromStdString(movies[0]->GetName()), QStringLiteral("Media--bug.mov"));
    EXPECT_EQ(m_document->GetSelectedNode(m_scene), movies[0]);
    auto* movie = dynamic_cast<CMoviePrimitive*>(movies[0]->GetPrimitive());
    EXPECT_EQ(movie->GetTotalFrames(), kMovieFrames);
}

TEST_F(MovieCommands, TheInsertedNodeLastsAsLongAsTheClipAtTheOutputsRate)
{
    m_file = QStringLiteral("/clips/long.mov");
    m_onDialog = [](ui::CMovieDialog& dialog) {
        const QList<QSpinBox*> boxes = dialog.findChildren<QSpinBox*>();
        ASSERT_GE(boxes.size(), 3);
        boxes[boxes.size() - 3]->setValue(0);
        boxes[boxes.size() - 2]->setValue(kLongMovieFrames - 1);
    };
    m_view->OnCommand(ID_INSERT_MEDIA);
    std::vector<CNode*> movies = Movies();
    ASSERT_EQ(movies.size(), 1u);
    auto* movie = dynamic_cast<CMoviePrimitive*>(movies[0]->GetPrimitive());
    ASSERT_EQ(movie->GetMovieMgr().GetOutPoint() - movie->GetMovieMgr().GetInPoint() + 1, kLongMovieFrames);
    const int32_t start = movies[0]->GetStartFrame();
    // 300 frames at 25 a second last 359 frames at 29.97 a second.
    EXPECT_EQ(movies[0]->GetEndFrame(), static_cast<int32_t>(29.97 / 25.0 * kLongMovieFrames) + start - 1);

    // With play to end the end already set stays.
    const int32_t end = movies[0]->GetEndFrame();
    movie->GetMovieMgr().SetPlayToEnd(true);
    movie->GetMovieMgr().SetRange(0, 99, 0);
    movie->RefitTimeline();
    EXPECT_EQ(movies[0]->GetEndFrame(), end);
    movie->GetMovieMgr().SetPlayToEnd(false);
    movie->RefitTimeline();
    EXPECT_EQ(movies[0]->GetEndFrame(), static_cast<int32_t>(29.97 / 25.0 * 100) + start - 1);
}

TEST_F(MovieCommands, NothingIsAddedWhenTheOperatorCancelsOrTheMovieDoesNotOpen)
{
    struct Case
    {
        const char* what;
        QString file;
        bool accept;
        int dialogs;
    };
    const Case cases[] = {
        {"no file chosen", QString(), true, 0},
        {"a file that does not open", QStringLiteral("/clips/missing.mov"), true, 0},
        {"Media Properties cancelled", QStringLiteral("/clips/bug.mov"), false, 1},
    };
    for (const Case& c : cases) {
        m_file = c.file;
        m_accept = c.accept;
        m_dialogs = 0;
        m_view->OnCommand(ID_INSERT_MEDIA);
        EXPECT_EQ(m_dialogs, c.dialogs) << c.what;
        EXPECT_TRUE(Movies().empty()) << c.what;
    }
}

TEST_F(MovieCommands, TheDialogsTrimGoesToTheNewMovieAndABadTrimAddsNothing)
{
    struct Case
    {
        int32_t first, last;
        bool added;
    };
    const Case cases[] = {{5, 30, true}, {0, kMovieFrames, false}};
    for (const Case& c : cases) {
        for (CNode* node : Movies())
            m_scene->RemoveNode(node, true, false);
        m_onDialog = [&](ui::CMovieDialog& dialog) {
            const QList<QSpinBox*> boxes = dialog.findChildren<QSpinBox*>();
            // The trim boxes: first, last, loop-to (the last three).
            ASSERT_GE(boxes.size(), 3);
            boxes[boxes.size() - 3]->setValue(c.first);
            boxes[boxes.size() - 2]->setValue(c.last);
            boxes[boxes.size() - 1]->setValue(c.first);
        };
        m_view->OnCommand(ID_INSERT_MEDIA);
        const std::vector<CNode*> movies = Movies();
        ASSERT_EQ(movies.size(), c.added ? 1u : 0u) << c.first << "-" << c.last;
        if (c.added) {
            const CMovieMgr& manager = dynamic_cast<CMoviePrimitive*>(movies[0]->GetPrimitive())->GetMovieMgr();
            EXPECT_EQ(manager.GetInPoint(), c.first);
            EXPECT_EQ(manager.GetOutPoint(), c.last);
        }
    }
}

TEST_F(MovieCommands, ShowMediaPropertiesEditsTheSelectedMovieOnly)
{
    m_view->OnCommand(ID_INSERT_MEDIA);
    ASSERT_EQ(Movies().size(), 1u);
    CNode* node = Movies()[0];
    auto* movie = dynamic_cast<CMoviePrimitive*>(node->GetPrimitive());
    const bool looped = movie->GetMovieMgr().GetLoop();
    m_onDialog = [](ui::CMovieDialog& dialog) {
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            if (box->text().remove(QLatin1Char('&')) == QStringLiteral("Loop"))
                box->toggle();
        }
    };
    m_dialogs = 0;
    m_view->OnCommand(ID_SHOW_MEDIA_PROPERTIES);
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_NE(movie->GetMovieMgr().GetLoop(), looped);
    // Without a selected movie the command opens nothing.
    m_document->SetCurrentNode(nullptr, m_scene);
    m_view->OnCommand(ID_SHOW_MEDIA_PROPERTIES);
    EXPECT_EQ(m_dialogs, 1);
}

// The surface page's "Media" source on a movie object is the view's "Show
// Media Properties" for it.
TEST_F(MovieCommands, TheSurfacePagesMediaSourceShowsAMovieObjectsProperties)
{
    m_view->OnCommand(ID_INSERT_MEDIA);
    ASSERT_EQ(Movies().size(), 1u);
    auto* movie = dynamic_cast<CMoviePrimitive*>(Movies()[0]->GetPrimitive());
    CSurfacePropPage page(m_document.get());
    page.SetPrimitive(movie);
    auto* sources = dynamic_cast<QComboBox*>(page.Control(CSurfacePropPage::kSourceList));
    ASSERT_NE(sources, nullptr);
    const int media = sources->findData(ui::surface::kSourceKindMedia);
    ASSERT_GE(media, 0);
    m_dialogs = 0;
    page.OnSourceChosen(media);
    EXPECT_EQ(m_dialogs, 1) << "the movie's own dialog, not the texture's";
    EXPECT_EQ(m_choices, 1) << "no new file was asked for";
}

class MovieLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    bool recording = true;
    std::vector<QString> lines;
};

TEST_F(MovieCommands, ShowMediaPropertiesRecordsItsValuesAndRenamesAMovieThatKeepsItsDefaultName)
{
    m_view->OnCommand(ID_INSERT_MEDIA);
    ASSERT_EQ(Movies().size(), 1u);
    CNode* node = Movies()[0];
    ASSERT_EQ(node->GetName(), "Media--bug.mov");
    MovieLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    const auto chooseFile = [](const QString& file) {
        return [file](ui::CMovieDialog& dialog) {
            for (auto* edit : dialog.findChildren<ui::CWideRichEdit*>())
                edit->SetWindowTextW(file);
        };
    };
    // Cancelled: nothing recorded, the name stays.
    m_accept = false;
    m_onDialog = chooseFile(QStringLiteral("/clips/other.mov"));
    m_view->OnCommand(ID_SHOW_MEDIA_PROPERTIES);
    EXPECT_TRUE(recorder.lines.empty());
    EXPECT_EQ(node->GetName(), "Media--bug.mov");
    // OK with another file: the default name follows it, then the block.
    m_accept = true;
    m_view->OnCommand(ID_SHOW_MEDIA_PROPERTIES);
    EXPECT_EQ(node->GetName(), "Media--other.mov");
    ASSERT_EQ(recorder.lines.size(), 13u);
    EXPECT_EQ(recorder.lines[0], QStringLiteral("ActiveCanvas.Scene.ActiveObject.Name \"Media--other.mov\""));
    EXPECT_EQ(recorder.lines[1], QStringLiteral("With ActiveCanvas.Scene.ActiveObject.Element(0)"));
    auto* movie = dynamic_cast<CMoviePrimitive*>(node->GetPrimitive());
    EXPECT_EQ(recorder.lines[2], QStringLiteral("\t.Filename \"%1\"").arg(movie->GetMovieMgr().GetPath()));
    EXPECT_TRUE(movie->GetMovieMgr().GetPath().endsWith(QStringLiteral("other.mov")));
    EXPECT_TRUE(recorder.lines[3].startsWith(QStringLiteral("\t.Inpoint ")));
    EXPECT_EQ(recorder.lines[11], QStringLiteral("\t.ExternalUpdateEnable 0"));
    EXPECT_EQ(recorder.lines[12], QStringLiteral("End With"));
    // A node the operator named keeps its name when the file changes.
    node->SetName(QStringLiteral("Opener"));
    recorder.lines.clear();
    m_onDialog = chooseFile(QStringLiteral("/clips/third.mov"));
    m_view->OnCommand(ID_SHOW_MEDIA_PROPERTIES);
    EXPECT_EQ(node->GetName(), "Opener");
    ASSERT_EQ(recorder.lines.size(), 12u) << "no rename line";
    EXPECT_TRUE(recorder.lines[1].endsWith(QStringLiteral("third.mov\"")));
    // Not recording: the values go to the movie and nothing is recorded.
    recorder.recording = false;
    recorder.lines.clear();
    m_onDialog = chooseFile(QStringLiteral("/clips/fourth.mov"));
    m_view->OnCommand(ID_SHOW_MEDIA_PROPERTIES);
    EXPECT_TRUE(movie->GetMovieMgr().GetPath().endsWith(QStringLiteral("fourth.mov")));
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(MovieCommands, YesPutsTheMovieIntoTheSelectedTextWindowsText)
{
    if (!SelectTextWindow())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    SetConfirmEmbedding(1);
    m_file = PictureFile("bug.png");
    const int32_t nodes = m_scene->NodeCount();
    {
        PromptCollector prompts; // unattended: Yes
        m_view->OnCommand(ID_INSERT_MEDIA);
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text,
                  QStringLiteral("Embed media in \"2D Text 1\"?\n(Select No to add to scene, Cancel to Abort)"));
    }
    EXPECT_EQ(MovieElements(), 1);
    EXPECT_TRUE(Movies().empty()) << "no node of its own";
    EXPECT_EQ(m_scene->NodeCount(), nodes);
}

// What the answer (or no question) makes of a file of sound only and of a
// movie, with a text window selected.
TEST_F(MovieCommands, EmbeddingWantsAVideoStreamAndNoAddsToTheSceneWithoutTheTest)
{
    if (!SelectTextWindow())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    struct Case
    {
        const char* what;
        bool sound;
        int confirm;
        int32_t answer;
        bool noVideoMessage;
        size_t nodes;
        int elements;
    };
    const Case cases[] = {
        {"sound only, not asked", true, 0, IDYES, true, 0, 0},
        {"sound only, Yes", true, 1, IDYES, true, 0, 0},
        {"sound only, No", true, 1, IDNO, false, 1, 0},
        {"movie, Cancel", false, 1, IDCANCEL, false, 0, 0},
        {"movie, No", false, 1, IDNO, false, 1, 0},
    };
    PromptService& service = orvia::ServiceOrDefault<PromptService>();
    for (const Case& c : cases) {
        for (CNode* node : Movies())
            m_scene->RemoveNode(node, true, false);
        m_document->SelectNode(m_window->GetOwnerNode(), true, false, false, m_scene);
        m_file = c.sound ? SoundFile() : PictureFile("clip.png");
        SetConfirmEmbedding(c.confirm);
        auto answers = std::make_shared<AnsweringPresenter>(c.answer);
        service.SetHeadless(false);
        service.SetPresenter(answers);
        m_view->OnCommand(ID_INSERT_MEDIA);
        service.SetPresenter(nullptr);
        service.SetHeadless(true);
        EXPECT_EQ(answers->texts.contains(QStringLiteral("Media file does not contain any video streams")),
                  c.noVideoMessage)
            << c.what;
        EXPECT_EQ(Movies().size(), c.nodes) << c.what;
        EXPECT_EQ(MovieElements(), c.elements) << c.what;
    }
}

TEST_F(MovieCommands, AMovieTheWindowCannotTakeGoesOnANodeOfItsOwn)
{
    if (!SelectTextWindow())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    SetConfirmEmbedding(0);
    m_file = PictureFile("noshape.png");
    m_view->OnCommand(ID_INSERT_MEDIA);
    EXPECT_EQ(MovieElements(), 0);
    ASSERT_EQ(Movies().size(), 1u);
    EXPECT_EQ(Movies()[0]->GetName(), "Media--noshape.png");
}

TEST_F(MovieCommands, InvertAlphaAsLastLeftIsTheNextImportsPreset)
{
    m_frame = std::make_unique<CMainFrame>();
    m_frameService = std::make_unique<ScopedService<CMainFrame>>(m_frame.get());
    std::vector<bool> shown;
    bool tick = true;
    m_onDialog = [&](ui::CMovieDialog& dialog) {
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            if (box->text().remove(QLatin1Char('&')) != QStringLiteral("Invert Alpha"))
                continue;
            shown.push_back(box->isChecked());
            box->setChecked(tick);
        }
    };
    m_view->OnCommand(ID_INSERT_MEDIA);
    m_view->OnCommand(ID_INSERT_MEDIA);
    tick = false;
    m_accept = false; // a cancelled dialog leaves the preset
    m_view->OnCommand(ID_INSERT_MEDIA);
    m_accept = true;
    m_view->OnCommand(ID_INSERT_MEDIA);
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true}));
    ASSERT_EQ(Movies().size(), 3u);
    EXPECT_TRUE(dynamic_cast<CMoviePrimitive*>(Movies()[1]->GetPrimitive())->GetMovieMgr().GetInvertAlpha());
    EXPECT_FALSE(m_frame->GetMovieInvertAlphaDefault());
}

TEST_F(MovieCommands, TheImportIsRecordedAsABlockBeforeTheMovieIsPlaced)
{
    MovieLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    m_onDialog = [](ui::CMovieDialog& dialog) {
        const QList<QSpinBox*> boxes = dialog.findChildren<QSpinBox*>();
        ASSERT_GE(boxes.size(), 3);
        boxes[boxes.size() - 3]->setValue(5);
        boxes[boxes.size() - 2]->setValue(30);
        boxes[boxes.size() - 1]->setValue(7);
    };
    m_view->OnCommand(ID_INSERT_MEDIA);
    ASSERT_EQ(Movies().size(), 1u);
    auto* movie = dynamic_cast<CMoviePrimitive*>(Movies()[0]->GetPrimitive());
    const CMovieMgr& manager = movie->GetMovieMgr();
    const std::vector<QString> expected = {
        QStringLiteral("ActiveCanvas.Scene.ImportFile otMovie, \"%1\"").arg(manager.GetLocalPath()),
        QStringLiteral("With ActiveCanvas.Scene.ActiveObject.Element(0)"),
        QStringLiteral("\t.Inpoint 5"),
        QStringLiteral("\t.Outpoint 30"),
        QStringLiteral("\t.Loop %1").arg(manager.GetLoop() ? 1 : 0),
        QStringLiteral("\t.LoopFrame 7"),
        QStringLiteral("\t.PlayToEnd 0"),
        QStringLiteral("\t.IgnorePauses 0"),
        QStringLiteral("\t.Preload 0"),
        QStringLiteral("\t.VLUpdateEnable 0"),
        QStringLiteral("\t.ExternalUpdateEnable 0"),
        QStringLiteral("End With"),
    };
    EXPECT_EQ(recorder.lines, expected);
}

} // namespace
} // namespace orvia::test
