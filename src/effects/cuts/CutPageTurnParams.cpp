#include "effects/cuts/CutPageTurnParams.h"

#include "platform/archive/Archive.h"
#include "platform/registry/RegKey.h"

namespace orvia {

CCutPageTurnParams::CCutPageTurnParams()
    : CCutDirectedParams(QStringLiteral("Page Turn"), {QStringLiteral("Upper Left"), QStringLiteral("Left"), QStringLiteral("Lower Left"), QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Upper Right"), QStringLiteral("Right"), QStringLiteral("Lower Right")}, kDefaultDirection)
{
}

void CCutPageTurnParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_nDirection << static_cast<int32_t>(m_bFade ? 1 : 0);
        return;
    }
    int32_t version = 0;
    int32_t fade = 0;
    ar >> version >> m_nDirection >> fade;
    m_bFade = fade != 0;
}

void CCutPageTurnParams::LoadSettings(const RegKey& key, const QString& suffix)
{
    CCutEffectParams::LoadSettings(key, suffix);
    LoadFadeAndDirection(key, suffix);
}

void CCutPageTurnParams::StoreSettings(RegKey& key, const QString& suffix) const
{
    CCutEffectParams::StoreSettings(key, suffix);
    WriteDword(key, QStringLiteral("FADE %1"), suffix, m_bFade ? 1 : 0);
    WriteDword(key, QStringLiteral("DIRECTION %1"), suffix, m_nDirection);
}

} // namespace orvia
