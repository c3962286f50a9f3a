#include "mainframe/LoopingClipRecord.h"

#include "scene/primitive/ClipData.h"

#include <QString>

namespace orvia {

namespace {

bool LoopingClipNamesMatch(const std::string& a, const std::string& b)
{
    return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()), Qt::CaseInsensitive) == 0;
}

} // namespace

CLoopingClipRecord::CLoopingClipRecord() = default;

bool CLoopingClipRecord::IsSame(const CClipData* clip, int32_t channel, bool update)
{
    const std::lock_guard<std::mutex> guard(m_entriesLock);
    if (!clip) {
        m_entries[0] = Entry{};
        return false;
    }
    if (channel < 0 || channel >= kChannels)
        return false;
    Entry& entry = m_entries[static_cast<std::size_t>(channel)];
    const bool loop = clip->GetLoop();
    const bool same = loop && entry.loop == loop && LoopingClipNamesMatch(entry.name, clip->GetClipName()) &&
                      entry.port == clip->GetPort();
    if (update) {
        entry.loop = loop;
        entry.name = clip->GetClipName();
        entry.port = clip->GetPort();
    }
    return same;
}

} // namespace orvia
