// The node proxy's surface members: surface names, textures and effect
// parameters. Not built yet: each answers its empty result.

#include "automation/nodeproxy/NodeProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddNodeSurfacesRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("SurfaceNames", K::PropertyGet, {}, VT_BSTR);
    rows.AddNeutral("SurfaceTex", K::Method, {VT_I4, VT_I4}, VT_BSTR);
    rows.AddNeutral("SurfaceUnits", K::Method, {VT_I4}, VT_I4);
    rows.AddNeutral("ApplyTexture", K::Method, {VT_I4, VT_I4, VT_BSTR}, VT_EMPTY);
    rows.AddNeutral("SetEffectParam", K::Method, {VT_BSTR, VT_BSTR, VT_VARIANT}, VT_BOOL);
    rows.AddNeutral("GetEffectParam", K::Method, {VT_BSTR, VT_BSTR}, VT_VARIANT);
}

} // namespace orvia::automation
