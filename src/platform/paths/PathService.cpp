#include "platform/paths/PathService.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace orvia {

namespace {

constexpr const char* kChannel = "Paths";
// The order in which a drive letter is picked for the data folder.
constexpr const char* kDefaultLetters = "CDEFGHIJKLMNOPQRSTUVWXYZAB";

bool IsSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool IsDriveLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::string ToUtf8(QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList SplitComponents(QStringView text)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsSeparator(text[i])) {
            if (i > start)
                parts.append(text.mid(start, i - start).toString());
            start = i + 1;
        }
    }
    return parts;
}

// Components below a drive or share: "." and empty ones go, ".." removes the
// one before it and never climbs above the start.
QStringList ClampedComponents(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (part == u"." || part.isEmpty())
            continue;
        if (part == u"..") {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    return kept;
}

std::string Join(const std::string& base, const QStringList& parts)
{
    std::string path = base;
    for (const QString& part : parts) {
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += ToUtf8(part);
    }
    return path;
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A folder setting in normal form: absolute, no "." or "..", no trailing "/".
std::optional<std::string> NormalFolder(const std::string& folder)
{
    const fs::path path(folder);
    if (!path.is_absolute())
        return std::nullopt;
    return WithoutTrailingSlash(path.lexically_normal().string());
}

// Makes `folder` (mode 0700) or checks the one there: a real folder, owned by
// us, closed to others.
bool EnsurePrivateFolder(const std::string& folder, std::string* error)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        *error = "cannot examine " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = folder + " is not a folder (a symlink or a file is in its place)";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *error = folder + " belongs to another user";
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        *error = "cannot close " + folder + " to other users: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<PathService> PathService::MakeProcessDefault()
{
    return std::unique_ptr<PathService>(new PathService(&DefaultService<CRegistryStore>()));
}

PathService::PathService(const CRegistryStore* registry, EnvLookup env)
    : m_registry(registry), m_env(std::move(env))
{
}

std::string PathService::Env(const char* name) const
{
    return m_env(name).value_or(std::string());
}

// ---- folders ----

std::string PathService::ProgramFolder() const
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        CLogger::Instance().Log(15, kChannel, "cannot read /proc/self/exe: %s", ec.message().c_str());
        return {};
    }
    return exe.parent_path().string();
}

std::string PathService::DataFolder() const
{
    return WithoutTrailingSlash(XdgFolder(m_env, "XDG_DOCUMENTS_DIR", "Documents")) + "/Orvia";
}

std::string PathService::AssetFolder(const char* valueName, int usageBit, const char* defaultName) const
{
    if (m_registry) {
        const uint32_t usage = m_registry->GetDword(kPreferenceSection, kPathUsageValue, 0x1FD);
        const QString configured = m_registry->GetString(kPreferenceSection, valueName).trimmed();
        if ((usage >> usageBit & 1u) != 0 && !configured.isEmpty()) {
            const std::string local = ToLocal(configured);
            if (!local.empty() && local.front() == '/')
                return local;
            return Join(DataFolder(), SplitComponents(FromUtf8(local)));
        }
    }
    return DataFolder() + "/" + defaultName;
}

std::string PathService::MessagesFolder() const
{
    return AssetFolder(kMessagesValue, 0, "Messages");
}

std::string PathService::EffectsFolder() const
{
    return AssetFolder(kEffectsValue, 4, "Effects");
}

std::string PathService::PlaylistsFolder() const
{
    return AssetFolder(kPlaylistsValue, 3, "Playlists");
}

std::string PathService::ClipFilesFolder() const
{
    return AssetFolder(kClipFilesValue, 5, "Clips");
}

std::string PathService::TempFolder() const
{
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const std::string value = Env(name);
        if (!value.empty())
            return WithoutTrailingSlash(value);
    }
    return "/tmp";
}

