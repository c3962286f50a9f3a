#pragma once

// CPBETimerNotify (kind 9, "Timer"): every clock/timer of its scene's
// active transform runs its action (2 by default: toggle start).
//
// Record: int32 version 2; int32 action; text (stored, not used in
// firing); the common part (version 1 has none). A later version is
// refused with badSchema.

#include "events/chain/PlaybackEvent.h"

class CPBETimerNotify : public CPlaybackEvent
{
public:
    static constexpr int32_t kVersion = 2;
    static constexpr int32_t kToggleStart = 2;

    explicit CPBETimerNotify(CTransformation* transformation);

    int32_t action = kToggleStart;
    QString text;

    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override;
    bool Fire() override;
};
