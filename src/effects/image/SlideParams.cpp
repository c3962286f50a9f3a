#include "effects/image/SlideParams.h"

#include "platform/archive/Archive.h"

namespace orvia {

void CSlideParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_nValueA << m_nValueB << m_nDirection;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_nValueA >> m_nValueB >> m_nDirection;
    (void)version; // read and ignored
}

} // namespace orvia
