#include "platform/registry/RegistryStore.h"

#include "platform/log/Logger.h"
#include "platform/paths/UserFolders.h"
#include "platform/registry/AtomicFile.h"
#include "platform/registry/HiveFile.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using orvia::RegFile;
using orvia::RegKey;

const QString CRegistryStore::kProductKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia");

// ---- values ----

CRegistryStore::Value CRegistryStore::Value::FromString(const QString& text)
{
    Value value;
    value.type = ValueType::String;
    value.text = text;
    return value;
}

CRegistryStore::Value CRegistryStore::Value::FromExpandString(const QString& text)
{
    Value value;
    value.type = ValueType::ExpandString;
    value.text = text;
    return value;
}

CRegistryStore::Value CRegistryStore::Value::FromMultiString(const QStringList& list)
{
    Value value;
    value.type = ValueType::MultiString;
    value.list = list;
    return value;
}

CRegistryStore::Value CRegistryStore::Value::FromDword(uint32_t number)
{
    Value value;
    value.type = ValueType::Dword;
    value.number = number;
    return value;
}

CRegistryStore::Value CRegistryStore::Value::FromQword(uint64_t number)
{
    Value value;
    value.type = ValueType::Qword;
    value.number = number;
    return value;
}

CRegistryStore::Value CRegistryStore::Value::FromBinary(std::vector<uint8_t> bytes)
{
    Value value;
    value.type = ValueType::Binary;
    value.bytes = std::move(bytes);
    return value;
}

// ---- files ----

namespace {

constexpr const char* kChannel = "Settings";
// A settings file is a few hundred kilobytes at most; anything far larger is
// not one, and reading it whole could exhaust memory.
constexpr size_t kMaxRegFileBytes = 64u * 1024 * 1024;

// What identifies one version of the settings file: a rewrite makes a new
// inode, an edit in place changes size or time.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::string ErrnoText(const std::string& what, const std::string& path, int code)
{
    return what + " " + path + ": " + std::strerror(code);
}

// Opens a file for reading without hanging on a FIFO or device, and refuses
// anything but a regular file of sane size.
int OpenRegularFile(const std::string& path, struct stat& st, std::string* error, int* openErrno)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *openErrno = errno;
        *error = ErrnoText("cannot open", path, errno);
        return -1;
    }
    *openErrno = 0;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = path + " is not a regular file";
        ::close(fd);
        return -1;
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxRegFileBytes) {
        *error = path + " is too large for a settings file";
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadAll(int fd, std::string& bytes, std::string* error, const std::string& path)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            *error = ErrnoText("cannot read", path, errno);
            return false;
        }
        if (got == 0)
            return true;
        if (bytes.size() + static_cast<size_t>(got) > kMaxRegFileBytes) {
            *error = path + " is too large for a settings file";
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

// Reads and parses a .reg file. `damaged` tells a file that exists but is not
// a usable settings file (syntax, size, kind) from one that could not be read.
std::optional<orvia::RegDocument> ReadRegFile(const std::string& path, std::string* error, bool* missing,
                                              bool* damaged, int* keptFd, FileStamp* stamp)
{
    *missing = false;
    *damaged = false;
    struct stat st {};
    int openErrno = 0;
    const int fd = OpenRegularFile(path, st, error, &openErrno);
    if (fd < 0) {
        *missing = openErrno == ENOENT;
        *damaged = openErrno == 0;
        return std::nullopt;
    }
    std::string bytes;
    if (!ReadAll(fd, bytes, error, path)) {
        ::close(fd);
        return std::nullopt;
    }
    std::optional<orvia::RegDocument> document = RegFile::Parse(bytes, error);
    if (!document) {
        *damaged = true;
        ::close(fd);
        return std::nullopt;
    }
    if (stamp)
        *stamp = StampOf(st);
    if (keptFd)
        *keptFd = fd;
    else
        ::close(fd);
    return document;
}

// Creates the missing folders of a path with mode 0700, as the XDG rules ask
// for settings folders.
bool CreateFolders(const std::filesystem::path& folder, std::string* error)
{
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = ErrnoText("cannot create folder", partial.string(), errno);
            return false;
        }
    }
    return true;
}

