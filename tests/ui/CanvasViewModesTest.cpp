// The canvas view's modes and display switches as the operator uses them
// in the main window: Multi view from the canvas frame's bar lays out the
// four view angles, a split bar dragged with the mouse (QTest) moves two of them,
// Top from the menu goes back to one view; the Canvas Color button is
// pressed while the background shows; the frames button changes its
// picture; the 4:3 frame inside a 16:9 safe title; the canvas scroll bars
// and Reset View on the canvas frame.

#include "ui/MainFrameWnd.h"

#include "EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/AutomationRunMode.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/ReferenceImage.h"
#include "support/WidgetApplication.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"

#include <GL/gl.h>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

const CS kModesCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class CanvasViewModes : public ::testing::Test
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
        m_core = std::make_unique<CMainFrame>();
        m_coreService = std::make_unique<ScopedService<CMainFrame>>(m_core.get());
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_editor = std::make_unique<EditorCanvas>(kModesCanvas);
        m_documentService = std::make_unique<ScopedService<CTimelineDoc>>(&m_editor->Document());
        m_view = new CMfcglView(&m_editor->Document());
        ASSERT_TRUE(m_view->OnCreate());
        m_editor->Outputs().Bind(m_view);
        m_view->AttachFrameBuffer(m_editor->CanvasBuffer());
        m_window->AddCanvasView(m_view);
        m_window->show();
        QApplication::processEvents();
        m_window->OnIdleUpdate();
        m_buffer = m_editor->CanvasBuffer();
        ASSERT_NE(m_buffer, nullptr);
    }
    void TearDown() override
    {
        if (m_view) {
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_window.reset();
        m_documentService.reset();
        m_editor.reset();
        m_coreService.reset();
        m_core.reset();
    }

    QAction* Button(uint32_t command) const
    {
        for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                if (action->data().isValid() && action->data().toUInt() == command)
                    return action;
            }
        }
        return nullptr;
    }
    bool Press(uint32_t command)
    {
        m_window->OnIdleUpdate();
        QAction* button = Button(command);
        if (!button || !button->isEnabled())
            return false;
        button->trigger();
        QApplication::processEvents();
        m_window->OnIdleUpdate();
        return true;
    }
    // A click on the tool-bar button of `command`.
    bool Click(uint32_t command)
    {
        m_window->OnIdleUpdate();
        QAction* action = Button(command);
        QWidget* button = nullptr;
        for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
            if (QWidget* widget = action ? bar->widgetForAction(action) : nullptr)
                button = widget;
        }
        if (!button || !action->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        m_window->OnIdleUpdate();
        return true;
    }
    // What the view shows of the canvas, at the canvas's size.
    orvia::Image CanvasPicture()
    {
        m_window->OnIdleUpdate();
        const QImage shot = m_view->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
        const QImage canvas = shot.copy(m_view->GetCanvasRect())
                                  .scaled(kModesCanvas.width, kModesCanvas.height, Qt::IgnoreAspectRatio,
                                          Qt::FastTransformation);
        orvia::Image image(canvas.width(), canvas.height());
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QRgb p = canvas.pixel(x, y);
                image.SetPixelRGBA(x, y, (uint32_t(qRed(p)) << 24) | (uint32_t(qGreen(p)) << 16) |
                                             (uint32_t(qBlue(p)) << 8) | uint32_t(qAlpha(p)));
            }
        }
        return image;
    }
    std::array<int32_t, 4> ViewportOf(int32_t index) const
    {
        std::array<int32_t, 4> viewport{};
        m_buffer->GetViewAngle(index).GetViewport(viewport.data());
        return viewport;
    }
    // Where the view shows a canvas pixel (y from the top).
    QPoint ViewPointOf(const QPoint& canvas) const
    {
        const QRect shown = m_view->GetCanvasRect();
        return {shown.left() + canvas.x() * shown.width() / kModesCanvas.width,
                shown.top() + canvas.y() * shown.height() / kModesCanvas.height};
    }

    std::unique_ptr<CMainFrame> m_core;
    std::unique_ptr<ScopedService<CMainFrame>> m_coreService;
    std::unique_ptr<CMainFrameWnd> m_window;
    std::unique_ptr<EditorCanvas> m_editor;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_documentService;
    CMfcglView* m_view = nullptr; // the window's
    CFrameBuffer* m_buffer = nullptr;
};

