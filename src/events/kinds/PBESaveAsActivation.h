#pragma once

// CPBESaveAsActivation (kind 8, "Activation (Save As)"): activates named
// transitions of its scene only while the message is rendered off line (an
// animation or movie being saved). With a hold the export first pauses on
// the key frame for the hold's frames (a timed pause), and the event is
// marked held; the next firing activates.
//
// Record: the common part; int32 version 2; int32 count; count texts;
// float hold. Version 1 held one text (the whole list) and no hold.

#include "events/chain/PlaybackEvent.h"

#include <QStringList>

class CPBESaveAsActivation : public CPlaybackEvent
{
public:
    static constexpr int32_t kVersion = 2;

    explicit CPBESaveAsActivation(CTransformation* transformation);

    bool AddTransition(const QString& name);
    bool RemoveTransition(const QString& name);
    const QStringList& GetTransitions() const { return m_names; }
    float GetHold() const { return m_hold; }
    void SetHold(float frames) { m_hold = frames; }
    bool IsHoldDone() const { return m_holdDone; }
    // Forgets that the hold ran, so that the next export holds again.
    void ResetHold() { m_holdDone = false; }
    // The hold: a timed pause of the event's transformation.
    void StartHold();

    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override;
    bool Fire() override;

private:
    QStringList m_names;
    float m_hold = 0.0F;
    bool m_holdDone = false;
};
