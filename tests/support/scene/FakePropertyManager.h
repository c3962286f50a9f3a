#pragma once

// FakePropertyManager: a property manager that keeps every value by name
// across all its containers (one namespace is enough for scene settings),
// for tests that read and write the settings a scene keeps on its global
// light.

#include "platform/dispatch/Variant.h"
#include "scene/ports/PropertyManager.h"

#include <QString>

#include <map>
#include <set>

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
    bool GetPropertyValue(const QString&, int32_t, const QString&, const QString& name, Variant* value) const override
    {
        const auto it = values.find(name);
        if (it == values.end()) {
            return false;
        }
        *value = it->second;
        return true;
    }
    bool SetPropertyValue(const QString& key, int32_t, const QString&, const QString& name,
                          const Variant& value) override
    {
        if (!HasContainer(key)) {
            return false;
        }
        values[name] = value;
        return true;
    }
    bool RemoveProperty(const QString&, int32_t, const QString&, const QString& name) override
    {
        return values.erase(name) != 0;
    }

    std::set<QString> containers;
    std::map<QString, Variant> values;
    int made = 0;
};

} // namespace orvia::test