TEST_F(CanvasViewModes, MultiViewFromTheFramesBarAndASplitBarDraggedWithTheMouse)
{
    ASSERT_TRUE(Press(ID_VIEW_MULTI)) << "the canvas frame's bar has Multi view";
    ASSERT_TRUE(m_view->IsMultiView());
    EXPECT_EQ(ViewportOf(0), (std::array<int32_t, 4>{0, 243, 360, 243}));
    EXPECT_EQ(ViewportOf(2), (std::array<int32_t, 4>{360, 0, 360, 243}));

    // The vertical split bar dragged to three quarters across.
    const QPoint from = ViewPointOf({360, 100});
    const QPoint to = ViewPointOf({540, 100});
    QTest::mouseMove(m_view, from);
    QTest::mousePress(m_view, Qt::LeftButton, {}, from);
    QTest::mouseMove(m_view, to);
    QTest::mouseRelease(m_view, Qt::LeftButton, {}, to);
    EXPECT_NEAR(m_view->GetSplitRatios()[0], 0.75, 0.01);
    EXPECT_DOUBLE_EQ(m_view->GetSplitRatios()[1], 0.5);
    const std::array<int32_t, 4> left = ViewportOf(0);
    EXPECT_NEAR(left[2], 540, 8);
    EXPECT_EQ(ViewportOf(1)[0], left[2]) << "the right column starts where the left one ends";

    // A view angle chosen by a point is the one the view's context draws
    // and picks in from then on.
    CMfcglViewCommands::SelectViewAtPoint(*m_view, 700, 400);
    EXPECT_EQ(m_buffer->GetCurrentViewAngle(), 2u);
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    std::array<GLint, 4> applied{};
    glGetIntegerv(GL_VIEWPORT, applied.data());
    const std::array<int32_t, 4> bottomRight = ViewportOf(2);
    EXPECT_EQ((std::array<int32_t, 4>{applied[0], applied[1], applied[2], applied[3]}), bottomRight);
    // A point on a border two or four views share leaves the higher index current.
    CMfcglViewCommands::SelectViewAtPoint(*m_view, left[2], 100);
    EXPECT_EQ(m_buffer->GetCurrentViewAngle(), 1u);
    CMfcglViewCommands::SelectViewAtPoint(*m_view, left[2], 243);
    EXPECT_EQ(m_buffer->GetCurrentViewAngle(), 3u);

    // The menu's Top goes back to one view of that kind.
    EXPECT_TRUE(m_window->OnCommand(ID_VIEW_TOP));
    QApplication::processEvents();
    EXPECT_FALSE(m_view->IsMultiView());
    EXPECT_EQ(m_buffer->GetViewAngle(0).GetKind(), CViewAngle::kTop);
    EXPECT_EQ(ViewportOf(0), (std::array<int32_t, 4>{0, 0, 720, 486}));
    EXPECT_TRUE(m_window->OnCommand(ID_VIEW_FRONT));
    QApplication::processEvents();
}

// On a fresh profile the button shows the background and is pressed; the
// frames button shows its second picture while the frames are hidden.
TEST_F(CanvasViewModes, TheCanvasColourButtonIsPressedWhileTheBackgroundShows)
{
    QAction* colour = Button(ID_TOGGLE_CANVAS_BACKGROUND);
    ASSERT_NE(colour, nullptr);
    EXPECT_FALSE(colour->isChecked());
    ASSERT_TRUE(Click(ID_TOGGLE_CANVAS_BACKGROUND));
    EXPECT_TRUE(m_view->ViewBackground().IsShown());
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preference"), QStringLiteral("BGCOLOR_ENABLE"),
                                                       -1),
              1);
    EXPECT_TRUE(colour->isChecked());
    ASSERT_TRUE(Press(ID_TOGGLE_CANVAS_BACKGROUND));
    EXPECT_FALSE(colour->isChecked());

    QAction* frames = Button(ID_TOGGLE_WINDOW_FRAMES);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->property("imageIndex").toInt(), 15);
    ASSERT_TRUE(Press(ID_TOGGLE_WINDOW_FRAMES));
    EXPECT_EQ(frames->property("imageIndex").toInt(), 17);
    ASSERT_TRUE(Press(ID_TOGGLE_WINDOW_FRAMES));
    EXPECT_EQ(frames->property("imageIndex").toInt(), 15);
}

