#include "core/files/FileRemoval.h"

#include "platform/registry/RegistryStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr int kMaxTrashNameTries = 1000;
constexpr const char* kInfoSuffix = ".trashinfo";

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Claims "info/<name>.trashinfo" with O_EXCL under a name no other trashed
// file holds; answers the name, empty when none could be had.
std::string ClaimTrashName(const std::string& trash, const std::string& base, int* infoFd)
{
    const QFileInfo file(QString::fromStdString(base));
    const std::string stem = file.completeBaseName().toStdString();
    const std::string suffix = file.suffix().isEmpty() ? std::string() : "." + file.suffix().toStdString();
    for (int attempt = 0; attempt < kMaxTrashNameTries; ++attempt) {
        const std::string name = attempt == 0 ? base : stem + "." + std::to_string(attempt + 1) + suffix;
        const std::string info = trash + "/info/" + name + kInfoSuffix;
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *infoFd = fd;
            return name;
        }
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}

bool MoveToTrash(const std::string& path, const EnvLookup& env)
{
    const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    if (!QFileInfo(absolute).exists() && !QFileInfo(absolute).isSymLink())
        return false;
    const std::string trash = TrashFolder(env);
    if (!QDir().mkpath(QString::fromStdString(trash + "/files")) || !QDir().mkpath(QString::fromStdString(trash + "/info")))
        return false;
    int infoFd = -1;
    const std::string name = ClaimTrashName(trash, QFileInfo(absolute).fileName().toStdString(), &infoFd);
    if (name.empty())
        return false;
    const std::string info = trash + "/info/" + name + kInfoSuffix;
    const QByteArray record = QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(absolute, "/")
                              + QByteArrayLiteral("\nDeletionDate=")
                              + QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toUtf8()
                              + QByteArrayLiteral("\n");
    const bool written = WriteAll(infoFd, record);
    ::close(infoFd);
    if (written && std::rename(absolute.toStdString().c_str(), (trash + "/files/" + name).c_str()) == 0)
        return true;
    ::unlink(info.c_str());
    return false;
}

} // namespace

std::string TrashFolder(const EnvLookup& env)
{
    return XdgFolder(env, "XDG_DATA_HOME", ".local/share") + "/Trash";
}

int DeleteFileToRecycleBin(const char* path, bool allowUndo, const EnvLookup& env)
{
    if (!path || *path == 0)
        return 0;
    if (allowUndo && MoveToTrash(path, env))
        return 1;
    return ::unlink(path) == 0 ? 1 : 0;
}

bool DeleteRegistryKey(CRegistryStore& store, const QString& subkey)
{
    if (!store.KeyExists(subkey))
        return true;
    return store.DeleteKey(subkey);
}

} // namespace orvia
