// The node proxy's member table: the 72 members in the order that gives
// them their ids, each built by its group's file (NodeProxyRows.h).

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/MemberRows.h"
#include "automation/nodeproxy/NodeProxyRows.h"

#include <vector>

namespace orvia::automation {

namespace {

const std::vector<const char*>& NodeMemberOrder()
{
    static const std::vector<const char*> order = {
        "XPosition", "YPosition", "PositionLock", "KeyFrames", "ElementCount",                  // 1
        "Type", "TypeString", "Rect", "Name", "Id",                                               // 6
        "Visible", "InTime", "OutTime", "Style", "Rate",                                          // 11
        "ChildCount", "Font", "FontName", "DisplayRect", "SurfaceNames",                          // 16
        "Scene", "Loop", "HoldLastFrame", "KeyFrame", "Properties",                               // 21
        "Position", "Element", "GetChild", "Child", "SelectedRow",                                // 26
        "AddRow", "AnimationState", "Delete", "SuppressUpdates", "SurfaceTex",                    // 31
        "SurfaceUnits", "ApplyTexture", "InTransition", "GetTransform", "ProportionalScale",      // 36
        "Update", "ScrollDirection", "IsInGroup", "GetGroup", "AdjustChildren",                   // 41
        "CompositeTransform", "SetEffectParam", "GetEffectParam", "Attribute", "Parent",          // 46
        "LegacyMode", "InheritState", "GetHotSpotMgr", "InheritTextureFrame", "NDCRect",          // 51
        "Description", "SetMaskSource", "IsLumaMaskSource", "ShowMaskGhost", "EnableMaskLayer",   // 56
        "DisableMaskLayer", "ActiveAtMaskLayer", "ClearMaskLayers", "IsValidMaskSource",          // 61
        "SetMaskInside", "GetMaskInside", "IsMaskSource", "IsMaskTarget", "UseSceneCamera",       // 65
        "GetAutoFollowSettings", "AutoHide", "RectOptions",                                       // 70
    };
    return order;
}

CMemberRows NodeMemberRows()
{
    CMemberRows rows("CNodeProxy");
    AddNodeIdentityRows(rows);
    AddNodeHierarchyRows(rows);
    AddNodePositionRows(rows);
    AddNodeTimingRows(rows);
    AddNodeTextRows(rows);
    AddNodeSurfacesRows(rows);
    AddNodeMasksRows(rows);
    AddNodeServicesRows(rows);
    return rows;
}

} // namespace

const CDispatchMap& CNodeProxy::Map()
{
    static const CDispatchMap map = [] {
        CMemberRows rows = NodeMemberRows();
        return rows.Build(NodeMemberOrder());
    }();
    return map;
}

std::vector<QString> CNodeProxy::TableGaps()
{
    CMemberRows rows = NodeMemberRows();
    std::vector<QString> gaps = rows.Unplaced(NodeMemberOrder());
    rows.Build(NodeMemberOrder());
    for (const QString& missing : rows.Missing())
        gaps.push_back(missing);
    return gaps;
}

} // namespace orvia::automation
