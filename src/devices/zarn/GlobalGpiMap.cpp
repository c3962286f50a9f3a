#include "devices/zarn/GlobalGpiMap.h"

#include "platform/registry/RegistryStore.h"

#include <optional>
#include <utility>

namespace orvia::devices {

namespace {

QString GlobalGpiKeyOf(const QString& configKey)
{
    return configKey.isEmpty() ? CGlobalGpiMap::kSubkey : configKey + QLatin1Char('\\') + CGlobalGpiMap::kSubkey;
}

QString StoredGpiFile(const CRegistryStore& store, const QString& key, const QString& name)
{
    const std::optional<CRegistryStore::Value> value = store.GetValue(key, name);
    if (!value || (value->type != CRegistryStore::ValueType::String &&
                   value->type != CRegistryStore::ValueType::ExpandString)) {
        return {};
    }
    QString file = value->text;
    // A string written with its terminating zero reads back without it.
    if (const qsizetype zero = file.indexOf(QChar(u'\0')); zero >= 0) {
        file.truncate(zero);
    }
    file.truncate(CGlobalGpiMap::kMaxStoredFileChars);
    // A character cut in half is no character.
    if (!file.isEmpty() && file.back().isHighSurrogate()) {
        file.chop(1);
    }
    return file;
}

std::optional<uint32_t> StoredGpiFlag(const CRegistryStore& store, const QString& key, const QString& name)
{
    const std::optional<CRegistryStore::Value> value = store.GetValue(key, name);
    if (!value || value->type != CRegistryStore::ValueType::Dword) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value->number);
}

} // namespace

const QString CGlobalGpiMap::kSubkey = QStringLiteral("GlobalGPIs");
const QString CGlobalGpiMap::kEnableAllValue = QStringLiteral("EnableAll");

CGlobalGpiMap::CGlobalGpiMap(InputTest isConnectedInput) : m_isConnectedInput(std::move(isConnectedInput)) {}

bool CGlobalGpiMap::IsConnectedInput(int32_t gpi) const
{
    return gpi >= kFirstGpi && gpi <= kLastGpi && m_isConnectedInput && m_isConnectedInput(gpi);
}

bool CGlobalGpiMap::Get(int32_t gpi, int32_t& enabled, QString& file) const
{
    enabled = 0;
    file.clear();
    if (!IsConnectedInput(gpi)) {
        return false;
    }
    std::lock_guard lock(m_assignmentLock);
    const auto found = m_assignments.find(gpi);
    if (found == m_assignments.end()) {
        return false;
    }
    enabled = found->second.enabled;
    file = found->second.file;
    return true;
}

int32_t CGlobalGpiMap::IsEnabled(int32_t gpi) const
{
    int32_t enabled = 0;
    QString file;
    if (!AreOn() || !Get(gpi, enabled, file)) {
        return 0;
    }
    return enabled;
}

void CGlobalGpiMap::Set(int32_t gpi, int32_t enabled, const QString& file)
{
    if (!IsConnectedInput(gpi)) {
        return;
    }
    std::lock_guard lock(m_assignmentLock);
    if (enabled == 0 && file.isEmpty()) {
        m_assignments.erase(gpi);
        return;
    }
    m_assignments[gpi] = GlobalGpiAssignment{gpi, enabled, file};
}

std::vector<GlobalGpiAssignment> CGlobalGpiMap::Assignments() const
{
    std::lock_guard lock(m_assignmentLock);
    std::vector<GlobalGpiAssignment> assignments;
    assignments.reserve(m_assignments.size());
    for (const auto& entry : m_assignments) {
        assignments.push_back(entry.second);
    }
    return assignments;
}

void CGlobalGpiMap::Clear()
{
    std::lock_guard lock(m_assignmentLock);
    m_assignments.clear();
}

bool CGlobalGpiMap::AreOn() const
{
    std::lock_guard lock(m_assignmentLock);
    return m_on;
}

void CGlobalGpiMap::SetOn(bool on)
{
    std::lock_guard lock(m_assignmentLock);
    m_on = on;
}

bool CGlobalGpiMap::Load(const CRegistryStore& store, const QString& configKey)
{
    const QString key = GlobalGpiKeyOf(configKey);
    if (!store.KeyExists(key)) {
        return false;
    }
    if (const std::optional<uint32_t> all = StoredGpiFlag(store, key, kEnableAllValue)) {
        SetOn(*all != 0);
    }
    for (int32_t gpi = kFirstGpi; gpi <= kLastGpi; ++gpi) {
        if (!IsConnectedInput(gpi)) {
            continue;
        }
        const QString file = StoredGpiFile(store, key, FileValueName(gpi));
        const int32_t enabled = static_cast<int32_t>(StoredGpiFlag(store, key, EnableValueName(gpi)).value_or(0));
        if (enabled == 0 && file.isEmpty()) {
            continue;
        }
        Set(gpi, enabled, file);
    }
    return true;
}

bool CGlobalGpiMap::Save(CRegistryStore& store, const QString& configKey) const
{
    const QString key = GlobalGpiKeyOf(configKey);
    store.DeleteKey(key);
    const std::vector<GlobalGpiAssignment> assignments = Assignments();
    if (assignments.empty()) {
        return false;
    }
    store.CreateKey(key);
    store.SetDword(key, kEnableAllValue, AreOn() ? 1u : 0u);
    for (const GlobalGpiAssignment& assignment : assignments) {
        if (assignment.enabled == 0 && assignment.file.isEmpty()) {
            continue;
        }
        store.SetString(key, FileValueName(assignment.gpi), assignment.file);
        store.SetDword(key, EnableValueName(assignment.gpi), static_cast<uint32_t>(assignment.enabled));
    }
    return true;
}

QString CGlobalGpiMap::FileValueName(int32_t gpi)
{
    return QString::asprintf("%02d File", gpi);
}

QString CGlobalGpiMap::EnableValueName(int32_t gpi)
{
    return QString::asprintf("%02d Enable", gpi);
}

} // namespace orvia::devices
