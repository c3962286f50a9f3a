#pragma once

// CPropertyContainer: the custom properties of one object: the map from
// namespace name to its CCustProps, owned, with the name of the object's
// node (for log lines) and the object's kind (its primitive type, -1 for
// none).
//
// Record (serialisable class "CPropertyContainer", schema 1): version
// (32-bit, 1; any other refused), the name (archive string), the kind
// (32-bit), the count of namespaces (archive count), then per namespace its
// name (archive string) and the namespace in the archive's object form. The
// older names "ITV Properties" and "Pelmar.Orvia.v4.5::Internal Properties"
// load under the current ones. A record that cannot be read is refused and
// the container keeps what it held.

#include "platform/archive/Object.h"
#include "plugins/properties/CustProps.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

class CPropertyContainer : public CObject
{
    ORVIA_DECLARE_SERIAL(CPropertyContainer)

public:
    static constexpr uint32_t kStoredVersion = 1;
    // The namespace of the system's own properties.
    static constexpr const char* kInternalNamespace = "Pelmar.Orvia::Internal Properties";
    // The namespace of the interactive-TV engine's properties.
    static constexpr const char* kItvNamespace = "Pelmar.Orvia.ITV.Engine.1::ITV Properties";

    CPropertyContainer() = default;
    // A container with a copy of every namespace.
    CPropertyContainer(const CPropertyContainer& other);
    CPropertyContainer& operator=(const CPropertyContainer&) = delete;

    void Serialize(CArchive& ar) override;

    // The namespace of the name, or null.
    CCustProps* Find(const QString& ns) const;
    // The namespace of the name, made empty when there is none.
    CCustProps* FindOrAdd(const QString& ns);
    // Takes the namespace under the name, replacing one of that name.
    void SetNamespace(const QString& ns, std::unique_ptr<CCustProps> props);
    int32_t GetNamespaceCount() const { return static_cast<int32_t>(m_namespaces.size()); }

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }

    // The current name of a namespace stored under an older one.
    static QString CurrentNamespaceName(const QString& stored);

private:
    std::map<QString, std::unique_ptr<CCustProps>> m_namespaces;
    QString m_name;
    int32_t m_kind = -1;
};
