#include "effects/cuts/CutWipeParams.h"

#include "platform/archive/Archive.h"
#include "platform/registry/RegKey.h"

#include <algorithm>

namespace orvia {

CCutWipeParams::CCutWipeParams()
    : CCutDirectedParams(QStringLiteral("Wipe"),
                         {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"), QStringLiteral("Bottom")},
                         kDefaultDirection)
{
}

void CCutWipeParams::CopyFrom(const CCutEffectParams& source)
{
    CCutDirectedParams::CopyFrom(source);
    if (source.GetKind() == GetKind())
        m_nSize = static_cast<const CCutWipeParams&>(source).m_nSize;
}

void CCutWipeParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_nDirection << m_nSize;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_nDirection >> m_nSize;
    m_nSize = std::max(m_nSize, 0);
}

void CCutWipeParams::LoadSettings(const RegKey& key, const QString& suffix)
{
    CCutEffectParams::LoadSettings(key, suffix);
    if (ReadDword(key, QStringLiteral("SIZE %1"), suffix, &m_nSize))
        m_nSize = std::max(m_nSize, 0);
    LoadFadeAndDirection(key, suffix);
}

void CCutWipeParams::StoreSettings(RegKey& key, const QString& suffix) const
{
    CCutEffectParams::StoreSettings(key, suffix);
    WriteDword(key, QStringLiteral("SIZE %1"), suffix, m_nSize);
    StoreFadeAndDirection(key, suffix);
}

} // namespace orvia
