#pragma once

// CRecentFileList: the most recently used message files, newest first, as
// the File menu lists them. Names are kept as wide text, so that a message
// whose name lies outside the system code page survives in the list, the
// menu and the settings.
//
// The list has a fixed number of entries; entry 0 is the newest and an
// empty entry is free (the filled ones always come first). A path is kept
// as its full, clean form (relative names are taken from the current
// folder) and compared without regard to case, so one file is listed once
// however it was spelt.
//
// Kept in the settings store under "Recent File List" as "File1" to
// "File<n>": writing the list replaces the whole section, reading it skips
// empty entries and repeats of an earlier one.
//
// Where the desktop forbids a history of recent documents the list is not
// kept: it stays empty, takes no file and leaves the stored section as it
// is.

#include <QString>
#include <QStringList>

#include <vector>

class CRecentFileList
{
public:
    // The number of entries the application keeps.
    static constexpr int kDefaultSize = 8;
    // The most the File menu can number (its recent-file commands).
    static constexpr int kLargestSize = 16;
    // The longest name the File menu shows.
    static constexpr int kMaxDisplayLength = 30;

    // `size` is held to 1 .. kLargestSize.
    explicit CRecentFileList(int size = kDefaultSize);

    int Size() const { return static_cast<int>(m_names.size()); }
    // The list keeps `size` entries (held to 1 .. kLargestSize), the newest
    // kept.
    void SetSize(int size);
    // Whether the list keeps files (see above); it does until told not to.
    void SetKept(bool kept);
    bool IsKept() const { return m_kept; }
    // Entry `index` (empty when free or outside the list).
    QString At(int index) const;
    // The filled entries, newest first.
    QStringList Files() const;

    // Puts the path first: an entry of the same file moves up, else the
    // oldest entry drops out when the list is full. False (logged) for a
    // path that cannot be made a full path (an empty one); false, quietly,
    // while the list is not kept.
    bool Add(const QString& path);
    // Empties entry `index`; the entries after it move up one. False
    // (logged) for an index outside 0 .. Size() - 1.
    bool Remove(int index);

    // The settings store's "Recent File List".
    void ReadList();
    void WriteList() const;

    // The full, clean form of `path` the list keeps; empty when there is none.
    static QString FullPath(const QString& path);
    // How the menu shows `path`: its file name alone when it lies in
    // `folder` itself (compared without regard to case), else the path
    // shortened to `maxLength` (0: not shortened) by putting "..." for
    // the folders after the root, as many as need be; the file name alone
    // when even that is too long.
    static QString DisplayName(const QString& path, const QString& folder, int maxLength);

private:
    // The entry of the same file among `0 .. last`, or -1.
    int Find(const QString& fullPath, int last) const;

    std::vector<QString> m_names;
    bool m_kept = true;
};
