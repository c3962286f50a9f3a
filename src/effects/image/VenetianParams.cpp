#include "effects/image/VenetianParams.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace orvia {

void CVenetianParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kOwnVersion << m_nOrientation << m_nFolds;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_nOrientation >> m_nFolds;
    (void)version; // read and ignored
    m_nFolds = std::clamp(m_nFolds, 0, 999);
}

} // namespace orvia
