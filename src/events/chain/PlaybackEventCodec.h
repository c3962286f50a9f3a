#pragma once

// CPlaybackEventCodec: the chains of playback events as the transformation
// record stores, reads and copies them (orvia::IEventChainCodec). The
// application installs one at start-up.

#include "scene/ports/EventChainCodec.h"

class CPlaybackEventCodec final : public orvia::IEventChainCodec
{
public:
    void Store(CArchive& ar, const orvia::IEventChain& chain) const override;
    std::unique_ptr<orvia::IEventChain> Load(CArchive& ar, CTransformation& owner) const override;
    std::unique_ptr<orvia::IEventChain> Copy(const orvia::IEventChain& chain, CTransformation& owner) const override;
};
