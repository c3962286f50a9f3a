#pragma once

// CCutDirectedParams: the parameters of the cut kinds that move the picture
// in a direction and may fade it (Push, Wipe, Hinge, Page Turn): the
// direction index into the kind's table of words, the fade flag, the
// description text (the direction's word) and its parsing (the whole text
// against each word, ignoring case, in ascending order). Its record after
// the base one: version 1, direction, fade (any non-zero word reads as
// set); registry "FADE %s", "DIRECTION %s". A kind with more keeps these
// and adds its own after them.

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
    void LoadSettings(const RegKey& key, const QString& suffix) override;
    void StoreSettings(RegKey& key, const QString& suffix) const override;

    // The word of a direction index; empty outside the table.
    virtual QString Describe(int32_t direction) const;
    int32_t GetDirectionCount() const { return static_cast<int32_t>(m_words.size()); }

    int32_t m_nDirection;
    bool m_bFade = false;

protected:
    static constexpr int32_t kDirectedVersion = 1;
    // "FADE %s" (absent: false) and "DIRECTION %s" (as read; absent keeps it).
    void LoadFadeAndDirection(const RegKey& key, const QString& suffix);
    void StoreFadeAndDirection(RegKey& key, const QString& suffix) const;
    void SerializeOwn(CArchive& ar) override;

private:
    QStringList m_words;
};

} // namespace orvia
