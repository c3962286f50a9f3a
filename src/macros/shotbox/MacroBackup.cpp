#include "macros/shotbox/MacroBackup.h"

#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia::macros {

namespace {

// The name with its extension (after the last '.' of the file name) replaced.
QString WithExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? name.left(dot) : name;
    const QString folder = path.left(path.size() - name.size());
    return folder + base + extension;
}

bool BackupPathExists(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

} // namespace

QString MacroBackupName(const QString& path)
{
    const bool plain = QFileInfo(path).suffix().compare(QStringLiteral("omx"), Qt::CaseInsensitive) == 0;
    return WithExtension(path, plain ? QStringLiteral(".bax") : QStringLiteral(".bak"));
}

QString RestoredMacroName(const QString& backup)
{
    const bool plain = QFileInfo(backup).suffix().compare(QStringLiteral("bax"), Qt::CaseInsensitive) == 0;
    return WithExtension(backup, plain ? QStringLiteral(".omx") : QStringLiteral(".orv"));
}

MacroBackupResult BackUpMacroFile(const QString& path, QString* backup)
{
    const QByteArray file = QFile::encodeName(path);
    if (!BackupPathExists(file))
        return MacroBackupResult::NoFile;
    *backup = MacroBackupName(path);
    const QByteArray target = QFile::encodeName(*backup);
    bool oldRemoved = true;
    if (BackupPathExists(target) && ::unlink(target.constData()) != 0)
        oldRemoved = false;
    if (::rename(file.constData(), target.constData()) != 0)
        return MacroBackupResult::NotMoved;
    if (!oldRemoved)
        return MacroBackupResult::OldNotRemoved;
    struct stat status {};
    if (::stat(target.constData(), &status) == 0 && (status.st_mode & S_IWUSR) == 0)
        ::chmod(target.constData(), status.st_mode | S_IWUSR);
    return MacroBackupResult::Made;
}

bool RestoreMacroBackup(const QString& backup, QString* restored)
{
    *restored = RestoredMacroName(backup);
    const QByteArray from = QFile::encodeName(backup);
    const QByteArray to = QFile::encodeName(*restored);
    // rename(2) replaces an existing file in one step.
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace orvia::macros
