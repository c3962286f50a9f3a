#pragma once

// FakePropertyManager: a property manager that keeps every value it is
// given (one namespace and index for all containers, which is enough for the
// scene's settings on its global light). Text() reads a value back as text,
// "<none>" when it is not there. With `byContainer` set, each container
// keeps values of its own per namespace (in `keyed`), as the plug-in host's
// manager does.

#include "platform/dispatch/Variant.h"
#include "scene/ports/PlayItemProperties.h"

#include <QString>

#include <map>
#include <set>
#include <tuple>

namespace orvia::test {

class FakePropertyManager : public IPropertyManager
{
public:
    void RemoveContainer(const QString& key, uint32_t) override { containers.erase(key); }
    bool HasContainer(const QString& key) const override { return containers.count(key) != 0; }
    QString CreateContainer() override
    {
        const QString key = QStringLiteral("{C%1}").arg(++made);
        containers.insert(key);
        return key;
    }
    bool GetPropertyValue(const QString& key, int32_t, const QString& ns, const QString& name,
                          Variant* value) const override
    {
        if (byContainer) {
            const auto found = keyed.find({key, ns, name});
            if (found == keyed.end()) {
                return false;
            }
            *value = found->second;
            return true;
        }
        const auto it = values.find(name);
        if (it == values.end()) {
            return false;
        }
        *value = it->second;
        return true;
    }
    bool SetPropertyValue(const QString& key, int32_t, const QString& ns, const QString& name,
                          const Variant& value) override
    {
        if (!HasContainer(key)) {
            return false;
        }
        if (byContainer) {
            keyed[{key, ns, name}] = value;
            return true;
        }
        values[name] = value;
        return true;
    }
    bool RemoveProperty(const QString&, int32_t, const QString&, const QString& name) override
    {
        return values.erase(name) != 0;
    }
    QString Text(const char* name) const
    {
        const auto it = values.find(QString::fromLatin1(name));
        QString text;
        if (it == values.end() || it->second.ChangeTypeToString(&text) < 0) {
            return QStringLiteral("<none>");
        }
        return text;
    }
    std::set<QString> containers;
    std::map<QString, Variant> values;
    bool byContainer = false;
    std::map<std::tuple<QString, QString, QString>, Variant> keyed; // (key, namespace, name)
    int made = 0;
};

} // namespace orvia::test