std::string PathService::LogFolder() const
{
    return WithoutTrailingSlash(XdgFolder(m_env, "XDG_STATE_HOME", ".local/state")) + "/Orvia/logs";
}

std::string PathService::ConfigFolder() const
{
    return WithoutTrailingSlash(XdgFolder(m_env, "XDG_CONFIG_HOME", ".config")) + "/Orvia";
}

std::string PathService::RuntimeFolder(std::string* error) const
{
    std::string reason;
    const std::string base = Env("XDG_RUNTIME_DIR");
    if (!base.empty() && base.front() == '/') {
        const std::string folder = WithoutTrailingSlash(base) + "/orvia";
        if (EnsurePrivateFolder(folder, &reason))
            return folder;
        CLogger::Instance().Log(7, kChannel, "runtime folder: %s; using the fallback", reason.c_str());
    }
    const std::string fallback = "/tmp/orvia-" + std::to_string(::getuid());
    if (EnsurePrivateFolder(fallback, &reason))
        return fallback;
    CLogger::Instance().Log(15, kChannel, "no private runtime folder: %s", reason.c_str());
    if (error)
        *error = reason;
    return {};
}

bool PathService::CreateDataFolders(std::string* error) const
{
    for (const std::string& folder : {DataFolder(), MessagesFolder(), EffectsFolder(), PlaylistsFolder(),
                                      ClipFilesFolder()}) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            const std::string reason = "cannot create " + folder + ": " + ec.message();
            CLogger::Instance().Log(15, kChannel, "%s", reason.c_str());
            if (error)
                *error = reason;
            return false;
        }
    }
    return true;
}

// ---- stored paths ----

std::optional<std::string> PathService::MappedFolder(const QString& name) const
{
    if (!m_registry)
        return std::nullopt;
    const QString configured = m_registry->GetString(kDriveMapKey, name).trimmed();
    if (configured.isEmpty())
        return std::nullopt;
    std::optional<std::string> folder = NormalFolder(ToUtf8(configured));
    if (!folder) {
        CLogger::Instance().Log(7, kChannel, "drive map entry %s is not an absolute folder; ignored",
                                ToUtf8(name).c_str());
    }
    return folder;
}

std::string PathService::ToLocal(QStringView stored) const
{
    QString path = stored.toString();
    // The Win32 long-path forms: "\\?\C:\x" and "\\?\UNC\server\share\x".
    if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] == u'?' && IsSeparator(path[3])) {
        path = path.mid(4);
        if (path.startsWith(u"UNC", Qt::CaseInsensitive) && path.size() > 3 && IsSeparator(path[3]))
            path = QStringLiteral("\\\\") + path.mid(4);
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        const QStringList parts = SplitComponents(path);
        if (parts.size() >= 2 && parts[0] != u".." && parts[1] != u".." && parts[0] != u"." && parts[1] != u".") {
            const QString share = QStringLiteral("\\\\") + parts[0] + u'\\' + parts[1];
            if (std::optional<std::string> folder = MappedFolder(share))
                return Join(*folder, ClampedComponents(parts.mid(2)));
        }
        return Join(DataFolder(), ClampedComponents(parts));
    }
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':') {
        const QString letter = path.left(1).toUpper();
        std::optional<std::string> folder = MappedFolder(letter);
        if (!folder)
            folder = MappedFolder(letter + u':');
        return Join(folder.value_or(DataFolder()), ClampedComponents(SplitComponents(QStringView(path).mid(2))));
    }
    // Relative or rooted: separators become "/", doubled ones and trailing ones go.
    const bool rooted = !path.isEmpty() && IsSeparator(path[0]);
    return Join(rooted ? "/" : "", SplitComponents(path));
}

