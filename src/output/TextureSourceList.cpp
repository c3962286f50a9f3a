#include "output/TextureSourceList.h"

#include <algorithm>
#include <chrono>
#include <poll.h>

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
    IStreamingTextureSource* source = nullptr;
    for (IStreamingTextureSource* candidate : m_sources) {
        if (candidate->GetName() == name) {
            source = candidate;
            break;
        }
    }
    for (size_t i = 0; !source && i < m_sources.size(); ++i) {
        if (m_sources[i]->GetDefaultName() == name)
            source = m_sources[i];
    }
    if (!source)
        return false;
    const StreamingTexture current = source->GetCurrentTexture();
    if (texture)
        *texture = current;
    return true;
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

IStreamingTextureSource* CTextureSourceList::FindByName(const QString& name) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (IStreamingTextureSource* source : m_sources) {
        if (source->GetName() == name)
            return source;
    }
    return nullptr;
}

IStreamingTextureSource* CTextureSourceList::FindByDefaultName(const QString& name) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (IStreamingTextureSource* source : m_sources) {
        if (source->GetDefaultName() == name)
            return source;
    }
    return nullptr;
}

QStringList CTextureSourceList::GetValidDefaultNames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QStringList names;
    for (const IStreamingTextureSource* source : m_sources) {
        if (source->IsAvailable())
            names << source->GetDefaultName();
    }
    return names;
}

void CTextureSourceList::BeginUseAll()
{
    std::vector<pollfd> ready;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (IStreamingTextureSource* source : m_sources) {
            uint32_t handle = 0;
            source->BeginUse(&handle);
            if (handle != 0)
                ready.push_back(pollfd{static_cast<int>(handle), POLLIN, 0});
        }
    }
    // Every source that gave a descriptor is awaited, all of them at most
    // kReadyWaitMs together; the play goes on either way.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyWaitMs);
    while (!ready.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0 || ::poll(ready.data(), ready.size(), static_cast<int>(left)) <= 0)
            break;
        std::erase_if(ready, [](const pollfd& p) { return p.revents != 0; });
        for (pollfd& p : ready)
            p.revents = 0;
    }
}

void CTextureSourceList::EndUseAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (IStreamingTextureSource* source : m_sources)
        source->EndUse();
}

void CTextureSourceList::LockAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (IStreamingTextureSource* source : m_sources)
        source->LockFrame();
}

void CTextureSourceList::UnlockAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (IStreamingTextureSource* source : m_sources)
        source->UnlockFrame();
}

void CTextureSourceList::CheckAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (IStreamingTextureSource* source : m_sources)
        source->CheckFrame();
}

} // namespace orvia
