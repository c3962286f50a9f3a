// The canvas view: its redraw lock, its canvas frame-buffer object, its render
// context, LIVE mode, the document it joins and finds it again, its paint
// without frame buffers, and the text windows' scroll bars it shows.

#include "views/MfcglView.h"

#include "document/TimelineDoc.h"
#include "gl/DualGL.h"
#include "output/FrameBufferManager.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/window/GDIScroll.h"
#include "text/window/Window2D.h"

#include "support/LogCapture.h"
#include "support/WidgetApplication.h"

#include <QMetaObject>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class CanvasView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_view = std::make_unique<CMfcglView>(&m_document);
    }
    void TearDown() override { m_view.reset(); }

    // The view's render context, or the test is skipped where OpenGL cannot start.
    bool StartView()
    {
        if (!orvia::EglContext::Root())
            return false;
        CDualGL::Register();
        return m_view->OnCreate();
    }

    CTimelineDoc m_document;
    std::unique_ptr<CMfcglView> m_view;
};

#define START_VIEW_OR_SKIP()                                                                                    \
    do {                                                                                                        \
        if (!StartView())                                                                                       \
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();                         \
    } while (0)

TEST_F(CanvasView, RedrawLockNeverGoesBelowZeroAndTheLastUnlockRedraws)
{
    const int32_t before = m_view->GetInvalidateCount();
    EXPECT_EQ(m_view->LockRedraw(true), 1);
    EXPECT_EQ(m_view->LockRedraw(true), 2);
    EXPECT_EQ(m_view->LockRedraw(false), 1);
    EXPECT_EQ(m_view->GetInvalidateCount(), before) << "an inner unlock does not redraw";
    EXPECT_EQ(m_view->LockRedraw(false), 0);
    EXPECT_EQ(m_view->GetInvalidateCount(), before + 1);
    // An unbalanced unlock leaves the count at 0 and redraws again.
    EXPECT_EQ(m_view->LockRedraw(false), 0);
    EXPECT_EQ(m_view->GetRedrawLockCount(), 0);
    EXPECT_EQ(m_view->GetInvalidateCount(), before + 2);
}

TEST_F(CanvasView, CanvasObjectIsReusedForcedAndResized)
{
    START_VIEW_OR_SKIP();
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    ASSERT_TRUE(m_view->CreateCanvasFBO(QSize(320, 240), false, 0));
    orvia::CFrameBufferObject* first = m_view->GetCanvasFBO();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_view->GetCanvasFBOBuildCount(), 1);
    EXPECT_NE(m_view->GetCanvasFBOFlags() & 0x202u, 0u);

    struct Step
    {
        const char* what;
        QSize size;
        bool force;
        int32_t builds;
    };
    const Step steps[] = {
        {"same size, flags 0: reused", QSize(320, 240), false, 1},
        {"forced: rebuilt", QSize(320, 240), true, 2},
        {"another size: rebuilt", QSize(640, 360), false, 3},
        {"that size again: reused", QSize(640, 360), false, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(m_view->CreateCanvasFBO(step.size, step.force, 0));
        EXPECT_EQ(m_view->GetCanvasFBOBuildCount(), step.builds);
        ASSERT_NE(m_view->GetCanvasFBO(), nullptr);
        EXPECT_EQ(m_view->GetCanvasFBO()->Width(), step.size.width());
        EXPECT_EQ(m_view->GetCanvasFBO()->Height(), step.size.height());
    }
    m_view->ReleaseContext(true);
}

TEST_F(CanvasView, CanvasObjectIsNotBuiltWhileAnotherContextIsCurrent)
{
    START_VIEW_OR_SKIP();
    std::unique_ptr<orvia::EglContext> other = orvia::EglContext::Create(16, 16);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->MakeCurrent());
    EXPECT_FALSE(m_view->CreateCanvasFBO(QSize(64, 64), false, 0));
    EXPECT_EQ(m_view->GetCanvasFBO(), nullptr);
    EXPECT_TRUE(m_view->GetContext()->IsCurrent()) << "the view's context was made current";
    // Now that it is current, the next call builds.
    EXPECT_TRUE(m_view->CreateCanvasFBO(QSize(64, 64), false, 0));
    m_view->ReleaseContext(true);
}

