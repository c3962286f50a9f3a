#include "effects/cuts/CutDirectedParams.h"

#include "platform/archive/Archive.h"
#include "platform/registry/RegKey.h"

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

void CCutDirectedParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kDirectedVersion << m_nDirection << static_cast<int32_t>(m_bFade ? 1 : 0);
        return;
    }
    int32_t version = 0;
    int32_t fade = 0;
    ar >> version >> m_nDirection >> fade;
    m_bFade = fade != 0;
}

void CCutDirectedParams::LoadSettings(const RegKey& key, const QString& suffix)
{
    CCutEffectParams::LoadSettings(key, suffix);
    LoadFadeAndDirection(key, suffix);
}

void CCutDirectedParams::StoreSettings(RegKey& key, const QString& suffix) const
{
    CCutEffectParams::StoreSettings(key, suffix);
    StoreFadeAndDirection(key, suffix);
}

void CCutDirectedParams::StoreFadeAndDirection(RegKey& key, const QString& suffix) const
{
    WriteDword(key, QStringLiteral("FADE %1"), suffix, m_bFade ? 1 : 0);
    WriteDword(key, QStringLiteral("DIRECTION %1"), suffix, m_nDirection);
}

void CCutDirectedParams::LoadFadeAndDirection(const RegKey& key, const QString& suffix)
{
    int32_t fade = 0;
    ReadDword(key, QStringLiteral("FADE %1"), suffix, &fade);
    m_bFade = fade != 0;
    ReadDword(key, QStringLiteral("DIRECTION %1"), suffix, &m_nDirection);
}

} // namespace orvia