// An exclusive flock on "<file>.lock", held for one read-modify-write. Each
// lock opens its own descriptor, so that threads of another store object and
// processes made by fork never share it by accident.
class FileLock
{
public:
    explicit FileLock(const std::string& path)
    {
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
        if (m_fd < 0) {
            m_error = ErrnoText("cannot open the lock file", path, errno);
            return;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = ErrnoText("cannot lock", path, errno);
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    const std::string& Error() const { return m_error; }

private:
    int m_fd = -1;
    std::string m_error;
};

std::string DefaultFilePath()
{
    const orvia::EnvLookup env = orvia::ProcessEnvironment();
    if (std::optional<std::string> named = env("ORVIA_REGISTRY"); named && !named->empty())
        return *named;
    return orvia::XdgFolder(env, "XDG_CONFIG_HOME", ".config") + "/Orvia/registry.reg";
}

} // namespace

// ---- the store's state ----

struct CRegistryStore::Impl
{
    enum class Change { Unchanged, Changed, Refused };
    using ChangeFn = std::function<Change(RegKey& tree)>;

    explicit Impl(std::string path) : filePath(std::move(path)) {}
    ~Impl() { Unpin(); }

    // Reads the file into the tree; on failure the tree is unchanged.
    bool LoadNow(std::string* error);
    void EnsureLoaded();
    bool FileChanged() const;
    // Under the file lock: re-reads a changed file; a damaged one is moved
    // aside so that the coming write does not destroy what it holds.
    bool RefreshLocked(std::string* error);
    bool Modify(const ChangeFn& change, std::string* error);
    // The part of Modify that runs under the file lock.
    bool ModifyLocked(const ChangeFn& change, std::string* reason, bool* refused);
    bool Save(const RegKey& tree, std::string* error);
    bool QuarantineDamagedFile(const std::string& reason, std::string* error);

    void Pin(int fd, const FileStamp& newStamp)
    {
        Unpin();
        pinnedFd = fd;
        stamp = newStamp;
    }
    void Unpin()
    {
        if (pinnedFd >= 0)
            ::close(pinnedFd);
        pinnedFd = -1;
        stamp = FileStamp {};
    }

    // Lines to log once the file lock is released: logging must never run
    // under the lock, in case the log code reads or writes settings itself.
    void Note(int level, std::string text) { notes.emplace_back(level, std::move(text)); }
    void FlushNotes()
    {
        for (const auto& [level, text] : notes)
            CLogger::Instance().Log(level, kChannel, "%s", text.c_str());
        notes.clear();
    }

    const std::string filePath;
    std::vector<std::pair<int, std::string>> notes;
    RegKey root;
    std::atomic<uint64_t> revision{0}; // stepped at each change of root
    bool loaded = false;
    bool temporariesSwept = false;
    FileStamp stamp;
    // The file version the tree came from stays open, so that its inode number
    // cannot be reused by a later file and fool the change check.
    int pinnedFd = -1;
};

bool CRegistryStore::Impl::LoadNow(std::string* error)
{
    std::string reason;
    bool missing = false;
    bool damaged = false;
    int fd = -1;
    FileStamp newStamp;
    loaded = true;
    std::optional<orvia::RegDocument> document = ReadRegFile(filePath, &reason, &missing, &damaged, &fd, &newStamp);
    if (!document && missing) {
        root.Clear();
        revision.fetch_add(1);
        Unpin();
        return true;
    }
    if (!document) {
        CLogger::Instance().Log(15, kChannel, "cannot load the settings file %s: %s", filePath.c_str(),
                                reason.c_str());
        if (error)
            *error = reason;
        return false;
    }
    RegKey tree;
    RegFile::Apply(*document, tree);
    root = std::move(tree);
    revision.fetch_add(1);
    Pin(fd, newStamp);
    return true;
}

void CRegistryStore::Impl::EnsureLoaded()
{
    if (!loaded)
        LoadNow(nullptr); // failures are logged; the store then starts empty
}

bool CRegistryStore::Impl::FileChanged() const
{
    if (!loaded)
        return true;
    struct stat st {};
    if (::stat(filePath.c_str(), &st) != 0)
        return errno != ENOENT || stamp.exists;
    return !(StampOf(st) == stamp);
}

bool CRegistryStore::Impl::QuarantineDamagedFile(const std::string& reason, std::string* error)
{
    std::string aside = filePath + ".damaged.XXXXXX";
    std::vector<char> buffer(aside.begin(), aside.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0 || ::rename(filePath.c_str(), buffer.data()) != 0) {
        const int code = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(buffer.data());
        }
        *error = "the settings file " + filePath + " is damaged (" + reason + ") and cannot be moved aside: "
            + std::strerror(code);
        return false;
    }
    ::close(fd);
    aside = buffer.data();
    Note(15, "the settings file " + filePath + " is damaged (" + reason + "); kept as " + aside + " and rewritten");
    Unpin();
    return true;
}