TEST_F(CanvasView, ScratchObjectIsReusedForcedResizedAndLetsGoOfAContextItMadeCurrent)
{
    START_VIEW_OR_SKIP();
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    ASSERT_TRUE(m_view->CreateScratchFBO(QSize(200, 100), false, 0));
    ASSERT_NE(m_view->GetScratchFBO(), nullptr);
    EXPECT_EQ(m_view->GetScratchFBOFlags() & 0x200u, 0u) << "no colour texture bit of the canvas object";
    EXPECT_EQ(m_view->GetScratchFBO()->Width(), 200);
    struct Step
    {
        const char* what;
        QSize size;
        bool force;
        int32_t builds;
    };
    const Step steps[] = {
        {"the same size is reused", QSize(200, 100), false, 1},
        {"forced, it is rebuilt", QSize(200, 100), true, 2},
        {"another size is rebuilt", QSize(64, 32), false, 3},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(m_view->CreateScratchFBO(step.size, step.force, 0)) << step.what;
        EXPECT_EQ(m_view->GetScratchFBOBuildCount(), step.builds) << step.what;
        EXPECT_EQ(m_view->GetScratchFBO()->Width(), step.size.width()) << step.what;
    }
    EXPECT_EQ(m_view->GetCanvasFBO(), nullptr) << "the canvas object is another one";

    // From another context: the view's is made current, nothing is built,
    // and it is let go of again.
    m_view->ReleaseContext(true);
    std::unique_ptr<orvia::EglContext> other = orvia::EglContext::Create(16, 16);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->MakeCurrent());
    EXPECT_FALSE(m_view->CreateScratchFBO(QSize(64, 32), true, 0)) << "forced away, and none built";
    EXPECT_EQ(m_view->GetScratchFBO(), nullptr);
    EXPECT_EQ(m_view->GetScratchFBOBuildCount(), 3);
    EXPECT_FALSE(m_view->GetContext()->IsCurrent());
}

TEST_F(CanvasView, ReleaseOnTheUserInterfaceThreadOnlyFlushesUnlessForced)
{
    START_VIEW_OR_SKIP();
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    m_view->ReleaseContext(false);
    EXPECT_TRUE(m_view->GetContext()->IsCurrent());
    m_view->ReleaseContext(true);
    EXPECT_FALSE(m_view->GetContext()->IsCurrent());
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
    // MakeCurrent answers at once when some context is current.
    EXPECT_TRUE(m_view->MakeCurrent());
    EXPECT_TRUE(m_view->GetContext()->IsCurrent());
    m_view->ReleaseContext(true);
}

TEST_F(CanvasView, LiveRenderingToggledTwiceLogsBothLines)
{
    orvia::test::LogCapture log;
    ROVUFontCache::M_bExpressCache.store(true);
    m_view->ToggleLiveRendering();
    EXPECT_FALSE(ROVUFontCache::M_bExpressCache.load()) << "the font cache's express mode goes off";
    EXPECT_TRUE(m_view->IsLiveRendering());
    m_view->ToggleLiveRendering();
    EXPECT_FALSE(m_view->IsLiveRendering());
    EXPECT_EQ(log.Count("Main", "Enabling LIVE rendering mode"), 1u);
    EXPECT_EQ(log.Count("Main", "Disabling LIVE rendering mode"), 1u);
}

// A macro recorder that notes its lines.
class NotedMacroLines : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

// Commands the main window forwards to the canvas view that the view does
// not take itself reach the canvas document (a record, an erase of the
// active output); a command neither answers is logged.
TEST_F(CanvasView, CommandsTheViewDoesNotTakeGoToItsDocument)
{
    NotedMacroLines macros;
    orvia::ScopedService<orvia::IMacroRecorder> recorder(&macros);
    orvia::PromptCollector prompts;
    orvia::test::LogCapture log;
    m_view->OnCommand(32784);
    m_view->OnCommand(41147);
    EXPECT_EQ(macros.lines, (QStringList{QStringLiteral("Orvia.Record"),
                                         QStringLiteral("ActiveCanvas.Scene.Erase(EraseActiveOutput)\r\n")}));
    EXPECT_EQ(log.Count("Main", "Canvas command 32784 is not handled by the canvas view yet"), 0u);
    m_view->OnCommand(39999);
    EXPECT_EQ(log.Count("Main", "Canvas command 39999 is not handled by the canvas view yet"), 1u);
}

