#include "views/PickHitBuffer.h"

#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"

#include <algorithm>

namespace orvia::views {

CPickHitBuffer::CPickHitBuffer() : m_words(kInitialWords, 0u) {}

int32_t CPickHitBuffer::Select(const std::function<void()>& draw)
{
    m_hitCount = 0;
    m_passes = 0;
    for (;;) {
        ++m_passes;
        glSelectBuffer(static_cast<GLsizei>(m_words.size()), m_words.data());
        glRenderMode(GL_SELECT);
        draw();
        const GLint hits = glRenderMode(GL_RENDER);
        if (hits >= 0) {
            m_hitCount = hits;
            return m_hitCount;
        }
        // The records overflowed the buffer: GL kept none of them.
        if (m_words.size() >= kMaxWords) {
            CLogger::Instance().Log(7, "Main", "Selection hit buffer of %u words still overflows; the pick found nothing",
                                    static_cast<unsigned>(m_words.size()));
            return 0;
        }
        m_words.assign(std::min<size_t>(m_words.size() * 2, kMaxWords), 0u);
    }
}

std::vector<CPickHitBuffer::HitRecord> CPickHitBuffer::Records() const
{
    std::vector<HitRecord> records;
    records.reserve(static_cast<size_t>(std::max(m_hitCount, 0)));
    size_t at = 0;
    const size_t size = m_words.size();
    for (int32_t hit = 0; hit < m_hitCount; ++hit) {
        if (size - at < 3)
            break;
        const uint32_t count = m_words[at];
        if (count > size - at - 3)
            break;
        HitRecord record;
        record.minDepth = m_words[at + 1];
        record.maxDepth = m_words[at + 2];
        record.names = std::span<const uint32_t>(m_words.data() + at + 3, count);
        records.push_back(record);
        at += 3 + count;
    }
    return records;
}

} // namespace orvia::views
