// New objects from the main window's tool bar, in the program of this
// process with its windows (offscreen): a text window comes in inside the
// picture at the insert point, the text typed into it shows on the canvas
// inside the window's box, and after Send the air frame has it there too;
// a clock shows its digits on the canvas as it comes in and runs on air;
// a model from an OBJ file fits the picture alike on the canvas and on air;
// a movie shows its picture on the canvas as on air.

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "support/app/InProcessProgram.h"
#include "support/TempDir.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "objects2d/clocks/ClockTimer.h"
#include "support/media/MovieClips.h"
#include "ui/MainFrameWnd.h"
#include "ui/MovieDialog.h"
#include "ui/dialogs/MyFileDialog.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace editor_new_objects_test {

// Presses the button of `command` on the main window's tool bar `bar`.
bool PressToolButton(CMainFrameWnd& window, uint32_t bar, uint32_t command)
{
    QToolBar* tools = window.GetToolBar(bar);
    if (!tools)
        return false;
    for (QAction* action : tools->actions()) {
        auto* button = action->data().toUInt() == command ? qobject_cast<QToolButton*>(tools->widgetForAction(action))
                                                          : nullptr;
        if (button) {
            if (!button->isEnabled())
                return false;
            button->click();
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

// A rectangle of the view in the pixels of the canvas picture it shows.
QRect ViewToPicture(const CMfcglView& view, const QRect& inView, const QSize& picture)
{
    const QRect canvas = view.GetCanvasRect();
    const double sx = static_cast<double>(picture.width()) / canvas.width();
    const double sy = static_cast<double>(picture.height()) / canvas.height();
    return QRect(QPoint(static_cast<int>((inView.left() - canvas.left()) * sx),
                        static_cast<int>((inView.top() - canvas.top()) * sy)),
                 QPoint(static_cast<int>((inView.right() + 1 - canvas.left()) * sx) - 1,
                        static_cast<int>((inView.bottom() + 1 - canvas.top()) * sy) - 1));
}

// Where two pictures of one size differ: how many pixels, how many of them
// inside `box`.
struct Changed
{
    int all = 0;
    int inside = 0;
};

Changed ChangedPixels(const QImage& before, const QImage& after, const QRect& box)
{
    Changed changed;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            ++changed.all;
            changed.inside += box.contains(x, y) ? 1 : 0;
        }
    }
    return changed;
}

// Light pixels (the text is white) of the air frame: how many, how many
// inside `box`.
Changed LightPixels(const QImage& air, const QRect& box)
{
    constexpr int kLight = 160;
    Changed light;
    for (int y = 0; y < air.height(); ++y) {
        for (int x = 0; x < air.width(); ++x) {
            const QRgb p = air.pixel(x, y);
            if (qRed(p) < kLight || qGreen(p) < kLight || qBlue(p) < kLight || qAlpha(p) < kLight)
                continue;
            ++light.all;
            light.inside += box.contains(x, y) ? 1 : 0;
        }
    }
    return light;
}

// FB1's shared frames from now on.
class AirFrames
{
public:
    AirFrames()
    {
        std::vector<uint8_t> pixels;
        if (m_reader.Open(1))
            while (m_reader.ReadNext(&pixels, &m_last) == orvia::CSharedFrameReader::Result::Frame) {
            }
    }

    // The first frame published after the last one read; none within 20 s.
    std::optional<QImage> Next()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<uint8_t> pixels;
        while (std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            int32_t number = -1;
            if ((m_reader.IsOpen() || m_reader.Open(1)) &&
                m_reader.ReadNext(&pixels, &number) == orvia::CSharedFrameReader::Result::Frame && number > m_last) {
                m_last = number;
                return QImage(pixels.data(), m_reader.GetWidth(), m_reader.GetHeight(), m_reader.GetStride(),
                              QImage::Format_RGBA8888)
                    .copy();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

private:
    orvia::CSharedFrameReader m_reader;
    int32_t m_last = -1;
};

void TypeText(CMfcglView& view, const std::string& text)
{
    for (const char c : text) {
        const auto key = static_cast<Qt::Key>(Qt::Key_A + (std::toupper(static_cast<unsigned char>(c)) - 'A'));
        QKeyEvent press(QEvent::KeyPress, key, std::isupper(static_cast<unsigned char>(c)) ? Qt::ShiftModifier
                                                                                            : Qt::NoModifier,
                        QString(QChar(c)));
        QApplication::sendEvent(&view, &press);
    }
}

class EditorNewTextWindow : public orvia::test::InProcessProgramTest
{
};

TEST_F(EditorNewTextWindow, ItFitsThePictureAndItsTypedTextShowsInItsBoxOnTheCanvasAndOnAir)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000)) << "the canvas paints only in a window shown";
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();

    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_INSERT_TEXT_WINDOW));
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* node = document->GetSelectedNode(scene);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(dynamic_cast<CWindow2D*>(node->GetPrimitive()), nullptr) << node->GetName();
    view->DrawNow();
    const QRect frame = view->SelectionFrameInView();
    const QRect canvas = view->GetCanvasRect();
    EXPECT_TRUE(canvas.contains(frame)) << "the window (" << frame.x() << ", " << frame.y() << ", " << frame.width()
                                        << " x " << frame.height() << ") lies in the picture (" << canvas.x() << ", "
                                        << canvas.y() << ", " << canvas.width() << " x " << canvas.height() << ")";
    EXPECT_GT(frame.width(), canvas.width() / 4) << "a window of a useful size";
    const QImage empty = view->GetLastFrame();
    const QRect box = ViewToPicture(*view, frame, empty.size());

    // A click into the selected window starts typing there.
    QTest::mouseClick(view, Qt::LeftButton, {}, frame.center());
    EXPECT_TRUE(window->GetPositionText().startsWith(QStringLiteral("X:")))
        << "the status bar's position pane shows the canvas pixel: " << window->GetPositionText().toStdString();
    TypeText(*view, "Tonight");
    view->DrawNow();
    const Changed typed = ChangedPixels(empty, view->GetLastFrame(), box);
    EXPECT_GT(typed.all, 200) << "the text shows on the canvas";
    EXPECT_GE(typed.inside, typed.all * 95 / 100) << "inside the window's box";

    AirFrames air;
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, orvia::cmd::ID_SEND_SCENE_TO_OUTPUT));
    const std::optional<QImage> onAir = air.Next();
    ASSERT_TRUE(onAir) << "FB1 publishes the message sent";
    ASSERT_EQ(onAir->size(), empty.size());
    const Changed light = LightPixels(*onAir, box);
    EXPECT_GT(light.all, 200) << "the text is on air";
    EXPECT_GE(light.inside, light.all * 95 / 100) << "inside the window's box";
}

} // namespace editor_new_objects_test

