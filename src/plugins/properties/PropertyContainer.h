#pragma once

// CPropertyContainer: the custom properties of one object: the map from
// namespace name to its CCustProps, with the name of the object's node (for
// log lines), the object's kind (its primitive type id, which for a custom
// object is its registered class; -1 for none), whether the registered
// defaults were given, whether the save in progress writes it, and the key
// its manager holds it under.
//
// Namespaces are shared: a script that holds a namespace's automation face
// keeps the namespace alive after the container dropped or replaced it;
// what it then sets reaches no stored container.
//
// Record (serialisable class "CPropertyContainer", schema 1): version
// (32-bit, 1; any other refused), the name (archive string), the kind
// (32-bit), the count of namespaces (archive count), then per namespace its
// name (archive string) and the namespace in the archive's object form. A
// container that the save in progress leaves out writes nothing. The older
// names "ITV Properties" and "Pelmar.Orvia.v4.5::Internal Properties" load
// under the current ones (compared exactly); each namespace read gains the
// properties its registered class defines for the kind and it lacks. A
// record that cannot be read is refused and the container keeps what it
// held.

#include "platform/archive/Object.h"
#include "plugins/properties/CustProps.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

class CPrimitive;
class CMyMapStringToOb;

class CPropertyContainer : public CObject
{
    ORVIA_DECLARE_SERIAL(CPropertyContainer)

public:
    static constexpr uint32_t kStoredVersion = 1;
    // The kind of a container that belongs to no primitive.
    static constexpr int32_t kNoKind = -1;
    // The namespace of the system's own properties.
    static constexpr const char* kInternalNamespace = "Pelmar.Orvia::Internal Properties";
    // The namespace of the interactive-TV engine's properties.
    static constexpr const char* kItvNamespace = "Pelmar.Orvia.ITV.Engine.1::ITV Properties";

    using Namespaces = std::map<QString, std::shared_ptr<CCustProps>>;

    // Empty: no name, no key, kind -1, marked for saving.
    CPropertyContainer() = default;
    // A container for the primitive (either may be null): the kind and name
    // from the primitive, the namespaces of `legacy` (copied), then the
    // registered defaults of the kind.
    CPropertyContainer(CPrimitive* primitive, const CMyMapStringToOb* legacy);
    // A container of the kind with its registered defaults.
    explicit CPropertyContainer(int32_t kind);
    // A container with a copy of every namespace, the same name and kind.
    CPropertyContainer(const CPropertyContainer& other);
    CPropertyContainer& operator=(const CPropertyContainer&) = delete;

    void Serialize(CArchive& ar) override;

    // The namespace of the name, or null.
    CCustProps* Find(const QString& ns) const;
    // The namespace of the name shared with the caller, or null.
    std::shared_ptr<CCustProps> Share(const QString& ns) const;
    // The namespace of the name, made empty when there is none.
    CCustProps* FindOrAdd(const QString& ns);
    int32_t GetNamespaceCount() const { return static_cast<int32_t>(m_namespaces.size()); }
    QStringList GetNamespaceNames() const;
    // Drops every namespace (their holders keep theirs).
    void ReleaseNamespaces() { m_namespaces.clear(); }

    // The registered namespaces and defaults of the kind, then those of
    // every kind, when the kind is 0 or more and the program keeps
    // registrations; marks the defaults given.
    void EnsureNamespaces(int32_t kind);
    // Takes the name of the primitive's node when the container has none;
    // whether it did.
    bool SetNameFromPrimitive(const CPrimitive* primitive);

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }
    bool AreDefaultsAdded() const { return m_defaultsAdded; }
    bool IsMarkedForSaving() const { return m_markedForSaving; }
    void SetMarkedForSaving(bool marked) { m_markedForSaving = marked; }
    const QString& GetKey() const { return m_key; }
    void SetKey(const QString& key) { m_key = key; }

    // The current name of a namespace stored under an older one.
    static QString CurrentNamespaceName(const QString& stored);
    // The kind a primitive's container takes: its type id (a custom
    // object's is its class), -1 without a primitive.
    static int32_t KindOf(const CPrimitive* primitive);

private:
    void StoreNamespaces(CArchive& ar) const;
    Namespaces LoadNamespaces(CArchive& ar, int32_t kind, const QString& owner) const;

    Namespaces m_namespaces;
    QString m_name;
    int32_t m_kind = kNoKind;
    bool m_defaultsAdded = false;
    bool m_markedForSaving = true;
    QString m_key;
};
