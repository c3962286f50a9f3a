#include "effects/image/FocusParams.h"

#include "platform/archive/Archive.h"

namespace orvia {

CFocusParams::CFocusParams()
{
    m_bFade = true;
}

void CFocusParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(kOwnVersion) << m_nReserved1 << m_nReserved2 << m_nFocusFrom << m_nFocusLength;
        return;
    }
    uint32_t version = 0;
    ar >> version >> m_nReserved1 >> m_nReserved2 >> m_nFocusFrom >> m_nFocusLength;
    (void)version; // read and ignored
}

} // namespace orvia
