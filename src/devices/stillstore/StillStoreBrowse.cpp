#include "devices/stillstore/StillStoreBrowse.h"

#include "core/security/ProtectedPassword.h"
#include "platform/registry/RegistryStore.h"

namespace orvia::stillstore {

namespace {

constexpr const char* kBrowseDefaultUser = "ftp";

} // namespace

std::unique_ptr<CStillStoreFtpFile> MakeBrowserStillStore()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(kStillStoreSection);
    const std::string address = store.GetProfileString(section, QStringLiteral("IPAddress")).trimmed().toStdString();
    std::string user = store.GetProfileString(section, QStringLiteral("Username")).trimmed().toStdString();
    if (user.empty())
        user = kBrowseDefaultUser;
    std::string password = store.GetProfileString(section, QStringLiteral("Password")).toStdString();
    if (!password.empty() && !UnprotectPassword(password))
        password.clear();
    return std::make_unique<CStillStoreFtpFile>(address, user, password);
}

StillFilter DefaultStillFilter()
{
    return StillFilter{};
}

bool FileListInfo(const CStillStoreFtpFile& store, int32_t index, std::string* caption, std::string* id)
{
    std::string text;
    return store.FileListName(index, text) && SplitStillListEntry(text, caption, id);
}

} // namespace orvia::stillstore
