#include "plugins/host/PluginLibrary.h"

#include "platform/library/CheckedLibrary.h"

namespace orvia::plugins {

std::shared_ptr<CPluginLibrary> CPluginLibrary::Open(const std::string& path, const std::string& pluginsFolder,
                                                     OpenFailure* failure, std::string* error)
{
    CCheckedLibrary::Failure why = CCheckedLibrary::Failure::None;
    std::unique_ptr<CCheckedLibrary> library =
        CCheckedLibrary::Open(path, pluginsFolder, "plug-in folder", &why, error);
    switch (why) {
    case CCheckedLibrary::Failure::None: *failure = OpenFailure::None; break;
    case CCheckedLibrary::Failure::Refused: *failure = OpenFailure::Refused; break;
    case CCheckedLibrary::Failure::NotLoadable: *failure = OpenFailure::NotLoadable; break;
    }
    if (!library)
        return nullptr;
    return std::shared_ptr<CPluginLibrary>(new CPluginLibrary(std::move(library)));
}

CPluginLibrary::CPluginLibrary(std::unique_ptr<CCheckedLibrary> library) : m_library(std::move(library)) {}

CPluginLibrary::~CPluginLibrary() = default;

const std::string& CPluginLibrary::Path() const
{
    return m_library->Path();
}

void* CPluginLibrary::Symbol(const char* name) const { return m_library->Symbol(name); }

OrviaDllRegisterServerFn CPluginLibrary::RegisterServer() const
{
    return reinterpret_cast<OrviaDllRegisterServerFn>(Symbol("DllRegisterServer"));
}

OrviaClassDescriptionFn CPluginLibrary::ClassDescription() const
{
    return reinterpret_cast<OrviaClassDescriptionFn>(Symbol("OrviaClassDescription"));
}

OrviaCreateInstanceFn CPluginLibrary::CreateInstance() const
{
    return reinterpret_cast<OrviaCreateInstanceFn>(Symbol("OrviaCreateInstance"));
}

uint32_t CPluginLibrary::AbiVersion() const
{
    auto version = reinterpret_cast<OrviaPluginAbiVersionFn>(Symbol("OrviaPluginAbiVersion"));
    return version ? version() : 0;
}

} // namespace orvia::plugins