bool CRegistryStore::Impl::RefreshLocked(std::string* error)
{
    if (!temporariesSwept) {
        temporariesSwept = true;
        if (const int removed = orvia::AtomicFile::RemoveStaleTemporaries(filePath))
            Note(7, "removed " + std::to_string(removed) + " unfinished temporary file(s) of " + filePath);
    }
    if (!FileChanged())
        return true;
    std::string reason;
    bool missing = false;
    bool damaged = false;
    int fd = -1;
    FileStamp newStamp;
    std::optional<orvia::RegDocument> document = ReadRegFile(filePath, &reason, &missing, &damaged, &fd, &newStamp);
    loaded = true;
    if (document) {
        RegKey tree;
        RegFile::Apply(*document, tree);
        root = std::move(tree);
        revision.fetch_add(1);
        Pin(fd, newStamp);
        return true;
    }
    if (missing) {
        root.Clear();
        revision.fetch_add(1);
        Unpin();
        return true;
    }
    if (damaged)
        return QuarantineDamagedFile(reason, error);
    *error = reason; // could not be read: writing over it might destroy settings
    return false;
}

bool CRegistryStore::Impl::Save(const RegKey& tree, std::string* error)
{
    int fd = -1;
    std::string warning;
    const bool written = orvia::AtomicFile::Write(filePath, RegFile::Write(tree, {}), error, &fd, &warning);
    if (!warning.empty())
        Note(7, warning);
    if (!written)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        Pin(fd, StampOf(st));
    } else {
        ::close(fd);
        Unpin(); // unknown version: the next change re-reads the file
    }
    return true;
}

bool CRegistryStore::Impl::Modify(const ChangeFn& change, std::string* error)
{
    std::string reason;
    bool refused = false;
    const bool ok = ModifyLocked(change, &reason, &refused);
    FlushNotes();
    if (!ok && !refused) {
        CLogger::Instance().Log(15, kChannel, "cannot save the settings file %s: %s", filePath.c_str(),
                                reason.c_str());
        if (error)
            *error = reason;
    }
    return ok;
}

bool CRegistryStore::Impl::ModifyLocked(const ChangeFn& change, std::string* reason, bool* refused)
{
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    if (!folder.empty() && !CreateFolders(folder, reason))
        return false;
    FileLock lock(filePath + ".lock");
    if (!lock.Held()) {
        *reason = lock.Error();
        return false;
    }
    if (!RefreshLocked(reason))
        return false;
    RegKey changed = root;
    switch (change(changed)) {
    case Change::Refused:
        *refused = true;
        return false;
    case Change::Unchanged:
        return true;
    case Change::Changed:
        break;
    }
    if (!Save(changed, reason))
        return false;
    root = std::move(changed);
    revision.fetch_add(1);
    return true;
}

// ---- the store ----

std::unique_ptr<CRegistryStore> CRegistryStore::MakeProcessDefault()
{
    return std::unique_ptr<CRegistryStore>(new CRegistryStore(DefaultFilePath()));
}

CRegistryStore::CRegistryStore(std::string filePath)
    : m_filePath(std::move(filePath)), m_impl(std::make_unique<Impl>(m_filePath))
{
}

CRegistryStore::~CRegistryStore() = default;

uint64_t CRegistryStore::Revision() const
{
    return m_impl->revision.load();
}

