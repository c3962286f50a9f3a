#include "output/UserResolutions.h"

#include "gl/CustomCS.h"
#include "platform/registry/RegistryStore.h"

namespace orvia {

const QString CUserResolutions::kKey = QStringLiteral("User Resolution");

CUserResolutions::CUserResolutions() : m_store(orvia::ServiceOrDefault<CRegistryStore>()) {}

CUserResolutions::CUserResolutions(CRegistryStore& store) : m_store(store) {}

CUserResolutions::~CUserResolutions() = default;

bool CUserResolutions::Load()
{
    std::lock_guard lock(m_entriesLock);
    bool haveDefault = false;
    if (m_store.KeyExists(kKey)) {
        for (const QString& name : m_store.EnumKeys(kKey)) {
            if (name.size() > 1024) {
                continue;
            }
            auto standard = std::make_unique<CustomCS>(name.toUtf8().constData());
            standard->Load(m_store, kKey + QLatin1Char('\\') + name);
            haveDefault = haveDefault || name == QLatin1String(CustomCS::kDefaultName);
            Add(std::move(standard));
        }
    }
    if (!haveDefault) {
        auto standard = std::make_unique<CustomCS>(CustomCS::kDefaultName);
        standard->SetWidth(640);
        standard->SetHeight(480);
        standard->SetPixelAspect(1.0);
        standard->SetFrameRate(29.97f);
        Add(std::move(standard));
    }
    return true;
}

bool CUserResolutions::Save()
{
    std::lock_guard lock(m_entriesLock);
    // The new set is written beside the old one and swapped in only when
    // every entry was written.
    const QString scratch = kKey + QStringLiteral(" (new)");
    m_store.DeleteKey(scratch);
    if (!m_store.CreateKey(scratch)) {
        return false;
    }
    for (const auto& [id, standard] : m_entries) {
        (void)id;
        if (!standard->Save(m_store, scratch + QLatin1Char('\\') + QString::fromUtf8(standard->GetName()))) {
            m_store.DeleteKey(scratch);
            return false;
        }
    }
    m_store.DeleteKey(kKey);
    if (!m_store.CreateKey(kKey)) {
        return false;
    }
    for (const auto& [id, standard] : m_entries) {
        (void)id;
        standard->Save(m_store, kKey + QLatin1Char('\\') + QString::fromUtf8(standard->GetName()));
    }
    m_store.DeleteKey(scratch);
    return true;
}

bool CUserResolutions::Add(std::unique_ptr<CustomCS> standard)
{
    if (!standard) {
        return false;
    }
    std::lock_guard lock(m_entriesLock);
    const int32_t id = m_entries.empty() ? 0 : m_entries.rbegin()->first + 1;
    standard->SetIndex(id);
    m_entries.emplace(id, std::move(standard));
    return true;
}

bool CUserResolutions::Remove(const CustomCS* standard)
{
    if (!standard) {
        return false;
    }
    std::lock_guard lock(m_entriesLock);
    auto entry = m_entries.find(standard->GetIndex());
    if (entry == m_entries.end() || entry->second.get() != standard) {
        return false;
    }
    m_entries.erase(entry);
    return true;
}

CustomCS* CUserResolutions::Find(const QString& name) const
{
    std::lock_guard lock(m_entriesLock);
    const QByteArray wanted = name.toUtf8();
    for (const auto& [id, standard] : m_entries) {
        (void)id;
        if (wanted == standard->GetName()) {
            return standard.get();
        }
    }
    return nullptr;
}

CustomCS* CUserResolutions::Get(int32_t id) const
{
    std::lock_guard lock(m_entriesLock);
    auto entry = m_entries.find(id);
    return entry == m_entries.end() ? nullptr : entry->second.get();
}

int32_t CUserResolutions::Count() const
{
    std::lock_guard lock(m_entriesLock);
    return static_cast<int32_t>(m_entries.size());
}

void CUserResolutions::DeleteAll()
{
    std::lock_guard lock(m_entriesLock);
    m_entries.clear();
}

} // namespace orvia
