// The program in a real X server: Xvfb on a display number of its own (it
// picks a free one and tells it through -displayfd), orvia started on it with
// a message, the main window found, photographed and compared loosely with
// the reference picture (tests/data/ui/main_window.png, rewritten with
// ORVIA_UPDATE_REFERENCES=1): the window's layout is there, the canvas is not
// black, the message's text shows. Then the window is asked to close, as a
// window manager does, and the program must end in order.

#include "EditorTestSupport.h"

#include "platform/egl/EglContext.h"

#include "support/OwnSessionBus.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Xlib last: its macros would otherwise rename words of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kProgram = orvia::test::buildDir() + "/bin/orvia";
const CS kMessageCanvas(720, 486, 9, 10, 0, 0, 29.97f);
constexpr uint32_t kCanvasColor = 0x1A1A40;

struct Process
{
    pid_t pid = -1;
    int out = -1;
};

// Reads `fd` until `text` shows, the pipe closes or `seconds` pass.
std::string ReadUntil(int fd, const std::string& text, int seconds)
{
    std::string output;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (output.find(text) == std::string::npos && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    return output;
}

int WaitExit(pid_t pid, int seconds)
{
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Xvfb on the first free display; it writes the number it took to a pipe.
class VirtualXServer
{
public:
    VirtualXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], 3);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        const std::string number = ReadUntil(fds[0], "\n", 30);
        close(fds[0]);
        if (!number.empty() && number.back() == '\n')
            m_display = ":" + number.substr(0, number.size() - 1);
    }
    ~VirtualXServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            WaitExit(m_pid, 10);
        }
    }
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

Process StartOrvia(const std::string& display, const std::string& message)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        execl(kProgram.c_str(), kProgram.c_str(), message.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

QString WindowName(::Display* x, Window window)
{
    char* name = nullptr;
    QString text;
    if (XFetchName(x, window, &name) && name)
        text = QString::fromLocal8Bit(name);
    if (name)
        XFree(name);
    return text;
}

// The viewable top-level window whose title holds `title`; 0 when none.
Window FindWindow(::Display* x, const QString& title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
            WindowName(x, children[i]).contains(title))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

// The window's pixels from the X server.
QImage Screenshot(::Display* x, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, window, &attributes))
        return {};
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage shot(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        for (int xx = 0; xx < attributes.width; ++xx) {
            const unsigned long pixel = XGetPixel(image, xx, y);
            shot.setPixel(xx, y, qRgb((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
        }
    }
    XDestroyImage(image);
    return shot;
}

// The canvas: the bounding box of the pixels in the canvas colour.
QRect CanvasArea(const QImage& shot)
{
    QRect box;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (std::abs(qRed(p) - qRed(kCanvasColor)) < 6 && std::abs(qGreen(p) - qGreen(kCanvasColor)) < 6 &&
                std::abs(qBlue(p) - qBlue(kCanvasColor)) < 6)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int CountPixels(const QImage& shot, const QRect& area, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(shot.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The mean difference per channel of two pictures taken down to 64 x 48.
double LooseDifference(const QImage& a, const QImage& b)
{
    const QImage small1 = a.scaled(64, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage small2 = b.scaled(64, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0.0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QRgb p = small1.pixel(x, y);
            const QRgb q = small2.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (64.0 * 48.0 * 3.0);
}

void SendClose(::Display* x, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
}

TEST(MainWindowUnderXvfb, StartsWithTheMessageShowsItAndClosesInOrder)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    ASSERT_EQ(std::system("command -v Xvfb > /dev/null"), 0) << "Xvfb is missing: scripts/deps installs it";
    orvia::test::TempDir dir;
    const std::string message = dir.path() + "/00001234.orv";
    ASSERT_TRUE(orvia::test::WriteTextMessage(message, kMessageCanvas, QStringLiteral("ORVIA ON AIR")));
    {
        std::ofstream reg(std::getenv("ORVIA_REGISTRY"), std::ios::trunc);
        reg << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
            << "\"ENABLE LOGGING\"=dword:00000001\r\n\r\n";
    }

    VirtualXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    // With a display and no session bus address, the program's first
    // connection to the session bus would fork a bus launcher from one of
    // its threads; a bus of the test's own leaves nothing to launch.
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    Process orvia = StartOrvia(server.Display(), message);
    ASSERT_GT(orvia.pid, 0);
    const std::string out = ReadUntil(orvia.out, "its main window is shown", 90);
    ASSERT_NE(out.find("its main window is shown"), std::string::npos) << out;

    ::Display* x = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(x, nullptr);
    Window window = 0;
    QImage shot;
    QRect canvas;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        window = FindWindow(x, QStringLiteral("00001234.orv"));
        if (window) {
            shot = Screenshot(x, window);
            canvas = CanvasArea(shot);
            if (canvas.width() > 100 && canvas.height() > 60)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_NE(window, 0u) << "no window titled with the message";
    ASSERT_FALSE(shot.isNull());
    const std::string shotPath = orvia::test::buildDir() + "/main_window_shot.png";
    shot.save(QString::fromStdString(shotPath));

    // The layout: tool bars over the child area, the status bar under it.
    EXPECT_GE(shot.width(), 800);
    EXPECT_GE(shot.height(), 600);
    // The canvas is not black: a good part of it is the canvas colour ...
    ASSERT_GT(canvas.width(), 100) << shotPath;
    ASSERT_GT(canvas.height(), 60) << shotPath;
    EXPECT_GT(canvas.top(), 30) << "tool bars above the canvas";
    EXPECT_LT(canvas.bottom(), shot.height() - 20) << "the status bar below";
    // ... and the message's text shows in white on it.
    const int white = CountPixels(shot, canvas, [](QRgb p) {
        return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
    });
    EXPECT_GT(white, 150) << shotPath;
    const int black = CountPixels(shot, canvas, [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 12; });
    EXPECT_LT(black, canvas.width() * canvas.height() / 4) << shotPath;

    // Loosely like the reference picture.
    const QString reference = QString::fromStdString(orvia::test::testDataDir() + "/ui/main_window.png");
    if (std::getenv("ORVIA_UPDATE_REFERENCES")) {
        std::filesystem::create_directories(orvia::test::testDataDir() + "/ui");
        shot.scaled(320, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(reference);
    }
    const QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << "no reference picture " << reference.toStdString();
    EXPECT_LT(LooseDifference(shot, expected), 20.0) << shotPath;

    // Closing the window ends the program in order.
    SendClose(x, window);
    XCloseDisplay(x);
    EXPECT_EQ(WaitExit(orvia.pid, 60), 0);
    close(orvia.out);
    const std::string settings = orvia::test::readFile(std::getenv("ORVIA_REGISTRY"));
    EXPECT_NE(settings.find("[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\OrviaStatus]\r\n\"Exit\"=dword:00000001"),
              std::string::npos)
        << settings;
    EXPECT_NE(settings.find("[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Main Frame]"), std::string::npos)
        << "the layouts were saved as the window closed";
    EXPECT_NE(settings.find("\"PlayOut\"=\"false\""), std::string::npos);
    std::string logs;
    const std::string folder = std::string(std::getenv("XDG_STATE_HOME")) + "/Orvia/logs";
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            logs += orvia::test::readFile(entry.path().string());
    }
    const size_t released = logs.find("Main window released");
    ASSERT_NE(released, std::string::npos) << logs;
    EXPECT_LT(released, logs.find("Clean exit recorded")) << "the window goes before the clean exit is recorded";
}

} // namespace
