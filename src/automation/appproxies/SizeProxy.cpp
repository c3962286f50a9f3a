#include "automation/appproxies/SizeProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

CDispatchMap MakeSizeMap()
{
    CDispatchMap map;
    AddProperty<CSizeProxy>(map, "Width", VT_I4, [](CSizeProxy& p) { return Variant::FromI4(p.Width()); },
                            [](CSizeProxy& p, const Variant& v) { p.SetWidth(static_cast<int32_t>(v.Int64())); });
    AddProperty<CSizeProxy>(map, "Height", VT_I4, [](CSizeProxy& p) { return Variant::FromI4(p.Height()); },
                            [](CSizeProxy& p, const Variant& v) { p.SetHeight(static_cast<int32_t>(v.Int64())); });
    return map;
}

} // namespace

const CDispatchMap& CSizeProxy::Map()
{
    static const CDispatchMap map = MakeSizeMap();
    return map;
}

int32_t CSizeProxy::Width()
{
    return RunMember(this, "CSizeProxy::Width", EntryLine("CSizeProxy::Width", this), [this] { return m_width; });
}

void CSizeProxy::SetWidth(int32_t width)
{
    RunMember(this, "CSizeProxy::SetWidth", EntryLine("CSizeProxy::SetWidth", this, QString::asprintf(",%d", width)),
              [&] { m_width = width; });
}

int32_t CSizeProxy::Height()
{
    return RunMember(this, "CSizeProxy::Height", EntryLine("CSizeProxy::Height", this), [this] { return m_height; });
}

void CSizeProxy::SetHeight(int32_t height)
{
    RunMember(this, "CSizeProxy::SetHeight",
              EntryLine("CSizeProxy::SetHeight", this, QString::asprintf(",%d", height)), [&] { m_height = height; });
}

} // namespace orvia::automation
