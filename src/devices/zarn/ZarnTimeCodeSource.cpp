#include "devices/zarn/ZarnTimeCodeSource.h"

namespace orvia::devices {

bool CZarnTimeCode::IsExternalPossible() const
{
    return m_owner.boardReady && m_owner.boardReady();
}

int32_t CZarnTimeCode::GetSource() const
{
    return m_owner.source ? m_owner.source() : kInternal;
}

CZarnTimeCode::Shown CZarnTimeCode::Show(int32_t source) const
{
    Shown shown;
    const bool external = IsExternalPossible();
    shown.source = external ? source : kInternal;
    shown.externalEnabled = external;
    shown.syncEnabled = shown.source == kInternal && external;
    shown.dropFrameEnabled = shown.source == kExternal;
    shown.dropFrame = m_owner.dropFrame && m_owner.dropFrame();
    return shown;
}

CZarnTimeCode::Shown CZarnTimeCode::OnInitDialog() const
{
    return Show(GetSource());
}

CZarnTimeCode::Shown CZarnTimeCode::OnExternal()
{
    if (m_owner.setSource)
        m_owner.setSource(kExternal);
    return Show(kExternal);
}

CZarnTimeCode::Shown CZarnTimeCode::OnInternal()
{
    if (m_owner.setSource)
        m_owner.setSource(kInternal);
    return Show(kInternal);
}

void CZarnTimeCode::OnDropFrame(bool on)
{
    if (m_owner.setDropFrame)
        m_owner.setDropFrame(on);
}

bool CZarnTimeCode::OnSync()
{
    return m_owner.sync && m_owner.sync();
}

} // namespace orvia::devices
