#include "events/chain/PlaybackEventCodec.h"

#include "events/chain/PlaybackEventChain.h"
#include "platform/archive/Archive.h"

namespace {

constexpr double kEmptyChain = 0.0;

} // namespace

void CPlaybackEventCodec::Store(CArchive& ar, const orvia::IEventChain& chain) const
{
    if (const auto* events = dynamic_cast<const CPlaybackEventChain*>(&chain)) {
        events->Store(ar);
        return;
    }
    ar << kEmptyChain;
}

std::unique_ptr<orvia::IEventChain> CPlaybackEventCodec::Load(CArchive& ar, CTransformation& owner) const
{
    return CPlaybackEventChain::Load(ar, owner);
}

std::unique_ptr<orvia::IEventChain> CPlaybackEventCodec::Copy(const orvia::IEventChain& chain,
                                                              CTransformation& owner) const
{
    const auto* events = dynamic_cast<const CPlaybackEventChain*>(&chain);
    return events ? events->Copy(owner) : nullptr;
}
