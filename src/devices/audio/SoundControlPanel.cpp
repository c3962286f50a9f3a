#include "devices/audio/SoundControlPanel.h"

#include "platform/registry/RegistryStore.h"

#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace orvia::devices {

QString SoundControlPanelCommand()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(QStringLiteral("Settings"),
                                                       QString::fromLatin1(kSoundControlPanelValue),
                                                       QString::fromLatin1(kDefaultSoundControlPanel));
}

bool RunSoundControlPanel(const QString& commandLine, std::string* error)
{
    const QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) {
        *error = "no sound control panel is set";
        return false;
    }
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<size_t>(words.size()));
    for (const QString& word : words) {
        arguments.push_back(word.toStdString());
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (const int failed = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ); failed != 0) {
        *error = "\"" + arguments.front() + "\" cannot be started: " + std::strerror(failed);
        return false;
    }
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child) {
        *error = std::string("the wait for the sound control panel failed: ") + std::strerror(errno);
        return false;
    }
    if (!WIFEXITED(status)) {
        *error = "the sound control panel did not end on its own";
        return false;
    }
    return true;
}

} // namespace orvia::devices