// A safe title 800 pixels wide gives a 4:3 frame 100 pixels in on each
// side; a new computation waits until the cache is emptied.
TEST_F(CanvasViewModes, AnEightHundredPixelSafeTitleNarrowsAHundredASide)
{
    CMainFrame::SafeTitleArea area;
    area.left = 60.0f;
    area.top = 50.0f;
    area.width = 800.0f;
    area.height = 400.0f;
    m_core->SetSafeTitleArea(area);
    m_view->ForgetSafeTitle4x3();
    ASSERT_GT(m_core->GetCanvasStandard().width, 0);
    const QRect frame = m_view->GetSafeTitle4x3();
    EXPECT_EQ(frame.width(), 600);
    EXPECT_EQ(frame.left(), 160);
    area.width = 400.0f;
    m_core->SetSafeTitleArea(area);
    EXPECT_EQ(m_view->GetSafeTitle4x3(), frame) << "kept until emptied";
    m_view->ForgetSafeTitle4x3();
    EXPECT_EQ(m_view->GetSafeTitle4x3().width(), 300);
}

// The 4:3 frame inside a 16:9 safe title and the four views of a text
// window, as the view draws them on a 720 x 486 canvas: each compared with
// its reference picture (ORVIA_UPDATE_REFERENCES=1 writes them anew).
TEST_F(CanvasViewModes, TheFourViewsAndThe4x3FrameMatchTheirPictures)
{
    // A 16:9 safe title of 576 x 324 from (72, 81): the 4:3 frame, in
    // green, 72 pixels in on each side.
    CMainFrame::SafeTitleArea area;
    area.left = 72.0f;
    area.top = 81.0f;
    area.width = 576.0f;
    area.height = 324.0f;
    m_core->SetSafeTitleArea(area);
    m_core->Preferences().Set(PrefInt::Show4x3SafeTitle, 1);
    m_view->ForgetSafeTitle4x3();
    EXPECT_EQ(m_view->GetSafeTitle4x3().left(), 144);
    EXPECT_EQ(m_view->GetSafeTitle4x3().width(), 432);
    const orvia::Image framed = CanvasPicture();
    // Rows with the frame's green near its left edge.
    int green = 0;
    for (int y = 100; y < 380; ++y) {
        bool found = false;
        for (int x = 140; x <= 148 && !found; ++x) {
            const uint32_t p = framed.PixelRGBA(x, y);
            found = ((p >> 16) & 0xFFu) > 200 && (p >> 24) < 60 && ((p >> 8) & 0xFFu) < 60;
        }
        green += found ? 1 : 0;
    }
    EXPECT_GT(green, 200) << "the frame's left edge";
    orvia::test::ExpectImageMatchesReference(framed, "views/safe_title_4x3_in_16x9", 8);
    m_core->Preferences().Set(PrefInt::Show4x3SafeTitle, 0);
    m_view->ForgetSafeTitle4x3();

    ASSERT_NE(m_editor->AddText(QStringLiteral("Orvia"), 220, 200, 280, 80), nullptr);
    ASSERT_TRUE(Press(ID_VIEW_MULTI));
    orvia::test::ExpectImageMatchesReference(CanvasPicture(), "views/four_views", 8);
    EXPECT_TRUE(m_window->OnCommand(ID_VIEW_FRONT));
    QApplication::processEvents();
}

