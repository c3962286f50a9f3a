#include "platform/registry/SaveFileCommit.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orvia {

namespace {

bool WriteStream(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    if (!written && error)
        *error = file.errorString();
    return written;
}

} // namespace

bool CommitWhole(QSaveFile& file)
{
    // A failed flush keeps its error; the temporary file goes with `file`.
    return file.flush() && file.commit();
}

bool SaveWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return WriteStream(path, bytes, error);
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && CommitWhole(file);
    if (!saved && error)
        *error = file.errorString();
    return saved;
}

} // namespace orvia
