#include "core/files/WidePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace orvia {

namespace {

bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

const char16_t* RequirePath(const char16_t* path, const char* who)
{
    if (!path)
        throw std::invalid_argument(std::string(who) + ": null path");
    return path;
}

// The file name part of a path: after the last separator (or a drive's colon).
const char16_t* FileNamePart(const char16_t* path)
{
    const char16_t* name = path;
    for (const char16_t* p = path; *p != 0; ++p) {
        if (IsSeparator(*p) || (*p == u':' && p == path + 1))
            name = p + 1;
    }
    return name;
}

int CopyOrMeasure(const char16_t* text, char16_t* buffer, int size)
{
    int length = 0;
    while (text[length] != 0)
        ++length;
    if (!buffer)
        return length + 1;
    if (size <= 0)
        return 0;
    const int copied = std::min(length, size - 1);
    std::copy(text, text + copied, buffer);
    buffer[copied] = 0;
    return 0;
}

} // namespace

int GetFileNameWide(const char16_t* path, char16_t* buffer, int size)
{
    return CopyOrMeasure(FileNamePart(RequirePath(path, "GetFileNameWide")), buffer, size);
}

int GetFileTitleWide(const char16_t* path, char16_t* buffer, int size)
{
    return CopyOrMeasure(FileNamePart(RequirePath(path, "GetFileTitleWide")), buffer, size);
}

QString GetRootWide(const QString& path)
{
    if (path.size() >= 2 && IsSeparator(path[0].unicode()) && IsSeparator(path[1].unicode())) {
        // "\\server\share": up to the separator after the share.
        qsizetype separators = 0;
        for (qsizetype i = 2; i < path.size(); ++i) {
            if (IsSeparator(path[i].unicode()) && ++separators == 2)
                return path.left(i);
        }
        return path;
    }
    if (path.size() >= 2 && path[1] == u':')
        return path.size() >= 3 && IsSeparator(path[2].unicode()) ? path.left(3) : path.left(2);
    if (!path.isEmpty() && IsSeparator(path[0].unicode()))
        return path.left(1);
    return QString();
}

bool ComparePathWide(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool FullPathWide(QString* out, const char16_t* path)
{
    if (!out)
        throw std::invalid_argument("FullPathWide: null output");
    const QString given = QString::fromUtf16(RequirePath(path, "FullPathWide"));
    if (given.isEmpty()) {
        *out = given;
        return false;
    }
    *out = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    return true;
}

bool GetFileNameFromHandle(int fileDescriptor, QString* out)
{
    if (fileDescriptor < 0 || !out)
        return false;
    const std::string link = "/proc/self/fd/" + std::to_string(fileDescriptor);
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            break;
        }
        target.resize(target.size() * 2);
    }
    *out = QFile::decodeName(QByteArray::fromStdString(target));
    return true;
}

} // namespace orvia
