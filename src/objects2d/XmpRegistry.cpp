#include "objects2d/XmpRegistry.h"

namespace orvia {

std::unique_ptr<XmpRegistry> XmpRegistry::MakeProcessDefault()
{
    return std::unique_ptr<XmpRegistry>(new XmpRegistry());
}

int32_t XmpRegistry::Register(const void* scene, const QString& description, const QString& name,
                              const XmpPacket::Properties& properties)
{
    QString rules;
    for (const auto& [key, value] : properties)
        rules += key + QLatin1Char('=') + value + QLatin1Char('\n');
    std::lock_guard<std::mutex> guard(m_entriesLock);
    auto [it, added] = m_sceneNumbers.emplace(scene, m_nextNumber);
    if (added)
        ++m_nextNumber;
    m_entries[{it->second, description}] = Entry{name, rules};
    return it->second;
}

QString XmpRegistry::RulesText(int32_t sceneNumber, const QString& description) const
{
    std::lock_guard<std::mutex> guard(m_entriesLock);
    const auto it = m_entries.find({sceneNumber, description});
    return it == m_entries.end() ? QString() : it->second.rules;
}

QString XmpRegistry::NodeName(int32_t sceneNumber, const QString& description) const
{
    std::lock_guard<std::mutex> guard(m_entriesLock);
    const auto it = m_entries.find({sceneNumber, description});
    return it == m_entries.end() ? QString() : it->second.name;
}

void XmpRegistry::Forget(const void* scene)
{
    std::lock_guard<std::mutex> guard(m_entriesLock);
    const auto number = m_sceneNumbers.find(scene);
    if (number == m_sceneNumbers.end())
        return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first.first == number->second)
            it = m_entries.erase(it);
        else
            ++it;
    }
    m_sceneNumbers.erase(number);
}

} // namespace orvia
