// The node proxy's text-window members: style, rate, fonts, rows, scroll
// direction and the scene camera switch. Not built yet: each answers its
// empty result.

#include "automation/nodeproxy/NodeProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddNodeTextRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("Style", K::Property, {}, VT_I4);
    rows.AddNeutral("Rate", K::Property, {}, VT_R8);
    rows.AddNeutral("Font", K::Property, {}, VT_DISPATCH);
    rows.AddNeutral("FontName", K::Property, {}, VT_BSTR);
    rows.AddNeutral("SelectedRow", K::Method, {}, VT_DISPATCH);
    rows.AddNeutral("AddRow", K::Method, {}, VT_DISPATCH);
    rows.AddNeutral("ScrollDirection", K::Property, {}, VT_I2);
    rows.AddNeutral("UseSceneCamera", K::Property, {}, VT_BOOL);
}

} // namespace orvia::automation
