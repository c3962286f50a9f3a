#pragma once

// CParameterTable: the data provider's named parameters, an ordered list of
// key and value texts. Keys are unique and compared exactly; the order is
// the order of adding. It serves the scenes' message parameters (as
// IParameterList) and the parameter lists scripts handle (through the
// application's adapter).
//
// Its XML form ("Parameters", docs/formats/parameter-list.md):
//   <Parameters><Parameter key="name">value</Parameter>...</Parameters>
// A text is read whole before anything changes: a text that is not that
// form, names a key twice or gives an empty key leaves the table as it was
// and says why. Reading loads no entity, DTD or network resource.
//
// ExecuteXml answers a request in the same vocabulary (see the format).
//
// Not thread-safe: one table is used from the thread that edits it.

#include "scene/ports/ParameterList.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace orvia::data {

class CParameterTable : public IParameterList
{
public:
    using Entry = std::pair<QString, QString>;

    // The most parameters one table holds; a text or an add beyond it is refused.
    static constexpr int kMaxParameters = 100000;

    int Count() const { return static_cast<int>(m_entries.size()); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    bool Exists(const QString& key) const { return Find(key) >= 0; }
    // The value of `key`; empty when it is missing.
    QString Value(const QString& key) const;
    // Adds a new key at the end; false for an empty key, a key already
    // held or a full table.
    bool Add(const QString& key, const QString& value);
    // Changes the value of a held key, or adds it at the end; false for an
    // empty key or a full table.
    bool Set(const QString& key, const QString& value);
    void Remove(const QString& key);
    // The key and value at `index` counted from 0; false past the end.
    bool At(int index, Entry* entry) const;

    QString ToXml() const override;
    bool FromXml(const QString& xml) override;
    void Clear() override { m_entries.clear(); }
    // As FromXml; `error` (when given) says why a text was refused.
    bool ReadXml(const QString& xml, QString* error);
    bool SaveToFile(const QString& path, QString* error = nullptr) const;
    bool LoadFromFile(const QString& path, QString* error = nullptr);

    // The answer to an XML request (the format's "Request"): the values
    // asked for, or an "Error" element; a request refused changes nothing.
    QString ExecuteXml(const QString& request);

private:
    int Find(const QString& key) const;

    std::vector<Entry> m_entries;
};

// Reads the entries of a "Parameters" text; false (with the reason) for
// anything else. Shared by the table and its requests.
bool ReadParameterEntries(const QString& xml, std::vector<CParameterTable::Entry>* entries, QString* error);

} // namespace orvia::data