namespace editor_new_objects_test {

// A clock from the tool bar shows its digits on the canvas as it comes in
// (a clock read from a file waits for its show action; a new one does not).
class EditorNewClock : public orvia::test::InProcessProgramTest
{
};

TEST_F(EditorNewClock, ItShowsItsDigitsOnTheCanvasAsInsertedAndTheyChangeOnAir)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000)) << "the canvas paints only in a window shown";
    CMfcglView* view = App().GetCanvasView();
    view->DrawNow();
    const QImage empty = view->GetLastFrame();

    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_INSERT_CLOCK));
    CTimelineDoc* document = App().GetTimelineDoc();
    CNode* node = document->GetSelectedNode(document->GetCurrentScene());
    ASSERT_NE(node, nullptr);
    ASSERT_NE(dynamic_cast<CClockTimer*>(node->GetPrimitive()), nullptr) << node->GetName();
    view->DrawNow();
    ASSERT_TRUE(view->IsSelectionFrameShown()) << "the clock is drawn and selected";
    const QRect box = ViewToPicture(*view, view->SelectionFrameInView(), empty.size());
    const Changed shown = ChangedPixels(empty, view->GetLastFrame(), box);
    // (Its selection frame's caption bar stands above the box.)
    EXPECT_GT(shown.inside, 200) << "the clock's digits show on the canvas, in its box";

    // After Send its digits are on air in its box and change within two
    // seconds (the time of day goes on): the clock shows its seconds too.
    auto* clock = static_cast<CClockTimer*>(node->GetPrimitive());
    EXPECT_FALSE(clock->Value().Format().GetPattern().empty()) << "a new clock has its default format";
    ASSERT_EQ(clock->SetFormat("0hh:mm:ss"), 0);
    AirFrames air;
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, orvia::cmd::ID_SEND_SCENE_TO_OUTPUT));
    const std::optional<QImage> first = air.Next();
    ASSERT_TRUE(first) << "FB1 publishes the message sent";
    ASSERT_EQ(first->size(), empty.size());
    const Changed light = LightPixels(*first, box);
    EXPECT_GT(light.all, 200) << "the clock's digits are on air";
    EXPECT_GE(light.inside, light.all * 95 / 100) << "inside the clock's box";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    bool changed = false;
    while (!changed && std::chrono::steady_clock::now() < deadline) {
        const std::optional<QImage> next = air.Next();
        ASSERT_TRUE(next) << "FB1 goes on publishing";
        changed = ChangedPixels(*first, *next, box).inside > 20;
    }
    EXPECT_TRUE(changed) << "the clock's digits change on air within two seconds";
}

} // namespace editor_new_objects_test

