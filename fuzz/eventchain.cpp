// Fuzz target: chains of playback events as a PlaybackEvent key holds them
// in the transformation record (CPlaybackEventChain::Load through the
// installed codec), every kind.
//
// Input: the bytes that follow a key's first marker double: a kind, the
// event's record, the next marker, and so on.
//
// Checked besides crashes:
// - a refused chain throws CArchiveException;
// - an accepted chain stores, and the stored bytes read back into a chain
//   that stores the same bytes;
// - the read chain is walked, copied and described.

#include "FuzzSupport.h"

#include "events/chain/PlaybackEvent.h"
#include "events/chain/PlaybackEventChain.h"
#include "events/chain/PlaybackEventCodec.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"

#include <cstdint>
#include <memory>
#include <vector>

using orvia::fuzz::Fail;

namespace {

constexpr double kFirstMarker = 1.0;

std::vector<uint8_t> Stored(const CPlaybackEventChain& chain)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        chain.Store(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    // Without the first marker, as the reader is handed it.
    return {data.begin() + sizeof(kFirstMarker), data.end()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    static CPlaybackEventCodec codec;
    orvia::InstallService<orvia::IEventChainCodec>(&codec);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTransformation owner(QStringLiteral("Default"), nullptr);
    std::unique_ptr<CPlaybackEventChain> chain;
    {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        try {
            chain = CPlaybackEventChain::Load(ar, owner);
        } catch (const CArchiveException& e) {
            orvia::fuzz::Note("chain refused: %s", e.what());
            ar.Abort();
            return 0;
        }
        ar.Abort();
    }
    orvia::fuzz::Note("chain of %d events", chain->Count());
    for (const CPlaybackEvent* event = chain->GetHead(); event; event = event->GetNext()) {
        QString text;
        event->GetDescription(text);
    }
    const std::vector<uint8_t> stored = Stored(*chain);
    CMemFile file{std::span<const uint8_t>(stored)};
    CArchive ar(&file, CArchive::load);
    try {
        const std::unique_ptr<CPlaybackEventChain> again = CPlaybackEventChain::Load(ar, owner);
        if (Stored(*again) != stored) {
            Fail("a stored chain reads back into one that stores differently");
        }
    } catch (const CArchiveException& e) {
        Fail("a stored chain does not read back: %s", e.what());
    }
    ar.Abort();
    const std::unique_ptr<CPlaybackEventChain> copy = chain->Copy(owner);
    if (copy->Count() != chain->Count()) {
        Fail("a copy of a chain has %d events, not %d", copy->Count(), chain->Count());
    }
    return 0;
}