// The 4:3 frame shows inside the 16:9 safe title only while the canvas
// standard is a built-in one: a raster of the same size at a rate of the
// user's own draws no frame, and the built-in standard brings it back.
TEST_F(CanvasViewModes, The4x3FrameShowsOnlyOnABuiltInCanvasStandard)
{
    CMainFrame::SafeTitleArea area;
    area.left = 72.0f;
    area.top = 81.0f;
    area.width = 576.0f;
    area.height = 324.0f;
    m_core->SetSafeTitleArea(area);
    m_core->Preferences().Set(PrefInt::Show4x3SafeTitle, 1);
    m_view->ForgetSafeTitle4x3();
    const auto greenRowsAtTheFramesLeftEdge = [this] {
        const orvia::Image picture = CanvasPicture();
        int rows = 0;
        for (int y = 100; y < 380; ++y) {
            bool found = false;
            for (int x = 140; x <= 148 && !found; ++x) {
                const uint32_t p = picture.PixelRGBA(x, y);
                found = ((p >> 16) & 0xFFu) > 200 && (p >> 24) < 60 && ((p >> 8) & 0xFFu) < 60;
            }
            rows += found ? 1 : 0;
        }
        return rows;
    };
    EXPECT_GT(greenRowsAtTheFramesLeftEdge(), 200) << "a built-in standard";
    ASSERT_TRUE(m_buffer->SetResolution(CS(720, 486, 9, 10, 0, 0, 24.0f)));
    ASSERT_FALSE(m_view->IsCanvasStandardBuiltIn());
    EXPECT_EQ(greenRowsAtTheFramesLeftEdge(), 0) << "a standard of the user's own";
    ASSERT_TRUE(m_buffer->SetResolution(kModesCanvas));
    EXPECT_GT(greenRowsAtTheFramesLeftEdge(), 200) << "the built-in standard again";
    m_core->Preferences().Set(PrefInt::Show4x3SafeTitle, 0);
    m_view->ForgetSafeTitle4x3();
}

// The canvas frame shows the view's scroll bars: a click on the left arrow
// scrolls one line (the thumb at -6) and offers Reset View, whose button
// takes the view back and greys again.
TEST_F(CanvasViewModes, TheFramesScrollBarScrollsALineAndResetViewTakesItBack)
{
    auto* across = m_window->findChild<QScrollBar*>(QStringLiteral("canvasScrollAcross"));
    ASSERT_NE(across, nullptr);
    EXPECT_TRUE(across->isVisible());
    QAction* reset = Button(ID_RESET_VIEW);
    ASSERT_NE(reset, nullptr);
    m_window->OnIdleUpdate();
    EXPECT_FALSE(reset->isEnabled()) << "a fresh view is at its reset";

    const QPointF arrow(4, across->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, across->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(across, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, arrow, across->mapToGlobal(arrow), Qt::LeftButton, Qt::NoButton,
                        {});
    QApplication::sendEvent(across, &release);
    EXPECT_EQ(across->value(), -6);
    m_window->OnIdleUpdate();
    ASSERT_TRUE(Press(ID_RESET_VIEW));
    EXPECT_EQ(across->value(), 0);
    m_window->OnIdleUpdate();
    EXPECT_FALSE(reset->isEnabled());
}

// The program run by an automation client: the operator's scroll clicks
// leave the canvas where it is until the client lets go.
class ViewModesAutomationClient : public IAutomationRunMode
{
public:
    bool IsUnderAutomationClient() const override { return underClient; }
    bool IsSecondAutomationFlagSet() const override { return false; }
    bool underClient = true;
};

TEST_F(CanvasViewModes, TheScrollBarsDoNothingWhileAnAutomationClientRunsTheProgram)
{
    auto* across = m_window->findChild<QScrollBar*>(QStringLiteral("canvasScrollAcross"));
    ASSERT_NE(across, nullptr);
    ViewModesAutomationClient client;
    ScopedService<IAutomationRunMode> installed(&client);
    const QPointF arrow(4, across->height() / 2);
    const auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, arrow, across->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                          {});
        QApplication::sendEvent(across, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, arrow, across->mapToGlobal(arrow), Qt::LeftButton,
                            Qt::NoButton, {});
        QApplication::sendEvent(across, &release);
    };
    click();
    EXPECT_EQ(across->value(), 0);
    client.underClient = false;
    click();
    EXPECT_EQ(across->value(), -6);
}

} // namespace
} // namespace orvia::test
