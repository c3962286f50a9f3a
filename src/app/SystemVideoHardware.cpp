#include "app/SystemVideoHardware.h"

#include "app/SystemModelName.h"

namespace orvia {

void CSystemVideoHardware::Determine()
{
    m_kind = SystemModelCode();
}

int32_t CSystemVideoHardware::GetHardwareKind() const
{
    return m_kind;
}

} // namespace orvia
