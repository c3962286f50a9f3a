#include "effects/image/ZoomParams.h"

#include "platform/archive/Archive.h"

namespace orvia {

void CZoomParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_nValueA << m_nValueB << m_nAnchor;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_nValueA >> m_nValueB >> m_nAnchor;
    (void)version; // read and ignored
}

} // namespace orvia