namespace editor_new_objects_test {

// The bounds of the pixels of `after` that differ from `before` (canvas)
// or, without `before`, of the pixels that are not clear (air).
QRect ShownBounds(const QImage& after, const QImage* before)
{
    QRect bounds;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const bool shown = before ? before->pixel(x, y) != after.pixel(x, y) : qAlpha(after.pixel(x, y)) != 0;
            if (shown)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// A model from an OBJ file through the tool bar's 3D object import (the
// file picked in its file dialog) comes in inside the picture, and after
// Send it stands where it stands on the canvas, within 1 % of the
// picture's height.
TEST(EditorNewModel, AnObjCubeFitsThePictureAndStandsAlikeOnTheCanvasAndOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000)) << "the canvas paints only in a window shown";
    CMfcglView* view = app.GetCanvasView();
    view->DrawNow();
    const QImage empty = view->GetLastFrame();

    const QString cube = QString::fromStdString(orvia::test::testDataDir() + "/app/UnitCube.obj");
    // The file dialog is answered once it is up.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CMyFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        dialog->OnSelectionChanged(cube);
        dialog->accept();
    });
    poll.start();
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_IMPORT_3D_OBJECT));
    CSceneGraph* scene = app.GetTimelineDoc()->GetCurrentScene();
    CNode* node = scene->GetNextNode(nullptr);
    while (node && node->GetName() != "UnitCube")
        node = scene->GetNextNode(node);
    ASSERT_NE(node, nullptr) << "the cube is in the message";
    view->DrawNow();
    const QRect picture(QPoint(0, 0), empty.size());
    const QRect onCanvas = ShownBounds(view->GetLastFrame(), &empty);
    ASSERT_FALSE(onCanvas.isEmpty()) << "the cube shows on the canvas";
    EXPECT_TRUE(picture.contains(onCanvas));
    EXPECT_GT(onCanvas.height(), picture.height() / 10) << "a model of a useful size";
    EXPECT_LT(onCanvas.height(), picture.height() * 9 / 10) << "not the picture's full height";

    AirFrames air;
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, orvia::cmd::ID_SEND_SCENE_TO_OUTPUT));
    const std::optional<QImage> onAir = air.Next();
    ASSERT_TRUE(onAir) << "FB1 publishes the message sent";
    ASSERT_EQ(onAir->size(), empty.size());
    const QRect aired = ShownBounds(*onAir, nullptr);
    ASSERT_FALSE(aired.isEmpty()) << "the cube is on air";
    EXPECT_TRUE(picture.contains(aired));
    const int tolerance = picture.height() / 100;
    EXPECT_LE(std::abs(aired.left() - onCanvas.left()), tolerance);
    EXPECT_LE(std::abs(aired.right() - onCanvas.right()), tolerance);
    EXPECT_LE(std::abs(aired.top() - onCanvas.top()), tolerance);
    EXPECT_LE(std::abs(aired.bottom() - onCanvas.bottom()), tolerance);

    EXPECT_EQ(app.ExitInstance(), 0);
}

