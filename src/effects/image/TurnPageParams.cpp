#include "effects/image/TurnPageParams.h"

#include "platform/archive/Archive.h"

namespace orvia {

void CTurnPageParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_nValueA << m_nValueB << m_nDirection << m_nOrientation;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_nValueA >> m_nValueB >> m_nDirection;
    if (version >= 2)
        ar >> m_nOrientation;
}

} // namespace orvia
