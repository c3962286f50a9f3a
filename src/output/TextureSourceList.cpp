#include "output/TextureSourceList.h"

#include <algorithm>

namespace orvia {

bool CTextureSourceList::Add(IStreamingTextureSource* source)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!source || std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end()) {
        return false;
    }
    m_sources.push_back(source);
    return true;
}

bool CTextureSourceList::Remove(IStreamingTextureSource* source)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = std::find(m_sources.begin(), m_sources.end(), source);
    if (it == m_sources.end()) {
        return false;
    }
    m_sources.erase(it);
    return true;
}

std::size_t CTextureSourceList::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sources.size();
}

bool CTextureSourceList::GetTexture(const QString& name, StreamingTexture* texture) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (IStreamingTextureSource* source : m_sources) {
        if (source->GetName() == name) {
            const StreamingTexture current = source->GetCurrentTexture();
            if (texture) {
                *texture = current;
            }
            return true;
        }
    }
    return false;
}

QStringList CTextureSourceList::AvailableNames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QStringList names;
    for (const IStreamingTextureSource* source : m_sources) {
        if (source->IsAvailable())
            names << source->GetName();
    }
    return names;
}

} // namespace orvia
