#pragma once

// CPBEActivation (kind 1, "Activation"): activates named transitions of its
// own scene when playout reaches its key frame; during an export too, never
// during another off-line render (a thumbnail).
//
// Record: the common part; int32 count; count texts (the names in order).

#include "events/chain/PlaybackEvent.h"

#include <QStringList>

class CPBEActivation : public CPlaybackEvent
{
public:
    explicit CPBEActivation(CTransformation* transformation);

    // False for an empty name or one already listed; else appended.
    bool AddTransition(const QString& name);
    // False for an empty or unlisted name.
    bool RemoveTransition(const QString& name);
    const QStringList& GetTransitions() const { return m_names; }

    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override;
    bool Fire() override;
    // "Activation (In, Loop)"; the type name alone without names.
    void GetDescription(QString& text) const override;

private:
    QStringList m_names;
};
