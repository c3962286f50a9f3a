#pragma once

// CPBENetworkActivation (kind 11, "Activation (Network)"): asks a peer
// machine to activate a transition of a message on one of its outputs,
// through the network transitions. The address reads
// \\host\target\message\transition.
//
// Record: the common part; int32 target index; text host; text message;
// text transition.

#include "events/chain/PlaybackEvent.h"

#include <array>

class CPBENetworkActivation : public CPlaybackEvent
{
public:
    explicit CPBENetworkActivation(CTransformation* transformation);

    QString host;
    QString message;
    QString transition;
    int32_t targetIndex = 0;

    // "\\PC2\FB1\News\Out".
    void GetAddress(QString& text) const;
    // "FBALL" selects target 0.
    void SetTargetByName(const QString& name);
    // "FBALL", "FB1", "FB2"; empty for an index outside them.
    QString GetTargetName() const;

    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override;
    bool Fire() override;
};
