#pragma once

// A scene property manager that keeps values in a map, for tests of
// primitives that store named properties (clocks, flipbooks).

#include "platform/dispatch/Variant.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/RecordPart.h"
#include "platform/archive/Archive.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>
#include <tuple>

namespace orvia::test {

class MapProperties : public IPropertyManager, public IPropertyContainerRecords
{
public:
    // Container record: count, then index, namespace, name and text of each value.
    void StoreContainer(const QString& key, CArchive& ar) override
    {
        std::vector<std::pair<std::tuple<QString, int32_t, QString, QString>, QString>> entries;
        for (const auto& [slot, value] : values) {
            QString text;
            if (std::get<0>(slot) == key && value.ChangeTypeToString(&text) >= 0)
                entries.emplace_back(slot, text);
        }
        ar << static_cast<uint32_t>(entries.size());
        for (const auto& [slot, text] : entries)
            ar << std::get<1>(slot) << std::get<2>(slot) << std::get<3>(slot) << text;
    }
    QString LoadContainer(const QString&, CArchive& ar) override
    {
        const QString key = CreateContainer();
        uint32_t count = 0;
        ar >> count;
        for (uint32_t i = 0; i < count && i < 1000; ++i) {
            int32_t index = 0;
            QString ns, name, text;
            ar >> index >> ns >> name >> text;
            values[{key, index, ns, name}] = Variant::FromString(text);
        }
        return key;
    }
    void SkipContainer(CArchive& ar) override { LoadContainer(QString(), ar); }
    void RemoveContainer(const QString& key, uint32_t) override { containers.erase(key); }
    bool HasContainer(const QString& key) const override { return containers.count(key) != 0; }
    QString CreateContainer() override
    {
        const QString key = QStringLiteral("container %1").arg(++made);
        containers[key] = true;
        return key;
    }
    bool GetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                          Variant* value) const override
    {
        const auto found = values.find({key, index, ns, name});
        if (found == values.end())
            return false;
        *value = found->second;
        return true;
    }
    bool SetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                          const Variant& value) override
    {
        values[{key, index, ns, name}] = value;
        return true;
    }

    int made = 0;
    std::map<QString, bool> containers;
    std::map<std::tuple<QString, int32_t, QString, QString>, Variant> values;
};

} // namespace orvia::test