// The document finds its canvas view among its views; the program finds it
// through the open document.
TEST_F(CanvasView, TheDocumentAndTheProgramFindTheView)
{
    START_VIEW_OR_SKIP();
    EXPECT_EQ(m_document.GetMfcglView(), static_cast<orvia::IDocumentView*>(m_view.get()));
    {
        orvia::ScopedService<CTimelineDoc> open(&m_document);
        EXPECT_EQ(GetActiveMfcglView(), m_view.get());
    }
    EXPECT_EQ(GetActiveMfcglView(), nullptr) << "no open document";
    orvia::IDocumentView* asView = m_view.get();
    EXPECT_TRUE(asView->MakeContextCurrent());
    m_view->ReleaseContext(true);
    m_view->DetachDocument();
    EXPECT_EQ(m_document.GetMfcglView(), nullptr);
}

// A canvas without frame buffers: the view creates, paints and goes without
// errors, and its accessors answer their "none" values.
TEST_F(CanvasView, WithoutFrameBuffersTheViewPaintsNothingAndAnswersNone)
{
    START_VIEW_OR_SKIP();
    m_view->resize(320, 200);
    const QImage shown = m_view->grab().toImage();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(m_view->GetFrameBuffer(), nullptr);
    EXPECT_EQ(m_view->GetCurrentScene(), nullptr);
    EXPECT_EQ(m_view->GetCurrentFrame(), 0);
    EXPECT_FALSE(m_view->IsFrameBufferPlaying());
    EXPECT_EQ(m_view->GetRenderCount(), 0);
    EXPECT_TRUE(m_view->IsDrawn());
    m_view->SetPlayState(true);
    EXPECT_TRUE(m_view->GetPlayState()) << "kept by the view without a frame buffer";
}

TEST_F(CanvasView, ItsNewRenderContextIsLoggedWithWhatTheDriverOffers)
{
    orvia::test::LogCapture log;
    START_VIEW_OR_SKIP();
    const std::vector<std::pair<int, std::string>> lines = log.LevelLines("SplashScreen");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_NE(lines[0].second.find("OpenGL initialized "), std::string::npos) << lines[0].second;
    EXPECT_NE(lines[0].second.find(" (pf="), std::string::npos);
    EXPECT_NE(lines[0].second.find(", fbo=1,"), std::string::npos) << "the driver's objects are known by now";
    EXPECT_EQ(orvia::EglContext::Current(), nullptr) << "nothing was current before";
}

TEST_F(CanvasView, TheMouseToolsScratchRecordHoldsFiveHundredTwelveWords)
{
    std::vector<uint16_t>& words = m_view->EnsureScratchBuffer();
    EXPECT_EQ(words.size(), 512u);
    words[3] = 77;
    EXPECT_EQ(m_view->EnsureScratchBuffer()[3], 77) << "kept while its size is right";
    words.resize(10);
    EXPECT_EQ(m_view->EnsureScratchBuffer().size(), 512u) << "made again";
    EXPECT_EQ(m_view->EnsureScratchBuffer()[3], 0);
    m_view->EnsureScratchBuffer()[3] = 5;
    m_view->ReleaseScratchBuffer();
    EXPECT_EQ(m_view->EnsureScratchBuffer()[3], 0) << "a new record after the release";
}

TEST_F(CanvasView, FlushingRunsTheWaitingMessagesNow)
{
    bool ran = false;
    QMetaObject::invokeMethod(m_view.get(), [&ran] { ran = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(ran);
    CMfcglView::FlushMessages();
    EXPECT_TRUE(ran);
}

// A text window's editing scroll bar, through the bar's own calls: the view
// shows a widget that follows it, and lets go of it when the bar goes.
TEST_F(CanvasView, TextWindowScrollBarsFollowTheirBars)
{
    auto bar = std::make_unique<CGDIScroll>();
    orvia::ITextWindowView* asView = m_view.get();
    ASSERT_TRUE(bar->Create(CGDIScroll::kVertical, {10, 20, 26, 220}, asView, 7));
    QScrollBar* widget = m_view->ScrollBarFor(*bar);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->orientation(), Qt::Vertical);
    EXPECT_FALSE(widget->isVisibleTo(m_view.get()));

    bar->SetScrollRange(0, 90);
    bar->SetSteps(3, 30);
    bar->SetScrollPos(45);
    bar->ShowScrollBar(true);
    EXPECT_EQ(widget->geometry(), QRect(10, 20, 16, 200));
    EXPECT_EQ(widget->maximum(), 90);
    EXPECT_EQ(widget->value(), 45);
    EXPECT_EQ(widget->singleStep(), 3);
    EXPECT_EQ(widget->pageStep(), 30);
    EXPECT_TRUE(widget->isVisibleTo(m_view.get()));
    m_view->setCursor(Qt::SizeAllCursor);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor) << "whatever tool cursor the view shows";
    // A user's step reaches the bar (it has no window to scroll: nothing happens).
    widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);

    bar.reset();
    EXPECT_EQ(m_view->findChildren<QScrollBar*>().size(), 0);
}

