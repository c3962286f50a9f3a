#pragma once

// CPBEGlobalActivation (kind 3, "Activation (External)"): activates, in the
// messages that the output scene managers play, the transitions whose
// names match a pattern, in the messages whose description matches
// another; on the event's own output or on every running output.
//
// Match kinds: 0 exact, 1 begins with, 2 ends with, 3 contains.
// Record: the common part; int32 version 2; text description pattern;
// text transition pattern; int32 with the transition match in the high 16
// bits and the description match in the low 16 (version 1: all of it the
// description match; version 0: none); int32 all-outputs flag (non-zero
// true). A later version is refused with badSchema.

#include "events/chain/PlaybackEvent.h"

class CPBEGlobalActivation : public CPlaybackEvent
{
public:
    static constexpr int32_t kVersion = 2;

    explicit CPBEGlobalActivation(CTransformation* transformation);

    QString description;
    QString transition;
    int16_t descriptionMatch = 0;
    int16_t transitionMatch = 0;
    bool allOutputs = false;

    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override;
    bool Fire() override;
};
