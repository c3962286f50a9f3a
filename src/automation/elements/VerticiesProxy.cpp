#include "automation/elements/VerticiesProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "objects2d/2DObjectPrimitive.h"

namespace orvia::automation {

namespace {

CDispatchMap MakeVerticiesMap()
{
    CDispatchMap map;
    AddReadOnly<CVerticiesProxy>(map, "X", VT_R8, [](CVerticiesProxy& p) { return Variant::FromR8(p.X()); });
    AddReadOnly<CVerticiesProxy>(map, "Y", VT_R8, [](CVerticiesProxy& p) { return Variant::FromR8(p.Y()); });
    return map;
}

} // namespace

const CDispatchMap& CVerticiesProxy::Map()
{
    static const CDispatchMap map = MakeVerticiesMap();
    return map;
}

double CVerticiesProxy::X()
{
    return RunMember(this, "CVerticiesProxy::X", EntryLine("CVerticiesProxy::X", this), [this] {
        double x = 0.0;
        m_image.Reach([&] {
            if (auto* image = dynamic_cast<C2DObjectPrimitive*>(m_image.Primitive()))
                x = image->GetDisplayWidth();
        });
        return x;
    });
}

double CVerticiesProxy::Y()
{
    return RunMember(this, "CVerticiesProxy::Y", EntryLine("CVerticiesProxy::Y", this), [this] {
        double y = 0.0;
        m_image.Reach([&] {
            if (auto* image = dynamic_cast<C2DObjectPrimitive*>(m_image.Primitive()))
                y = image->GetQuadHeight();
        });
        return y;
    });
}

} // namespace orvia::automation
