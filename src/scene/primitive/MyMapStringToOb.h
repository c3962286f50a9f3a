#pragma once

// CMyMapStringToOb: a map of namespace name to namespace object, the form in
// which primitive records of versions 6 to 8 carried their properties,
// before the property key existed. The property manager builds a property
// container from it and takes it over.
//
// Record: an archive count, then per entry the namespace name (archive
// string) and the namespace object (archive object form: class tag, schema,
// class name on the class's first appearance, then the object's own record).
// A class the program does not know is refused by the archive (badClass).
// Null objects are dropped; a name that appears twice keeps its last object.

#include "platform/archive/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CMyMapStringToOb : public CObject
{
public:
    CMyMapStringToOb() = default;

    void Serialize(CArchive& ar) override;

    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    // The names in the order they were read or set.
    QStringList GetKeys() const;
    // The object of the name, or null.
    CObject* Lookup(const QString& name) const;
    // Stores the object under the name, replacing (and releasing) the one it had.
    void SetAt(const QString& name, std::unique_ptr<CObject> object);
    // Moves the object of `from` to `to` (replacing any object there); false
    // when `from` has none.
    bool RenameKey(const QString& from, const QString& to);

    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }

private:
    using Entry = std::pair<QString, std::unique_ptr<CObject>>;

    std::vector<Entry>::iterator Find(const QString& name);

    std::vector<Entry> m_entries;
    int32_t m_kind = -1;
};
