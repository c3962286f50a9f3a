// COrviaApp: "Reset the keyboard" (ID_RESET_KEYBOARD): every key the program
// saw pressed and not released gets its release, and on an X display the
// keys the server holds down are released and NumLock is switched on. The
// keys are written to "ZarnKBLog.txt" in the program folder.

#include "app/OrviaApp.h"

#include "mainframe/MainFrame.h"
#include "platform/log/Logger.h"
#include "ui/KeyRouter.h"
#include "ui/MainFrameWnd.h"
#include "ui/XKeyboardState.h"

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

struct KeyboardLogClose
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int32_t COrviaApp::OnResetKeyboard()
{
    const std::string logPath = m_programFolder + "ZarnKBLog.txt";
    std::unique_ptr<std::FILE, KeyboardLogClose> log(std::fopen(logPath.c_str(), "a"));
    if (log) {
        char when[128] = {};
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(when, sizeof when, "%c", &local);
        std::fprintf(log.get(), "Zarn Keyboard Log opened %s\n", when);
    }
    auto note = [&log](uint32_t key) {
        if (log)
            std::fprintf(log.get(), "\tKey 0x%X is down\n", key);
    };
    int32_t released = 0;
    if (orvia::ui::XKeyboardState::Available()) {
        orvia::ui::XKeyboardState::LockNumLock();
        released += orvia::ui::XKeyboardState::ReleaseHeldKeys(note);
        // The program's own record of held keys is forgotten: the server released them.
        if (m_keyRouter)
            m_keyRouter->ForgetHeldKeys();
    } else if (m_keyRouter) {
        released += m_keyRouter->ReleaseHeldKeys([&note](int32_t key) { note(static_cast<uint32_t>(key)); });
    }
    log.reset();
    const QString text = QStringLiteral("Keyboard reset successful, %1 keys released").arg(released);
    if (m_mainFrame)
        m_mainFrame->ShowStatusMessage(text);
    CLogger::Instance().Log(released > 0 ? 3 : 1, "Main", "%s", text.toUtf8().constData());
    return released;
}
