// CRecentFileList: the recent message files and their settings.

#include "document/RecentFileList.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kRecentSection = QStringLiteral("Recent File List");

// "File1" for entry 0.
QString RecentEntryName(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

// A stored name with backslashes (a profile from a Windows machine) in
// this machine's form.
QString RecentSlashed(const QString& path)
{
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return slashed;
}

// What the shortened form puts for the folders it leaves out.
const QString kRecentEllipsis = QStringLiteral("/...");

} // namespace

CRecentFileList::CRecentFileList(int size) : m_names(static_cast<std::size_t>(std::clamp(size, 1, kLargestSize))) {}

void CRecentFileList::SetSize(int size)
{
    m_names.resize(static_cast<std::size_t>(std::clamp(size, 1, kLargestSize)));
}

void CRecentFileList::SetKept(bool kept)
{
    m_kept = kept;
    if (!m_kept)
        std::fill(m_names.begin(), m_names.end(), QString());
}

QString CRecentFileList::At(int index) const
{
    return index >= 0 && index < Size() ? m_names[static_cast<std::size_t>(index)] : QString();
}

QStringList CRecentFileList::Files() const
{
    QStringList files;
    for (const QString& name : m_names) {
        if (!name.isEmpty())
            files.push_back(name);
    }
    return files;
}

QString CRecentFileList::FullPath(const QString& path)
{
    if (path.trimmed().isEmpty())
        return QString();
    return QDir::cleanPath(QDir::current().absoluteFilePath(RecentSlashed(path)));
}

int CRecentFileList::Find(const QString& fullPath, int last) const
{
    for (int index = 0; index <= last && index < Size(); ++index) {
        if (m_names[static_cast<std::size_t>(index)].compare(fullPath, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

bool CRecentFileList::Add(const QString& path)
{
    if (!m_kept)
        return false;
    const QString full = FullPath(path);
    if (full.isEmpty()) {
        CLogger::Instance().Log(7, "Main", "Recent files: \"%s\" is no file path and is not added",
                                path.toUtf8().constData());
        return false;
    }
    // The entries before the same file (or before the last entry) move
    // down one; the file becomes the first.
    const int found = Find(full, Size() - 2);
    const int moved = found >= 0 ? found : Size() - 1;
    for (int index = moved; index > 0; --index)
        m_names[static_cast<std::size_t>(index)] = m_names[static_cast<std::size_t>(index - 1)];
    m_names[0] = full;
    return true;
}

bool CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= Size()) {
        CLogger::Instance().Log(7, "Main", "Recent files: entry %d is outside the list of %d", index, Size());
        return false;
    }
    for (int later = index; later + 1 < Size(); ++later)
        m_names[static_cast<std::size_t>(later)] = m_names[static_cast<std::size_t>(later + 1)];
    m_names.back().clear();
    return true;
}

void CRecentFileList::ReadList()
{
    std::fill(m_names.begin(), m_names.end(), QString());
    if (!m_kept)
        return;
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    int filled = 0;
    for (int index = 0; index < Size(); ++index) {
        const QString full = FullPath(store.GetProfileString(kRecentSection, RecentEntryName(index)));
        if (full.isEmpty() || Find(full, filled - 1) >= 0)
            continue;
        m_names[static_cast<std::size_t>(filled++)] = full;
    }
}

void CRecentFileList::WriteList() const
{
    if (!m_kept)
        return;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.DeleteKey(kRecentSection);
    for (int index = 0; index < Size(); ++index) {
        const QString& name = m_names[static_cast<std::size_t>(index)];
        if (!name.isEmpty())
            store.WriteProfileString(kRecentSection, RecentEntryName(index), name);
    }
}

QString CRecentFileList::DisplayName(const QString& path, const QString& folder, int maxLength)
{
    const QString name = RecentSlashed(path);
    const QFileInfo info(name);
    const QString fileName = info.fileName();
    if (!folder.isEmpty()) {
        const QString directory = QDir::cleanPath(info.path());
        if (directory.compare(QDir::cleanPath(RecentSlashed(folder)), Qt::CaseInsensitive) == 0)
            return fileName;
    }
    if (maxLength <= 0 || name.size() <= maxLength)
        return name;
    // The root, "..." and the longest tail of folders with the file name
    // that fits; the file name alone when not even "/.../<file>" does.
    if (maxLength < kRecentEllipsis.size() + 1 + fileName.size())
        return fileName;
    qsizetype tail = name.indexOf(QLatin1Char('/'), 1);
    while (tail >= 0 && kRecentEllipsis.size() + (name.size() - tail) > maxLength)
        tail = name.indexOf(QLatin1Char('/'), tail + 1);
    if (tail < 0)
        return fileName;
    return kRecentEllipsis + name.mid(tail);
}
