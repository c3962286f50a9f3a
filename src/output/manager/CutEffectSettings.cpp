#include "output/manager/CutEffectSettings.h"

#include <array>

namespace orvia {

namespace {

struct DwordSetting
{
    const char* word;
    uint32_t highest;
};

constexpr std::array<DwordSetting, 8> kDwordSettings = {{
    {"FRAMES", 1000},
    {"PRIMARY", 1},
    {"INTERP", 6},
    {"EASELENGTH", 1000},
    {"FADE", 1},
    {"DIRECTION", 9},
    {"ORIENTATION", 1},
    {"SIZE", 100},
}};

constexpr std::array<const char*, 7> kKindNames = {"None", "Dissolve", "Static", "Push", "Wipe", "Hinge",
                                                   "Page Turn"};

bool HasDirectionSuffix(const QString& name, QString* word)
{
    for (const QString& suffix : {QStringLiteral(" IN"), QStringLiteral(" OUT")}) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            *word = name.left(name.size() - suffix.size());
            return true;
        }
    }
    return false;
}

} // namespace

bool IsCutEffectSetting(const QString& name, const CRegistryStore::Value& value, QString* reason)
{
    QString word;
    if (!HasDirectionSuffix(name, &word)) {
        *reason = QStringLiteral("\"%1\" is no cut effect setting").arg(name);
        return false;
    }
    if (word.compare(QStringLiteral("EFFECT"), Qt::CaseInsensitive) == 0) {
        if (value.type != CRegistryStore::ValueType::String) {
            *reason = QStringLiteral("\"%1\" is not text").arg(name);
            return false;
        }
        for (const char* kind : kKindNames)
            if (value.text == QLatin1String(kind))
                return true;
        *reason = QStringLiteral("\"%1\" names no cut effect (\"%2\")").arg(name, value.text);
        return false;
    }
    for (const DwordSetting& setting : kDwordSettings) {
        if (word.compare(QLatin1String(setting.word), Qt::CaseInsensitive) != 0)
            continue;
        if (value.type != CRegistryStore::ValueType::Dword) {
            *reason = QStringLiteral("\"%1\" is not a DWORD").arg(name);
            return false;
        }
        if (value.number > setting.highest) {
            *reason = QStringLiteral("\"%1\" is out of range (%2)").arg(name).arg(value.number);
            return false;
        }
        return true;
    }
    *reason = QStringLiteral("\"%1\" is no cut effect setting").arg(name);
    return false;
}

} // namespace orvia
