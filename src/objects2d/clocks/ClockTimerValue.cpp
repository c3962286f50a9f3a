#include "objects2d/clocks/ClockTimerValue.h"

#include "objects2d/clocks/ClockTimerOwner.h"
#include "objects2d/clocks/TimerFormat.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"

#include <chrono>

namespace orvia {

CClockTimerValue::CClockTimerValue(IClockTimerOwner* owner, std::unique_ptr<CClockTimerFormat> format)
    : m_owner(owner), m_format(std::move(format))
{
}

CClockTimerValue::~CClockTimerValue() = default;

int32_t CClockTimerValue::SetFormat(const std::string& pattern)
{
    return m_format->SetFormat(pattern);
}

double CClockTimerValue::GetResolution() const
{
    const uint32_t flags = m_format->GetFlags();
    if (flags & CTimerFormat::kHundredths)
        return 0.01;
    if (flags & CTimerFormat::kTenths)
        return 0.1;
    return 1.0;
}

double CClockTimerValue::Now() const
{
    if (m_owner)
        return m_owner->TimerNow();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void CClockTimerValue::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << kRecordVersion;
    else
        (void)archive::ReadDword(ar);
    m_format->Serialize(ar);
    if (m_owner) {
        const std::string literal = m_owner->GetLiteralFormatProperty();
        if (!literal.empty())
            m_format->SetLiteralFormat(literal);
    }
}

} // namespace orvia