QString PathService::ToStored(const std::string& local) const
{
    if (local.empty() || local.front() != '/') {
        QString relative = FromUtf8(local);
        relative.replace(u'/', u'\\');
        return relative;
    }
    const std::string path = WithoutTrailingSlash(fs::path(local).lexically_normal().string());

    // Mappings as (folder, stored prefix); explicit ones first, so that they
    // win over the data folder's default letter at equal length.
    std::vector<std::pair<std::string, QString>> mappings;
    QString usedLetters;
    if (m_registry) {
        for (const QString& name : m_registry->EnumValues(kDriveMapKey)) {
            std::optional<std::string> folder = MappedFolder(name);
            if (!folder)
                continue;
            QString prefix = name;
            if (name.size() <= 2 && !name.isEmpty() && IsDriveLetter(name[0]) && (name.size() == 1 || name[1] == u':')) {
                prefix = name.left(1).toUpper() + u':';
                usedLetters += prefix[0];
            } else if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
                prefix = QStringLiteral("\\\\") + SplitComponents(name).join(u'\\');
            } else {
                continue; // not a drive or share name
            }
            mappings.emplace_back(*folder, prefix);
        }
    }
    for (const char* letter = kDefaultLetters; *letter; ++letter) {
        if (!usedLetters.contains(QLatin1Char(*letter))) {
            mappings.emplace_back(DataFolder(), QString(QLatin1Char(*letter)) + u':');
            break;
        }
    }

    const std::pair<std::string, QString>* best = nullptr;
    for (const auto& mapping : mappings) {
        const std::string& folder = mapping.first;
        const bool inside = path == folder || folder == "/"
            || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
        if (inside && (!best || folder.size() > best->first.size()))
            best = &mapping;
    }
    if (!best) {
        QString stored = FromUtf8(path);
        stored.replace(u'/', u'\\');
        return stored;
    }
    QString rest = FromUtf8(path == best->first ? std::string() : path.substr(best->first == "/" ? 0 : best->first.size()));
    rest.replace(u'/', u'\\');
    const bool drive = best->second.endsWith(u':');
    return best->second + (drive && rest.isEmpty() ? QStringLiteral("\\") : rest);
}

std::string PathService::Resolve(QStringView stored) const
{
    const std::string local = ToLocal(stored);
    return FindCaseInsensitive(local).value_or(local);
}

std::optional<std::string> PathService::FindCaseInsensitive(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    std::error_code ec;
    const fs::path wanted(path);
    if (fs::exists(fs::symlink_status(wanted, ec)))
        return path;

    fs::path found = wanted.root_path();
    for (const fs::path& part : wanted.relative_path()) {
        if (part.empty())
            continue; // a trailing "/"
        const fs::path exact = found / part;
        if (part == "." || part == ".." || fs::exists(fs::symlink_status(exact, ec))) {
            found = exact;
            continue;
        }
        // The smallest matching name, so that the choice among "Foo" and
        // "FOO" does not depend on the folder's order.
        const QString name = FromUtf8(part.string());
        std::optional<std::string> match;
        const fs::path folder = found.empty() ? fs::path(".") : found;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string candidate = it->path().filename().string();
            if (FromUtf8(candidate).compare(name, Qt::CaseInsensitive) == 0 && (!match || candidate < *match))
                match = candidate;
        }
        if (!match)
            return std::nullopt;
        found /= *match;
    }
    return found.string();
}

bool PathService::IsInside(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty())
        return false;
    auto resolve = [](const std::string& text) -> std::optional<std::string> {
        std::error_code ec;
        const fs::path absolute = fs::absolute(text, ec);
        if (ec)
            return std::nullopt;
        const fs::path canonical = fs::weakly_canonical(absolute, ec);
        if (ec)
            return std::nullopt;
        return WithoutTrailingSlash(canonical.lexically_normal().string());
    };
    const std::optional<std::string> p = resolve(path);
    const std::optional<std::string> f = resolve(folder);
    if (!p || !f)
        return false;
    if (*f == "/" || *p == *f)
        return true;
    return p->size() > f->size() && p->compare(0, f->size(), *f) == 0 && (*p)[f->size()] == '/';
}

} // namespace orvia
