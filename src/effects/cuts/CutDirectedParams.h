#pragma once

// CCutDirectedParams: the parameters of the cut kinds that move the picture
// in a direction and may fade it (Push, Wipe, Hinge, Page Turn): the
// direction index into the kind's table of words, the fade flag, the
// description text (the direction's word) and its parsing (the whole text
// against each word, ignoring case, in ascending order).

#include "effects/cuts/CutEffectParams.h"

#include <QStringList>

namespace orvia {

class CCutDirectedParams : public CCutEffectParams
{
public:
    CCutDirectedParams(QString kind, const QStringList& words, int32_t direction);

    bool HasDirection() const override { return true; }
    void SetFade(bool fade) override { m_bFade = fade; }
    bool GetFade() const override { return m_bFade; }
    QString GetDescription() const override { return Describe(m_nDirection); }
    bool ParseDescription(const QString& text) override;
    void CopyFrom(const CCutEffectParams& source) override;

    // The word of a direction index; empty outside the table.
    virtual QString Describe(int32_t direction) const;
    int32_t GetDirectionCount() const { return static_cast<int32_t>(m_words.size()); }

    int32_t m_nDirection;
    bool m_bFade = false;

protected:
    // "FADE %s" (absent: false) and "DIRECTION %s" (as read; absent keeps it).
    void LoadFadeAndDirection(const RegKey& key, const QString& suffix);

private:
    QStringList m_words;
};

} // namespace orvia
