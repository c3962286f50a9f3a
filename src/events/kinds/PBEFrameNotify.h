#pragma once

// CPBEFrameNotify (kind 6, "Frame Notify"): announces that playout reached
// its frame: event 27 with its notification id to the timeline, every
// plug-in and every automation client (always, exports too), then, on live
// playout only, a frame notification on the remote-control port. A new
// event takes the next id of a process-wide counter that starts at 1.
//
// Record: the common part only; parameter word 8 is 1 and word 9 the id
// when stored; a loaded non-zero word 9 becomes the id.

#include "events/chain/PlaybackEvent.h"

class CPBEFrameNotify : public CPlaybackEvent
{
public:
    static constexpr int32_t kFrameNotifyEvent = 27;

    explicit CPBEFrameNotify(CTransformation* transformation);

    int32_t GetNotifyId() const { return m_id; }
    bool SetNotifyId(int32_t id);

    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override;
    bool Fire() override;

private:
    int32_t m_id = 0;
};
