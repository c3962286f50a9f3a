#pragma once

// RegKey: one key of the settings tree held in memory, with its values and
// subkeys. Names compare case-insensitively and keep the case they were first
// written with; values and subkeys keep the order they were created in, which
// is the order enumeration and the .reg writer use.
//
// Plain value type: copying a key copies its whole subtree (the strings inside
// are shared until written), so a change can be made on a copy and dropped when
// it cannot be saved.

#include "platform/registry/RegistryStore.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace orvia {

class RegKey
{
public:
    struct NamedValue
    {
        QString name;
        CRegistryStore::Value value;
        bool operator==(const NamedValue&) const = default;
    };

    RegKey() = default;
    explicit RegKey(QString name) : m_name(std::move(name)) {}

    const QString& Name() const { return m_name; }
    const std::vector<NamedValue>& Values() const { return m_values; }
    const std::vector<RegKey>& Children() const { return m_children; }
    bool IsEmpty() const { return m_values.empty() && m_children.empty(); }

    // Direct subkey by name; null when absent. The pointer is valid until the
    // next change of this key's subkeys.
    const RegKey* FindChild(QStringView name) const;
    RegKey* FindChild(QStringView name);
    RegKey& FindOrCreateChild(const QString& name);
    bool RemoveChild(QStringView name);

    // Subkey by path components (relative to this key); this key for no components.
    const RegKey* Find(const QStringList& path) const;
    RegKey* Find(const QStringList& path);
    RegKey& FindOrCreate(const QStringList& path);
    // Removes the subkey at the path with everything below it; the empty path
    // empties this key. False when there is no such key.
    bool Remove(const QStringList& path);

    const CRegistryStore::Value* FindValue(QStringView name) const;
    // Stores a value (an existing one keeps its place and the case of its
    // name); false when the value was already stored exactly so.
    bool SetValue(const QString& name, const CRegistryStore::Value& value);
    bool RemoveValue(QStringView name);
    void Clear();
    // Add a value or a subkey that the caller knows is not there yet (a
    // reader that checked the names itself), without searching.
    void AppendNewValue(QString name, CRegistryStore::Value value);
    RegKey& AppendNewChild(RegKey child);

    bool operator==(const RegKey&) const = default;

    // Splits a key path ("Preference\\Crash Dump") into its names. Leading,
    // trailing and doubled backslashes are ignored. Empty for a name that
    // cannot be stored (control characters or broken UTF-16).
    static std::optional<QStringList> SplitPath(QStringView path);
    // Whether a key or value name can be stored and written to a .reg file.
    static bool IsStorableName(QStringView name);
    static bool SameName(QStringView a, QStringView b);

private:
    QString m_name;
    std::vector<NamedValue> m_values;
    std::vector<RegKey> m_children;
};

} // namespace orvia
