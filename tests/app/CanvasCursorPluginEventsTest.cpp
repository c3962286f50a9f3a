// The canvas pointer's shape as a loaded plug-in hears it: the program is
// started from a folder whose "Plugins" folder holds only the test plug-in
// that takes the view's events ("SetCursor"); the operator moves the mouse
// over the canvas and chooses another transform tool, and the plug-in is
// called with DISPID 2 and the new shape each time the shape changes.
//
// The folder is made by the CTest entry app.CanvasCursorPluginEventsFolder
// (the test program hard-linked beside that "Plugins" folder, since the
// program loads the plug-ins beside its own executable); from the test
// program's own folder, whose plug-ins are others, the case is skipped.

#include "app/OrviaApp.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/app/InProcessProgram.h"
#include "ui/MainFrameWnd.h"
#include "views/CanvasMouseModes.h"
#include "views/MfcglView.h"
#include "views/ports/CanvasEventClients.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace canvas_cursor_plugin_events_test {

// The test plug-in of the program's "Plugins" folder, when that folder
// holds it (and nothing else).
std::string EventPluginPath()
{
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Plugins";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return {};
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        (void)entry;
        ++files;
    }
    const std::filesystem::path plugin = folder / "plugin_a.so";
    return files == 1 && std::filesystem::exists(plugin, error) ? plugin.string() : std::string();
}

// What the loaded plug-in heard, each call a line.
std::string Heard(const std::string& library)
{
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return "(not loaded)";
    auto heard = reinterpret_cast<const char* (*)()>(::dlsym(handle, "OrviaTestPluginHeard"));
    std::string text = heard ? heard() : "";
    ::dlclose(handle);
    return text;
}

std::size_t CountOf(const std::string& text, const std::string& line)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

// The pointer moved over the view with no button held, as the window
// system hands it over.
void HoverAt(QWidget& view, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QApplication::processEvents();
}

class CanvasCursorPluginEvents : public orvia::test::InProcessProgramTest
{
};

TEST_F(CanvasCursorPluginEvents, TheLoadedPluginHearsEachNewPointerShapeAsDispid2)
{
    const std::string plugin = EventPluginPath();
    if (plugin.empty())
        GTEST_SKIP() << "needs a Plugins folder with only plugin_a (the CTest entry app.CanvasCursorPluginEventsFolder)";
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    CMfcglView* view = App().GetCanvasView();

    // Start-up loaded the plug-in and it subscribed to the view's events.
    ASSERT_NE(Heard(plugin), "(not loaded)");
    const orvia::views::ICanvasEventClients* clients = orvia::Service<orvia::views::ICanvasEventClients>();
    ASSERT_NE(clients, nullptr);
    EXPECT_TRUE(clients->CaretEventsOn());
    EXPECT_EQ(clients->Sinks().size(), 1u);

    // The mouse over the canvas with the move tool: the move pointer.
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TOOL_TRANSLATE));
    const QPoint middle(view->width() / 2, view->height() / 2);
    HoverAt(*view, middle);
    const std::string moveShape = "SetCursor " + std::to_string(orvia::views::kModeMove) + "\n";
    EXPECT_EQ(CountOf(Heard(plugin), moveShape), 1u) << Heard(plugin);

    // On over the canvas the shape stays: nothing more is fired.
    HoverAt(*view, middle + QPoint(7, 5));
    EXPECT_EQ(CountOf(Heard(plugin), "SetCursor "), 1u) << Heard(plugin);

    // The rotate tool from the tool bar's command: the next move shows and fires its pointer.
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TOOL_ROTATE));
    HoverAt(*view, middle + QPoint(-9, 3));
    const std::string rotateShape = "SetCursor " + std::to_string(orvia::views::kModeRotate) + "\n";
    EXPECT_EQ(CountOf(Heard(plugin), rotateShape), 1u) << Heard(plugin);
    EXPECT_GE(Log().Count("PluginEvent", "Firing SetCursor to server (1 connections)"), 2u);

    // Back to the move tool: the move pointer again.
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TOOL_TRANSLATE));
    HoverAt(*view, middle);
    EXPECT_EQ(CountOf(Heard(plugin), moveShape), 2u) << Heard(plugin);
}

} // namespace canvas_cursor_plugin_events_test
