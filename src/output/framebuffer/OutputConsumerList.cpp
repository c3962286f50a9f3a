#include "output/framebuffer/OutputConsumerList.h"

#include <algorithm>

namespace orvia {

namespace {

// Room for the writers and recorders an output has at once: attaching one
// then allocates nothing a frame reads.
constexpr size_t kAttachedReserve = 8;

} // namespace

COutputConsumerList::COutputConsumerList()
{
    m_attached.reserve(kAttachedReserve);
}

bool COutputConsumerList::SetOwn(IOutputConsumer* consumer)
{
    if (!consumer || m_ownCount >= m_own.size())
        return false;
    m_own[m_ownCount++] = consumer;
    return true;
}

bool COutputConsumerList::Add(IOutputConsumer* consumer)
{
    std::lock_guard lock(m_attachLock);
    if (!consumer || std::find(m_attached.begin(), m_attached.end(), consumer) != m_attached.end())
        return false;
    m_attached.push_back(consumer);
    return true;
}

bool COutputConsumerList::Remove(IOutputConsumer* consumer)
{
    std::lock_guard lock(m_attachLock);
    const auto found = std::find(m_attached.begin(), m_attached.end(), consumer);
    if (found == m_attached.end())
        return false;
    m_attached.erase(found);
    return true;
}

void COutputConsumerList::DetachAll()
{
    std::lock_guard lock(m_attachLock);
    m_attached.clear();
}

void COutputConsumerList::ConsumeOne(IOutputConsumer& consumer, const OutputFrame& frame, int64_t index)
{
    consumer.BeginFrame(frame.frame, index);
    consumer.PaceFrame(frame.frame);
    consumer.DeliverFrame(frame);
}

void COutputConsumerList::Consume(const OutputFrame& frame)
{
    const int64_t index = m_index.fetch_add(1);
    for (size_t i = 0; i < m_ownCount; ++i)
        ConsumeOne(*m_own[i], frame, index);
    std::lock_guard lock(m_attachLock);
    for (IOutputConsumer* consumer : m_attached)
        ConsumeOne(*consumer, frame, index);
}

void COutputConsumerList::Stop()
{
    for (size_t i = 0; i < m_ownCount; ++i)
        m_own[i]->StopConsuming();
    {
        std::lock_guard lock(m_attachLock);
        for (IOutputConsumer* consumer : m_attached)
            consumer->StopConsuming();
    }
    m_index.store(0);
}

} // namespace orvia
