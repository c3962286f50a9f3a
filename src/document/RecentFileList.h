#pragma once

// CRecentFileList: the most recently used message files, newest first, as
// the File menu lists them. Kept in the settings store under "Recent File
// List" as "File1" to "File<n>" (an entry the list does not fill is
// deleted) and read back at start.

#include <QString>
#include <QStringList>

class CRecentFileList
{
public:
    static constexpr int kDefaultSize = 8;

    explicit CRecentFileList(int size = kDefaultSize);

    // Puts the path first (an earlier entry of the same path goes); the
    // oldest beyond the list's size drops out. Empty paths are ignored.
    void Add(const QString& path);
    void Remove(const QString& path);
    const QStringList& Files() const { return m_files; }

    // The settings store's "Recent File List".
    void ReadList();
    void WriteList() const;

private:
    int m_size;
    QStringList m_files;
};
