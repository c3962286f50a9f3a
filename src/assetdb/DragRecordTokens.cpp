#include "assetdb/DragRecordTokens.h"

namespace orvia::assetdb {

namespace {

constexpr uint32_t kDragTokenNone = 0;
constexpr uint32_t kDragTokenNull = 0xFFFFFFFFu;

} // namespace

uint32_t CDragRecordTokens::Issue(const void* object, int32_t kind)
{
    if (!object)
        return kDragTokenNone;
    // Skips the two null values and any token still live after a wrap.
    while (m_next == kDragTokenNone || m_next == kDragTokenNull || m_live.count(m_next) != 0)
        ++m_next;
    const uint32_t token = m_next++;
    m_live[token] = LiveEntry{object, kind};
    return token;
}

void CDragRecordTokens::Revoke(uint32_t token)
{
    m_live.erase(token);
}

const void* CDragRecordTokens::Resolve(uint32_t token, int32_t kind) const
{
    const auto found = m_live.find(token);
    if (found == m_live.end() || found->second.kind != kind)
        return nullptr;
    return found->second.object;
}

} // namespace orvia::assetdb
