#include "effects/cuts/CutDirectedParams.h"

namespace orvia {

CCutDirectedParams::CCutDirectedParams(QString kind, const QStringList& words, int32_t direction)
    : CCutEffectParams(std::move(kind)), m_nDirection(direction), m_words(words)
{
}

QString CCutDirectedParams::Describe(int32_t direction) const
{
    return direction >= 0 && direction < GetDirectionCount() ? m_words[direction] : QString();
}

bool CCutDirectedParams::ParseDescription(const QString& text)
{
    for (int32_t direction = 0; direction < GetDirectionCount(); ++direction) {
        if (text.compare(Describe(direction), Qt::CaseInsensitive) == 0) {
            m_nDirection = direction;
            return true;
        }
    }
    return false;
}

void CCutDirectedParams::CopyFrom(const CCutEffectParams& source)
{
    CCutEffectParams::CopyFrom(source);
    if (source.GetKind() != GetKind())
        return;
    const auto& same = static_cast<const CCutDirectedParams&>(source);
    m_nDirection = same.m_nDirection;
    m_bFade = same.m_bFade;
}

void CCutDirectedParams::LoadFadeAndDirection(const RegKey& key, const QString& suffix)
{
    int32_t fade = 0;
    ReadDword(key, QStringLiteral("FADE %1"), suffix, &fade);
    m_bFade = fade != 0;
    ReadDword(key, QStringLiteral("DIRECTION %1"), suffix, &m_nDirection);
}

} // namespace orvia