// Colourful pixels of `image` inside `box`: neither black nor clear.
int ColouredPixels(const QImage& image, const QRect& box)
{
    constexpr int kColoured = 48;
    int coloured = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int brightest = std::max({qRed(p), qGreen(p), qBlue(p)});
            coloured += (qAlpha(p) >= kColoured && brightest >= kColoured) ? 1 : 0;
        }
    }
    return coloured;
}

// A movie through the tool bar's media insert (its file picked in the
// file dialog, its "Media Properties" taken as they come) shows its
// picture on the canvas, not a black card, and after Send on air.
TEST(EditorNewMovie, AMovieShowsItsPictureOnTheCanvasAsOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000)) << "the canvas paints only in a window shown";
    CMfcglView* view = app.GetCanvasView();
    view->DrawNow();
    const QImage empty = view->GetLastFrame();

    // The file dialog, then the media properties, are answered once up.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = dynamic_cast<CMyFileDialog*>(modal)) {
            files->OnSelectionChanged(clip);
            files->accept();
        } else if (auto* properties = dynamic_cast<orvia::ui::CMovieDialog*>(modal)) {
            poll.stop();
            properties->accept();
        }
    });
    poll.start();
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_INSERT_MEDIA));
    poll.stop();
    CSceneGraph* scene = app.GetTimelineDoc()->GetCurrentScene();
    CNode* node = scene->GetNextNode(nullptr);
    while (node && !node->GetName().starts_with("Media--"))
        node = scene->GetNextNode(node);
    ASSERT_NE(node, nullptr) << "the movie is in the message";
    view->DrawNow();
    const QImage canvas = view->GetLastFrame();
    const QRect onCanvas = ShownBounds(canvas, &empty);
    ASSERT_FALSE(onCanvas.isEmpty()) << "the movie shows on the canvas";

    AirFrames air;
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, orvia::cmd::ID_SEND_SCENE_TO_OUTPUT));
    const std::optional<QImage> onAir = air.Next();
    ASSERT_TRUE(onAir) << "FB1 publishes the message sent";
    const QRect aired = ShownBounds(*onAir, nullptr);
    ASSERT_FALSE(aired.isEmpty()) << "the movie is on air";
    ASSERT_EQ(onAir->size(), canvas.size());
    EXPECT_GT(ColouredPixels(*onAir, aired), aired.width() * aired.height() / 2) << "the movie's picture on air";
    // Where air shows the movie, the canvas shows a picture too (the
    // manipulator and the selection frame draw over part of it there, and
    // the movie has moved on by a few frames on air).
    EXPECT_GT(ColouredPixels(canvas, aired), aired.width() * aired.height() / 2) << "not a black card on the canvas";

    EXPECT_EQ(app.ExitInstance(), 0);
}

