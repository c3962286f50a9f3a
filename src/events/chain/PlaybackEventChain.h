#pragma once

// CPlaybackEventChain: one chain of playback events as its transformation's
// chain table keeps it (the PlaybackEvent key holds the chain's handle). It
// owns the chain's first event, which owns the rest.
//
// Stored form (in the place of the key's value, see
// docs/formats/playback-events.md): for each event the double 1.0, the
// int32 kind and the event's record; then the double 0.0.

#include "scene/ports/EventChainCodec.h"

#include <cstdint>
#include <memory>

class CArchive;
class CPlaybackEvent;
class CTransformation;

class CPlaybackEventChain final : public orvia::IEventChain
{
public:
    explicit CPlaybackEventChain(std::unique_ptr<CPlaybackEvent> head);
    ~CPlaybackEventChain() override;

    CPlaybackEvent* GetHead() const { return m_head.get(); }
    // Links the event after the last one (or as the first); false for null.
    bool Append(std::unique_ptr<CPlaybackEvent> event);
    // Removes and destroys the first event of the trigger and kind; the
    // successor of a removed first event becomes the chain's first. False
    // when there is none.
    bool Remove(int32_t trigger, int32_t kind);
    int32_t Count() const;
    bool IsEmpty() const { return !m_head; }

    void Store(CArchive& ar) const;
    // Reads the events after the first marker double (already read, not
    // zero). Throws CArchiveException for a kind without a class or a
    // damaged record, keeping nothing.
    static std::unique_ptr<CPlaybackEventChain> Load(CArchive& ar, CTransformation& owner);
    // A copy whose events belong to `owner`: each event a new one of its
    // kind, copied by CPlaybackEvent::CopyFrom.
    std::unique_ptr<CPlaybackEventChain> Copy(CTransformation& owner) const;

private:
    std::unique_ptr<CPlaybackEvent> m_head;
};
