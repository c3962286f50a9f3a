#pragma once

// CPBEMacro (kind 4, "Macro"): hands its macro text to the main frame,
// which runs it as a macro statement. Every "{THIS_SCENE_INDEX}" in the
// text becomes the scene's serial number. On live playout the text is
// posted; during an export it is sent and waited for, with the message
// layer's time-out (logged when it runs out), so that the exported frames
// follow the macro's effects; other off-line renders run nothing.
//
// Record: int32 version 2; first text; second text; macro text; the common
// part (version 1 has none). A later version is refused with badSchema.

#include "events/chain/PlaybackEvent.h"

class CPBEMacro : public CPlaybackEvent
{
public:
    static constexpr int32_t kVersion = 2;
    static constexpr const char* kSceneIndexPlaceholder = "{THIS_SCENE_INDEX}";

    explicit CPBEMacro(CTransformation* transformation);

    // Stored and copied; only the macro text takes part in firing.
    QString firstText;
    QString secondText;
    QString macroText;

    // The text that firing hands on: placeholders replaced when the scene
    // has its play items.
    QString ExpandedText() const;

    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override;
    bool Fire() override;
};