bool CRegistryStore::Load(std::string* error)
{
    std::lock_guard lock(m_storeMutex);
    return m_impl->LoadNow(error);
}

bool CRegistryStore::Refresh(std::string* error)
{
    std::lock_guard lock(m_storeMutex);
    if (!m_impl->FileChanged())
        return true;
    return m_impl->LoadNow(error);
}

std::optional<CRegistryStore::Value> CRegistryStore::GetValue(const QString& key, const QString& name) const
{
    std::lock_guard lock(m_storeMutex);
    m_impl->EnsureLoaded();
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    const RegKey* found = path ? m_impl->root.Find(*path) : nullptr;
    const Value* value = found ? found->FindValue(name) : nullptr;
    if (!value)
        return std::nullopt;
    return *value;
}

bool CRegistryStore::SetValue(const QString& key, const QString& name, const Value& value)
{
    std::lock_guard lock(m_storeMutex);
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    if (!path || !RegKey::IsStorableName(name)) {
        CLogger::Instance().Log(15, kChannel, "refused to store a value under a name with line breaks or NUL");
        return false;
    }
    Value stored = value;
    if (stored.type == ValueType::Dword)
        stored.number &= 0xFFFFFFFFu;
    return m_impl->Modify(
        [&](RegKey& tree) {
            return tree.FindOrCreate(*path).SetValue(name, stored) ? Impl::Change::Changed
                                                                   : Impl::Change::Unchanged;
        },
        nullptr);
}

uint32_t CRegistryStore::GetDword(const QString& key, const QString& name, uint32_t defaultValue) const
{
    const std::optional<Value> value = GetValue(key, name);
    if (!value)
        return defaultValue;
    switch (value->type) {
    case ValueType::Dword:
    case ValueType::Qword:
        return static_cast<uint32_t>(value->number);
    case ValueType::Binary:
        // A number stored as four raw bytes reads as the little-endian word
        // it holds, as a 32-bit read of the value does on Windows.
        if (value->bytes.size() == 4) {
            const auto& b = value->bytes;
            return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        }
        return defaultValue;
    default:
        return defaultValue;
    }
}

bool CRegistryStore::SetDword(const QString& key, const QString& name, uint32_t value)
{
    return SetValue(key, name, Value::FromDword(value));
}

QString CRegistryStore::GetString(const QString& key, const QString& name, const QString& defaultValue) const
{
    const std::optional<Value> value = GetValue(key, name);
    if (!value || (value->type != ValueType::String && value->type != ValueType::ExpandString))
        return defaultValue;
    return value->text;
}

bool CRegistryStore::SetString(const QString& key, const QString& name, const QString& value)
{
    return SetValue(key, name, Value::FromString(value));
}

QStringList CRegistryStore::GetMultiString(const QString& key, const QString& name) const
{
    const std::optional<Value> value = GetValue(key, name);
    if (!value || value->type != ValueType::MultiString)
        return {};
    return value->list;
}

bool CRegistryStore::SetMultiString(const QString& key, const QString& name, const QStringList& value)
{
    return SetValue(key, name, Value::FromMultiString(value));
}

std::optional<std::vector<uint8_t>> CRegistryStore::GetBinary(const QString& key, const QString& name) const
{
    const std::optional<Value> value = GetValue(key, name);
    if (!value || value->type != ValueType::Binary)
        return std::nullopt;
    return value->bytes;
}

bool CRegistryStore::SetBinary(const QString& key, const QString& name, const std::vector<uint8_t>& value)
{
    return SetValue(key, name, Value::FromBinary(value));
}

bool CRegistryStore::KeyExists(const QString& key) const
{
    std::lock_guard lock(m_storeMutex);
    m_impl->EnsureLoaded();
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    return path && m_impl->root.Find(*path);
}

bool CRegistryStore::CreateKey(const QString& key)
{
    std::lock_guard lock(m_storeMutex);
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    if (!path)
        return false;
    return m_impl->Modify(
        [&](RegKey& tree) {
            if (tree.Find(*path))
                return Impl::Change::Unchanged;
            tree.FindOrCreate(*path);
            return Impl::Change::Changed;
        },
        nullptr);
}

