#pragma once

// CWideNameList: a list of wide names (texture, font and file names being
// collected). A unique list refuses a name it already holds, compared without
// regard to letter case, and keeps itself sorted ascending by UTF-16 code
// units; a plain list keeps every name in the order added.
//
// Stored form (Serialize):
//   uint32 LE     element count
//   per element   an archive string in its Unicode form: 0xFF, 0xFFFE, the
//                 length in the archive's escapes, then the UTF-16LE units
// Loading reads the count and that many strings and passes each through Add,
// so a unique list drops repeated names and comes out sorted. Names read from
// a stream that ends early are not added: the archive's exception
// (CArchiveException endOfFile) leaves the list as it was.
//
// Not locked: the owner serialises access.

#include <QString>

#include <cstddef>
#include <list>
#include <string>

class CArchive;

class CWideNameList
{
public:
    using const_iterator = std::list<QString>::const_iterator;

    explicit CWideNameList(bool unique = false) : m_unique(unique) {}

    bool IsUnique() const { return m_unique; }

    // False, adding nothing, when the list is unique and already holds the
    // name; true otherwise.
    bool Add(const QString& name);
    // The narrow forms take Windows-1252 text.
    bool Add(const std::string& ansiName);
    bool Add(const char* ansiName);

    // Whether an element equals the name without regard to letter case (both
    // sides compared in their lower-case form).
    bool Contains(const QString& name) const;

    void Serialize(CArchive& ar);

    const_iterator begin() const { return m_names.begin(); }
    const_iterator end() const { return m_names.end(); }
    std::size_t size() const { return m_names.size(); }
    bool empty() const { return m_names.empty(); }
    const QString& front() const { return m_names.front(); }
    const QString& back() const { return m_names.back(); }
    void clear() { m_names.clear(); }
    const_iterator erase(const_iterator position) { return m_names.erase(position); }

private:
    std::list<QString> m_names;
    bool m_unique;
};
