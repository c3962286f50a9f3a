#include "automation/appproxies/HardwareResolutionProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

constexpr uint32_t kFieldMask = 0xF;
constexpr int kScanTypeShift = 4;
constexpr int kScanRateShift = 8;

CDispatchMap MakeHardwareResolutionMap()
{
    using Proxy = CHardwareResolutionProxy;
    CDispatchMap map;
    AddReadOnly<Proxy>(map, "ScanRes", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetScanRes()); });
    AddReadOnly<Proxy>(map, "ScanRate", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetScanRate()); });
    AddReadOnly<Proxy>(map, "ScanType", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetScanType()); });
    return map;
}

} // namespace

CHardwareResolutionProxy::CHardwareResolutionProxy(uint32_t standardWord)
    : m_scanResolution(static_cast<int32_t>(standardWord & kFieldMask)),
      m_scanRate(static_cast<int32_t>((standardWord >> kScanRateShift) & kFieldMask)),
      m_scanType(static_cast<int32_t>((standardWord >> kScanTypeShift) & kFieldMask))
{
}

const CDispatchMap& CHardwareResolutionProxy::Map()
{
    static const CDispatchMap map = MakeHardwareResolutionMap();
    return map;
}

int32_t CHardwareResolutionProxy::GetScanRes()
{
    return RunMember(this, "CHardwareResolutionProxy::GetScanRes",
                     EntryLine("CHardwareResolutionProxy::GetScanRes", this), [this] { return m_scanResolution; });
}

int32_t CHardwareResolutionProxy::GetScanRate()
{
    return RunMember(this, "CHardwareResolutionProxy::GetScanRate",
                     EntryLine("CHardwareResolutionProxy::GetScanRate", this), [this] { return m_scanRate; });
}

int32_t CHardwareResolutionProxy::GetScanType()
{
    return RunMember(this, "CHardwareResolutionProxy::GetScanType",
                     EntryLine("CHardwareResolutionProxy::GetScanType", this), [this] { return m_scanType; });
}

} // namespace orvia::automation
