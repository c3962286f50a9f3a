// The canvas view's first show, as the main window takes the view: a
// message read before there was a view is checked once (a face it names
// that is not installed is reported), the canvas's frame buffer is chosen
// when none is current, the canvas scroll bars rest at 0 of -500 to 500,
// and a second view of the same document checks nothing again.

#include "ui/MainFrameWnd.h"

#include "EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "support/scene/SceneTestSupport.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace orvia::test {
namespace {

const CS kFirstShowCanvas(720, 486, 9, 10, 0, 0, 29.97f);
const char kFirstShowMissingFace[] = "No Such Face Orvia";

// A message of one text window whose text is set in a face that is not
// installed.
bool WriteMessageWithMissingFace(const std::string& path)
{
    EditorCanvas editor(kFirstShowCanvas);
    CWindow2D* window = editor.AddText(QStringLiteral("Headline"), 90.0, 243.0, 540, 97);
    if (!window)
        return false;
    LOGFONTA font = window->LegacyWindow().DefaultFont();
    std::strncpy(font.lfFaceName, kFirstShowMissingFace, sizeof font.lfFaceName - 1);
    window->LegacyWindow().SetFontEffectData(font, window->LegacyWindow().DefaultEffects());
    window->LegacyWindow().DLObject().AddWideText(QStringLiteral(" tonight"));
    editor.Document().WriteMessageFile(QString::fromStdString(path));
    return true;
}

size_t MissingFaceSummaries(const PromptCollector& prompts)
{
    const QString summary = QStringLiteral("The following 1 fonts are not available:\n\n%1\n\n"
                                           "Font has been defaulted to DejaVu Sans.")
                                .arg(QString::fromLatin1(kFirstShowMissingFace));
    const std::vector<PromptRecord> records = prompts.Records();
    return static_cast<size_t>(
        std::count_if(records.begin(), records.end(), [&](const PromptRecord& record) { return record.text == summary; }));
}

// A camera that counts the states it takes.
class FirstShowCamera : public TestPrimitive, public ICameraRole
{
public:
    void TakeState(CAnimationState&) override { ++taken; }
    int taken = 0;
};

class CanvasFirstShow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Manipulator", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        ASSERT_TRUE(WriteMessageWithMissingFace(m_dir.file("00000152.orv")));
        m_core = std::make_unique<CMainFrame>();
        m_coreService = std::make_unique<ScopedService<CMainFrame>>(m_core.get());
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_editor = std::make_unique<EditorCanvas>(kFirstShowCanvas);
        m_documentService = std::make_unique<ScopedService<CTimelineDoc>>(&m_editor->Document());
        m_manager = dynamic_cast<CFrameBufferMgr*>(m_editor->Document().GetFrameBufferMgr());
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override
    {
        if (m_editor)
            m_editor->Outputs().Unbind();
        for (CMfcglView* view : m_views)
            view->DetachDocument();
        m_window.reset();
        m_documentService.reset();
        m_editor.reset();
        m_coreService.reset();
        m_core.reset();
    }

    // A canvas view of the document, made as the program makes it and given
    // to the main window.
    CMfcglView* ShowView()
    {
        auto* view = new CMfcglView(&m_editor->Document());
        if (!view->OnCreate()) {
            delete view;
            return nullptr;
        }
        m_views.push_back(view);
        if (m_views.size() == 1)
            m_editor->Outputs().Bind(view);
        view->AttachFrameBuffer(m_editor->CanvasBuffer());
        m_window->AddCanvasView(view);
        QApplication::processEvents();
        return view;
    }

    TempDir m_dir;
    std::unique_ptr<CMainFrame> m_core;
    std::unique_ptr<ScopedService<CMainFrame>> m_coreService;
    std::unique_ptr<CMainFrameWnd> m_window;
    std::unique_ptr<EditorCanvas> m_editor;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_documentService;
    CFrameBufferMgr* m_manager = nullptr;
    std::vector<CMfcglView*> m_views;
};

TEST_F(CanvasFirstShow, AMessageReadBeforeTheViewIsCheckedOnceWhenTheFirstViewShows)
{
    PromptCollector prompts;
    ASSERT_TRUE(m_editor->Document().OpenMessage(QString::fromStdString(m_dir.file("00000152.orv"))));
    EXPECT_EQ(MissingFaceSummaries(prompts), 0u) << "no view to check the read yet";

    CMfcglView* first = ShowView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MissingFaceSummaries(prompts), 1u) << "the first show checks what the read left";
    // Shown once: taking the view again does nothing.
    EXPECT_FALSE(CMfcglViewCommands::OnInitialUpdate(*first));

    CMfcglView* second = ShowView();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(MissingFaceSummaries(prompts), 1u) << "a second view of the document checks nothing";
}

TEST_F(CanvasFirstShow, AMessageReadWhileTheViewIsThereIsCheckedByTheReadAlone)
{
    PromptCollector prompts;
    ASSERT_NE(ShowView(), nullptr);
    ASSERT_TRUE(m_editor->Document().OpenMessage(QString::fromStdString(m_dir.file("00000152.orv"))));
    EXPECT_EQ(MissingFaceSummaries(prompts), 1u);
    ASSERT_NE(ShowView(), nullptr);
    EXPECT_EQ(MissingFaceSummaries(prompts), 1u) << "the read was checked; the next view does not check it again";
}

TEST_F(CanvasFirstShow, TheCanvasBufferIsChosenWhenNoneIsCurrentAndTheScrollBarsRestAtZero)
{
    m_manager->SetCurrentFrameBuffer(-1);
    ASSERT_EQ(m_manager->GetCurrentFrameBuffer(), nullptr);
    CMfcglView* view = ShowView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_manager->GetCurrentNumber(), 0) << "the canvas buffer, which exists, is chosen";
    EXPECT_FALSE(m_editor->Document().ChooseCanvasFrameBuffer()) << "a choice exists now";
    for (const char* name : {"canvasScrollAcross", "canvasScrollUp"}) {
        auto* bar = m_window->findChild<QScrollBar*>(QString::fromLatin1(name));
        ASSERT_NE(bar, nullptr) << name;
        EXPECT_EQ(bar->minimum(), -500) << name;
        EXPECT_EQ(bar->maximum(), 500) << name;
        EXPECT_EQ(bar->value(), 0) << name;
    }
}

// The scene's camera takes its state at the canvas's frame when the view
// first shows, and not again when the view is given to the window again.
TEST_F(CanvasFirstShow, TheScenesCameraTakesItsStateAtTheFirstShow)
{
    CSceneGraph* scene = m_editor->Document().GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CPrimitive* original = scene->GetCamera();
    ASSERT_NE(original, nullptr) << "a new canvas has its camera";
    auto* camera = new FirstShowCamera;
    ASSERT_EQ(scene->ReplaceCamera(original->GetOwnerNode(), camera), original);
    delete original;
    CMfcglView* view = ShowView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(camera->taken, 1);
    EXPECT_FALSE(CMfcglViewCommands::OnInitialUpdate(*view));
    EXPECT_EQ(camera->taken, 1);
}

} // namespace
} // namespace orvia::test
