#pragma once

// CPBEConditionalEvaluation (kind 7, "Conditional Evaluation"): while its
// scene plays out, the scene's conditional-transition rules run for the
// event trigger. Off line it answers false. Record: the common part only.

#include "events/chain/PlaybackEvent.h"

class CPBEConditionalEvaluation : public CPlaybackEvent
{
public:
    explicit CPBEConditionalEvaluation(CTransformation* transformation);
    QString GetTypeName() const override;
    bool Fire() override;
};