// With a new text window selected, the tool bar's media insert asks to
// embed the clip ("Embed media in ...", answered Yes unattended): the clip
// becomes a movie element of the window's text, no node of its own, and
// its picture shows in the window on air.
TEST(EditorEmbeddedMovie, WithATextWindowSelectedYesEmbedsTheClipWhichPlaysOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000)) << "the canvas paints only in a window shown";
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_INSERT_TEXT_WINDOW));
    CSceneGraph* scene = document->GetCurrentScene();
    CNode* textNode = document->GetSelectedNode(scene);
    auto* text = textNode ? dynamic_cast<CWindow2D*>(textNode->GetPrimitive()) : nullptr;
    ASSERT_NE(text, nullptr);
    const int32_t nodes = scene->NodeCount();

    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = dynamic_cast<CMyFileDialog*>(modal)) {
            files->OnSelectionChanged(clip);
            files->accept();
        } else if (auto* properties = dynamic_cast<orvia::ui::CMovieDialog*>(modal)) {
            poll.stop();
            properties->accept();
        }
    });
    poll.start();
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_INSERT_MEDIA));
    poll.stop();
    int movies = 0;
    for (const auto& element : text->LegacyWindow().DisplayData().ElementList().Elements())
        movies += element->Kind() == orvia::engine2d::kElementMovie ? 1 : 0;
    EXPECT_EQ(movies, 1) << "the clip is in the window's text";
    EXPECT_EQ(scene->NodeCount(), nodes) << "no node of its own";

    AirFrames air;
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, orvia::cmd::ID_SEND_SCENE_TO_OUTPUT));
    // The first frames may come before the message is drawn on air.
    std::optional<QImage> first;
    QRect shown;
    for (int frame = 0; frame < 60 && shown.isEmpty(); ++frame) {
        first = air.Next();
        ASSERT_TRUE(first) << "FB1 publishes the message sent";
        shown = ShownBounds(*first, nullptr);
    }
    ASSERT_FALSE(shown.isEmpty()) << "the window's clip is on air";
    EXPECT_GT(ColouredPixels(*first, shown), 0) << "the clip's picture on air";

    EXPECT_EQ(app.ExitInstance(), 0);
}

// A clip embedded in a text window plays on air frame by frame: a clip of
// flat frames, each of a colour of its own, embedded as above, shows one
// colour after another in the window's box on air. The clip is the
// message's only motion: the message must not count as static (which would
// stop the output after the first frame), and the window must stay on its
// static text path, which draws embedded elements.
TEST(EditorEmbeddedMovieFrames, TheEmbeddedClipPlaysFrameByFrameOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::ProresFlatTenSeconds));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000)) << "the canvas paints only in a window shown";
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_INSERT_TEXT_WINDOW));
    CSceneGraph* scene = document->GetCurrentScene();
    CNode* textNode = document->GetSelectedNode(scene);
    auto* text = textNode ? dynamic_cast<CWindow2D*>(textNode->GetPrimitive()) : nullptr;
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(textNode->ResizeTransformation(300.0f, 0, 0));

    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = dynamic_cast<CMyFileDialog*>(modal)) {
            files->OnSelectionChanged(clip);
            files->accept();
        } else if (auto* properties = dynamic_cast<orvia::ui::CMovieDialog*>(modal)) {
            poll.stop();
            properties->accept();
        }
    });
    poll.start();
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_INSERT_MEDIA));
    poll.stop();
    int movies = 0;
    for (const auto& element : text->LegacyWindow().DisplayData().ElementList().Elements())
        movies += element->Kind() == orvia::engine2d::kElementMovie ? 1 : 0;
    ASSERT_EQ(movies, 1) << "the clip is in the window's text";

    AirFrames air;
    ASSERT_TRUE(PressToolButton(*window, orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, orvia::cmd::ID_SEND_SCENE_TO_OUTPUT));
    // The colour in the middle of what shows, frame after frame.
    std::vector<QRgb> colours;
    for (int frame = 0; frame < 120 && colours.size() < 40; ++frame) {
        const std::optional<QImage> next = air.Next();
        ASSERT_TRUE(next) << "FB1 publishes a frame after " << frame << " frames, " << colours.size() << " shown";
        const QRect shown = ShownBounds(*next, nullptr);
        if (shown.isEmpty())
            continue;
        colours.push_back(next->pixel(shown.center()));
    }
    ASSERT_GE(colours.size(), 40u) << "the window's clip is on air";
    std::vector<QRgb> distinct = colours;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(distinct.size(), 10u) << "the clip's frames follow one another on air";

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace editor_new_objects_test
