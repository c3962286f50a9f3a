#include "automation/appproxies/ResolutionProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/SizeProxy.h"
#include "gl/CS.h"

namespace orvia::automation {

namespace {

double AspectOf(const ::CS& standard)
{
    return standard.aspectDenominator != 0
               ? static_cast<double>(standard.aspectNumerator) / static_cast<double>(standard.aspectDenominator)
               : 0.0;
}

CDispatchMap MakeResolutionMap()
{
    CDispatchMap map;
    AddReadOnly<CResolutionProxy>(map, "Size", VT_DISPATCH,
                                  [](CResolutionProxy& p) { return DispatchValue(p.Size()); });
    AddReadOnly<CResolutionProxy>(map, "AspectRatio", VT_R8,
                                  [](CResolutionProxy& p) { return Variant::FromR8(p.AspectRatio()); });
    AddReadOnly<CResolutionProxy>(map, "FramesPerSecond", VT_R8,
                                  [](CResolutionProxy& p) { return Variant::FromR8(p.FramesPerSecond()); });
    return map;
}

} // namespace

CResolutionProxy::CResolutionProxy(int32_t width, int32_t height, double framesPerSecond, double aspectRatio)
    : m_size(new CSizeProxy(width, height)), m_framesPerSecond(framesPerSecond), m_aspectRatio(aspectRatio)
{
}

CResolutionProxy::CResolutionProxy(const ::CS& standard)
    : CResolutionProxy(standard.width, standard.height, static_cast<double>(standard.frameRate), AspectOf(standard))
{
}

CResolutionProxy::~CResolutionProxy()
{
    m_size->Release();
}

const CDispatchMap& CResolutionProxy::Map()
{
    static const CDispatchMap map = MakeResolutionMap();
    return map;
}

CSizeProxy* CResolutionProxy::Size()
{
    return RunMember(this, "CResolutionProxy::Size", EntryLine("CResolutionProxy::Size", this), [this] {
        m_size->AddRef();
        return m_size;
    });
}

double CResolutionProxy::AspectRatio()
{
    return RunMember(this, "CResolutionProxy::AspectRatio", EntryLine("CResolutionProxy::AspectRatio", this),
                     [this] { return m_aspectRatio; });
}

double CResolutionProxy::FramesPerSecond()
{
    return RunMember(this, "CResolutionProxy::FramesPerSecond", EntryLine("CResolutionProxy::FramesPerSecond", this),
                     [this] { return m_framesPerSecond; });
}

} // namespace orvia::automation