bool CRegistryStore::DeleteValue(const QString& key, const QString& name)
{
    std::lock_guard lock(m_storeMutex);
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    if (!path)
        return false;
    return m_impl->Modify(
        [&](RegKey& tree) {
            RegKey* found = tree.Find(*path);
            return found && found->RemoveValue(name) ? Impl::Change::Changed : Impl::Change::Refused;
        },
        nullptr);
}

bool CRegistryStore::DeleteKey(const QString& key)
{
    std::lock_guard lock(m_storeMutex);
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    if (!path)
        return false;
    return m_impl->Modify(
        [&](RegKey& tree) {
            if (path->isEmpty() && tree.IsEmpty())
                return Impl::Change::Unchanged;
            return tree.Remove(*path) ? Impl::Change::Changed : Impl::Change::Refused;
        },
        nullptr);
}

bool CRegistryStore::ReplaceKey(const QString& key, const RegKey& contents)
{
    std::lock_guard lock(m_storeMutex);
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    if (!path || path->isEmpty())
        return false;
    return m_impl->Modify(
        [&](RegKey& tree) {
            RegKey& target = tree.FindOrCreate(*path);
            RegKey fresh(target.Name()); // the key keeps the case of its name
            for (const RegKey::NamedValue& value : contents.Values())
                fresh.SetValue(value.name, value.value);
            for (const RegKey& child : contents.Children())
                fresh.FindOrCreateChild(child.Name()) = child;
            target = std::move(fresh);
            return Impl::Change::Changed;
        },
        nullptr);
}

std::optional<RegKey> CRegistryStore::GetKey(const QString& key) const
{
    std::lock_guard lock(m_storeMutex);
    m_impl->EnsureLoaded();
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    const RegKey* found = path ? m_impl->root.Find(*path) : nullptr;
    if (!found)
        return std::nullopt;
    return *found;
}

QStringList CRegistryStore::EnumKeys(const QString& key) const
{
    std::lock_guard lock(m_storeMutex);
    m_impl->EnsureLoaded();
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    const RegKey* found = path ? m_impl->root.Find(*path) : nullptr;
    QStringList names;
    if (found) {
        for (const RegKey& child : found->Children())
            names.append(child.Name());
    }
    return names;
}

QStringList CRegistryStore::EnumValues(const QString& key) const
{
    std::lock_guard lock(m_storeMutex);
    m_impl->EnsureLoaded();
    const std::optional<QStringList> path = RegKey::SplitPath(key);
    const RegKey* found = path ? m_impl->root.Find(*path) : nullptr;
    QStringList names;
    if (found) {
        for (const RegKey::NamedValue& value : found->Values())
            names.append(value.name);
    }
    return names;
}

int CRegistryStore::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const
{
    return static_cast<int>(GetDword(section, entry, static_cast<uint32_t>(defaultValue)));
}

bool CRegistryStore::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return SetDword(section, entry, static_cast<uint32_t>(value));
}

QString CRegistryStore::GetProfileString(const QString& section, const QString& entry,
                                         const QString& defaultValue) const
{
    return GetString(section, entry, defaultValue);
}

bool CRegistryStore::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    return SetString(section, entry, value);
}

bool CRegistryStore::DeleteProfileEntry(const QString& section, const QString& entry)
{
    if (section.isEmpty() || entry.isEmpty())
        return false;
    return DeleteValue(section, entry);
}

// ---- .reg export and import ----

bool CRegistryStore::ExportReg(const std::string& path, std::string* error) const
{
    return ExportKey(QString(), path, error);
}

bool CRegistryStore::ExportKey(const QString& key, const std::string& path, std::string* error) const
{
    std::lock_guard lock(m_storeMutex);
    m_impl->EnsureLoaded();
    std::string reason;
    const std::optional<QStringList> keyPath = RegKey::SplitPath(key);
    const RegKey* found = keyPath ? m_impl->root.Find(*keyPath) : nullptr;
    if (!found)
        reason = "there is no key \"" + key.toStdString() + "\" to export";
    else if (orvia::AtomicFile::Write(path, RegFile::Write(*found, *keyPath), &reason))
        return true;
    CLogger::Instance().Log(15, kChannel, "cannot export settings to %s: %s", path.c_str(), reason.c_str());
    if (error)
        *error = reason;
    return false;
}

