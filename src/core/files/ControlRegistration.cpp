#include "core/files/ControlRegistration.h"

#include "platform/prompt/PromptService.h"

#include <QString>

#include <cstdint>

#include <dlfcn.h>
#include <sys/stat.h>

namespace orvia {

namespace {

constexpr const char* kRegistrationEntry = "DllRegisterServer";
using RegistrationEntry = int32_t (*)();

void Tell(const std::string& name, const char* text)
{
    PromptRequest request;
    request.text = QString::fromLatin1(text);
    request.caption = QStringLiteral("Error registering %1!").arg(QString::fromStdString(name));
    request.icon = PromptIcon::Error;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

bool IsRegularFile(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

bool RegisterOcx(const std::string& name, const std::string& programFolder)
{
    const std::string path = programFolder + "/" + name;
    if (name.empty() || name.find('/') != std::string::npos || programFolder.empty() || !IsRegularFile(path)) {
        Tell(name, "File not found in either executing directory or path");
        return false;
    }
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        Tell(name, "Cannot load OCX");
        return false;
    }
    bool registered = false;
    if (auto entry = reinterpret_cast<RegistrationEntry>(::dlsym(library, kRegistrationEntry))) {
        entry();
        registered = true;
    } else {
        Tell(name, "Cannot locate registration function");
    }
    ::dlclose(library);
    return registered;
}

} // namespace orvia