TEST_F(CanvasView, AViewThatGoesFirstLetsGoOfItsBars)
{
    CGDIScroll bar;
    ASSERT_TRUE(bar.Create(CGDIScroll::kHorizontal, {0, 0, 100, 16}, m_view.get(), 1));
    m_view.reset();
    EXPECT_EQ(bar.GetParent(), nullptr);
}

} // namespace

namespace {

struct GridCase
{
    const char* name;
    QSize viewSize;
    int32_t horizontal;
    int32_t vertical;
    std::vector<int> xs;
    std::vector<int> ys;
};

class CanvasGrid : public ::testing::TestWithParam<GridCase>
{
};

// A 640 x 360 canvas shown at the view's size: lines at multiples of the
// spacing from the canvas origin, scaled with the canvas, none at its edges,
// none in a direction whose spacing is 0 or finer than a view pixel.
TEST_P(CanvasGrid, LinesFallOnMultiplesOfTheSpacing)
{
    orvia::test::WidgetApplication();
    CMfcglView view(nullptr);
    view.SetWorkArea(QSize(1920, 1080));
    view.resize(GetParam().viewSize);
    view.SetCanvasCS(CS(640, 360, 1, 1, 0, 0, 25.0f), false, false);
    ASSERT_EQ(view.GetCanvasRect(), QRect(QPoint(0, 0), GetParam().viewSize));
    view.SetGrid(GetParam().horizontal, GetParam().vertical);
    EXPECT_EQ(view.GridLinesX(), GetParam().xs);
    EXPECT_EQ(view.GridLinesY(), GetParam().ys);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CanvasGrid,
    ::testing::Values(GridCase{"full_size", QSize(640, 360), 100, 90, {100, 200, 300, 400, 500, 600}, {90, 180, 270}},
                      GridCase{"half_size", QSize(320, 180), 100, 90, {50, 100, 150, 200, 250, 300}, {45, 90, 135}},
                      GridCase{"vertical_off", QSize(640, 360), 320, 0, {320}, {}},
                      GridCase{"finer_than_a_pixel", QSize(320, 180), 1, 0, {}, {}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A crawl on the canvas lets its text blocks go from another thread (an
// output's play thread, as the output drops the message): a thread that
// draws in a context of its own still has that context afterwards; one
// without a context borrows the view's for the release and has none again.
TEST_F(CanvasView, ATextWindowsReleaseOffTheUserInterfaceThreadLeavesThatThreadsContext)
{
    START_VIEW_OR_SKIP();
    // The view's context is free for a borrower.
    if (orvia::EglContext* viewContext = m_view->GetContext(); viewContext && viewContext->IsCurrent())
        viewContext->DoneCurrent();
    CWindow2D crawl(CWindow2D::kCrawl);
    crawl.SetParentView(m_view.get());
    CPrimitive& primitive = crawl;
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "a thread with its own context" : "a thread without a context");
        bool released = false;
        bool sameContext = false;
        std::thread play([&] {
            std::unique_ptr<orvia::EglContext> context = own ? orvia::EglContext::Create(64, 64) : nullptr;
            if (own && (!context || !context->MakeCurrent()))
                return;
            crawl.EnsureTextBlocks();
            primitive.Disable();
            released = crawl.GetTextBlocks() == nullptr;
            sameContext = orvia::EglContext::Current() == context.get();
            if (context)
                context->DoneCurrent();
        });
        play.join();
        EXPECT_TRUE(released);
        EXPECT_TRUE(sameContext);
    }
}

} // namespace
