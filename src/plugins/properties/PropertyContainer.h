#pragma once

// CPropertyContainer: the custom properties of one object: the map from
// namespace name to its CCustProps, owned.
//
// Record: the count (archive count), then per namespace its name (archive
// string) and the namespace in the archive's object form. A record that
// cannot be read is refused and the container keeps what it held.

#include "platform/archive/Object.h"
#include "plugins/properties/CustProps.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class CPropertyContainer : public CObject
{
public:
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
    QStringList GetNamespaceNames() const;
    bool IsEmpty() const { return m_namespaces.empty(); }

private:
    std::map<QString, std::unique_ptr<CCustProps>> m_namespaces;
};
