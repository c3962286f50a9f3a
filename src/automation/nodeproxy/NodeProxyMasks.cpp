// The node proxy's masking members. Not built yet: each answers its empty
// result.

#include "automation/nodeproxy/NodeProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddNodeMasksRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("SetMaskSource", K::Method, {VT_BOOL}, VT_EMPTY);
    rows.AddNeutral("IsLumaMaskSource", K::Property, {}, VT_BOOL);
    rows.AddNeutral("ShowMaskGhost", K::Property, {}, VT_BOOL);
    rows.AddNeutral("EnableMaskLayer", K::Method, {VT_I4}, VT_EMPTY);
    rows.AddNeutral("DisableMaskLayer", K::Method, {VT_I4}, VT_EMPTY);
    rows.AddNeutral("ActiveAtMaskLayer", K::Method, {VT_I4}, VT_BOOL);
    rows.AddNeutral("ClearMaskLayers", K::Method, {}, VT_EMPTY);
    rows.AddNeutral("IsValidMaskSource", K::Method, {}, VT_BOOL);
    rows.AddNeutral("SetMaskInside", K::Method, {VT_I4, VT_BOOL}, VT_BOOL);
    rows.AddNeutral("GetMaskInside", K::Method, {VT_I4}, VT_BOOL);
    rows.AddNeutral("IsMaskSource", K::Method, {VT_I4}, VT_BOOL);
    rows.AddNeutral("IsMaskTarget", K::Method, {VT_I4}, VT_BOOL);
}

} // namespace orvia::automation
