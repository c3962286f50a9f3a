#include "events/chain/PlaybackEventChain.h"

#include "events/chain/PlaybackEvent.h"
#include "events/chain/PlaybackEventFactory.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"

namespace {

constexpr double kAnotherEvent = 1.0;
constexpr double kChainEnd = 0.0;

} // namespace

CPlaybackEventChain::CPlaybackEventChain(std::unique_ptr<CPlaybackEvent> head) : m_head(std::move(head)) {}

CPlaybackEventChain::~CPlaybackEventChain() = default;

bool CPlaybackEventChain::Append(std::unique_ptr<CPlaybackEvent> event)
{
    if (!event) {
        return false;
    }
    if (!m_head) {
        m_head = std::move(event);
        return true;
    }
    return m_head->Append(std::move(event));
}

bool CPlaybackEventChain::Remove(int32_t trigger, int32_t kind)
{
    if (!m_head) {
        return false;
    }
    CPlaybackEvent* found = m_head->Find(trigger, kind);
    if (!found) {
        return false;
    }
    if (found == m_head.get()) {
        std::unique_ptr<CPlaybackEvent> removed = std::move(m_head);
        m_head = removed->TakeNext();
        return true;
    }
    CPlaybackEvent* before = m_head.get();
    while (before->GetNext() != found) {
        before = before->GetNext();
    }
    std::unique_ptr<CPlaybackEvent> removed = before->TakeNext();
    before->SetNext(removed->TakeNext());
    return true;
}

int32_t CPlaybackEventChain::Count() const
{
    int32_t count = 0;
    for (const CPlaybackEvent* event = m_head.get(); event; event = event->GetNext()) {
        ++count;
    }
    return count;
}

void CPlaybackEventChain::Store(CArchive& ar) const
{
    for (CPlaybackEvent* event = m_head.get(); event; event = event->GetNext()) {
        ar << kAnotherEvent << event->GetKind();
        event->Serialize(ar);
    }
    ar << kChainEnd;
}

std::unique_ptr<CPlaybackEventChain> CPlaybackEventChain::Load(CArchive& ar, CTransformation& owner)
{
    auto chain = std::make_unique<CPlaybackEventChain>(nullptr);
    CPlaybackEvent* last = nullptr;
    for (double marker = kAnotherEvent; marker != kChainEnd; marker = orvia::archive::ReadDouble(ar)) {
        const int32_t kind = orvia::archive::ReadLong(ar);
        std::unique_ptr<CPlaybackEvent> event = CreatePlaybackEvent(kind, &owner);
        if (!event) {
            throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                    QStringLiteral("a playback event of kind %1, which this program does not know")
                                        .arg(kind));
        }
        event->Serialize(ar);
        CPlaybackEvent* added = event.get();
        if (last) {
            last->SetNext(std::move(event));
        } else {
            chain->m_head = std::move(event);
        }
        last = added;
    }
    return chain;
}

std::unique_ptr<CPlaybackEventChain> CPlaybackEventChain::Copy(CTransformation& owner) const
{
    auto copy = std::make_unique<CPlaybackEventChain>(nullptr);
    for (const CPlaybackEvent* event = m_head.get(); event; event = event->GetNext()) {
        std::unique_ptr<CPlaybackEvent> added = CreatePlaybackEvent(event->GetKind(), &owner);
        if (!added) {
            continue;
        }
        added->CopyFrom(*event);
        copy->Append(std::move(added));
    }
    return copy;
}