namespace {

// Reads and parses a .reg file named by the user; errors are reported.
std::optional<orvia::RegDocument> ReadImportFile(const std::string& path, std::string* error)
{
    std::string reason;
    bool missing = false;
    bool damaged = false;
    std::optional<orvia::RegDocument> document = ReadRegFile(path, &reason, &missing, &damaged, nullptr, nullptr);
    if (!document) {
        CLogger::Instance().Log(15, kChannel, "cannot import %s: %s", path.c_str(), reason.c_str());
        if (error)
            *error = reason;
        return std::nullopt;
    }
    if (document->outsideKeys > 0) {
        CLogger::Instance().Log(7, kChannel, "import of %s: %d key(s) outside %s ignored", path.c_str(),
                                document->outsideKeys, CRegistryStore::kProductKey.toUtf8().constData());
    }
    return document;
}

} // namespace

bool CRegistryStore::ImportReg(const std::string& path, std::string* error)
{
    std::lock_guard lock(m_storeMutex);
    const std::optional<orvia::RegDocument> document = ReadImportFile(path, error);
    if (!document)
        return false;
    return m_impl->Modify(
        [&](RegKey& tree) {
            const RegKey before = tree;
            RegFile::Apply(*document, tree);
            return tree == before ? Impl::Change::Unchanged : Impl::Change::Changed;
        },
        error);
}

bool CRegistryStore::RestoreReg(const std::string& path, std::string* error, const QStringList& keptKeys)
{
    std::lock_guard lock(m_storeMutex);
    const std::optional<orvia::RegDocument> document = ReadImportFile(path, error);
    if (!document)
        return false;
    RegKey restored;
    RegFile::Apply(*document, restored);
    return RestoreTree(std::move(restored), keptKeys, error);
}

bool CRegistryStore::RestoreHive(const std::string& path, std::string* error, const QStringList& keptKeys)
{
    std::lock_guard lock(m_storeMutex);
    std::string reason;
    struct stat st {};
    int openErrno = 0;
    std::optional<RegKey> restored;
    if (const int fd = OpenRegularFile(path, st, &reason, &openErrno); fd >= 0) {
        std::string bytes;
        if (ReadAll(fd, bytes, &reason, path))
            restored = orvia::HiveFile::Parse(bytes, &reason);
        ::close(fd);
    }
    if (!restored) {
        CLogger::Instance().Log(15, kChannel, "cannot restore %s: %s", path.c_str(), reason.c_str());
        if (error)
            *error = reason;
        return false;
    }
    return RestoreTree(std::move(*restored), keptKeys, error);
}

bool CRegistryStore::RestoreTree(RegKey restored, const QStringList& keptKeys, std::string* error)
{
    return m_impl->Modify(
        [&](RegKey& tree) {
            for (const QString& kept : keptKeys) {
                const std::optional<QStringList> keptPath = RegKey::SplitPath(kept);
                if (!keptPath || keptPath->isEmpty())
                    continue;
                restored.Remove(*keptPath);
                if (const RegKey* mine = tree.Find(*keptPath))
                    restored.FindOrCreate(*keptPath) = *mine;
            }
            if (restored == tree)
                return Impl::Change::Unchanged;
            tree = std::move(restored);
            return Impl::Change::Changed;
        },
        error);
}

bool CRegistryStore::ExportHive(const std::string& path, std::string* error) const
{
    std::lock_guard lock(m_storeMutex);
    m_impl->EnsureLoaded();
    std::string reason;
    const QString rootName = kProductKey.section(u'\\', -1);
    if (const std::optional<std::string> hive = orvia::HiveFile::Write(m_impl->root, rootName, &reason);
        hive && orvia::AtomicFile::Write(path, *hive, &reason)) {
        return true;
    }
    CLogger::Instance().Log(15, kChannel, "cannot save settings as a hive to %s: %s", path.c_str(), reason.c_str());
    if (error)
        *error = reason;
    return false;
}
