#pragma once

// CPBEUpdateDBLink (kind 2, "Update DB Link"): while its scene plays out,
// the main frame refreshes the scene's database-linked elements. Off line
// it answers false. Record: the common part only.

#include "events/chain/PlaybackEvent.h"

class CPBEUpdateDBLink : public CPlaybackEvent
{
public:
    explicit CPBEUpdateDBLink(CTransformation* transformation);
    QString GetTypeName() const override;
    bool Fire() override;
};
