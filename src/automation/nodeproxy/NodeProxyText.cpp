// The node proxy's text-window members: style, rate, fonts, rows, scroll
// direction and the scene camera switch, over the node's text window or 3D
// template (automation/textproxies/TextWindowNodeMembers) while the proxy
// reaches its node. A detached proxy answers what a gone node answers.

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/AutomationMember.h"
#include "automation/OnAirRedraw.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/nodeproxy/NodeProxyRows.h"
#include "automation/textproxies/TextWindowNodeMembers.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"

namespace orvia::automation {

namespace {

using NodeP = CNodeProxy;

// Runs `member` on the proxy's node (null once it is gone) inside the
// member's entry frame.
template <class Member>
auto NodeTextMember(NodeP& proxy, const char* logName, Member&& member)
{
    return RunMember(&proxy, logName, EntryLine(logName, &proxy), [&] {
        CNode* reached = nullptr;
        decltype(member(reached)) result{};
        const bool attached = proxy.WithNode([&](CNode& node) { result = member(&node); });
        if (!attached)
            result = member(nullptr);
        return result;
    });
}

// The same for a setter.
template <class Member>
void NodeTextSetter(NodeP& proxy, const char* logName, Member&& member)
{
    RunMember(&proxy, logName, EntryLine(logName, &proxy), [&] {
        proxy.WithNode([&](CNode& node) {
            member(&node);
            // The change reaches air too when an output holds the node's scene.
            RedrawNodeOnAir(&node);
        });
        return 0;
    });
}

} // namespace

void AddNodeTextRows(CMemberRows& rows)
{
    CDispatchMap own;
    AddProperty<NodeP>(
        own, "Style", VT_I4,
        [](NodeP& p) { return Variant::FromI4(NodeTextMember(p, "CNodeProxy::GetStyle", TextNodeStyle)); },
        [](NodeP& p, const Variant& v) {
            const auto style = static_cast<int32_t>(v.Int64());
            NodeTextSetter(p, "CNodeProxy::SetStyle", [style](CNode* n) { SetTextNodeStyle(n, style); });
        });
    AddProperty<NodeP>(
        own, "Rate", VT_R8,
        [](NodeP& p) { return Variant::FromR8(NodeTextMember(p, "CNodeProxy::GetRate", TextNodeRate)); },
        [](NodeP& p, const Variant& v) {
            const double rate = v.Real();
            NodeTextSetter(p, "CNodeProxy::SetRate", [rate](CNode* n) { SetTextNodeRate(n, rate); });
        });
    AddProperty<NodeP>(
        own, "Font", VT_DISPATCH,
        [](NodeP& p) { return DispatchValue(NodeTextMember(p, "CNodeProxy::GetFont", TextNodeFont)); },
        [](NodeP& p, const Variant& v) {
            CDispatchObject* font = DispatchOf(v);
            NodeTextSetter(p, "CNodeProxy::SetFont", [font](CNode* n) { SetTextNodeFont(n, font); });
        });
    AddProperty<NodeP>(
        own, "FontName", VT_BSTR,
        [](NodeP& p) { return Variant::FromString(NodeTextMember(p, "CNodeProxy::GetFontName", TextNodeFontName)); },
        [](NodeP& p, const Variant& v) {
            const QString name = v.String();
            NodeTextSetter(p, "CNodeProxy::SetFontName", [&name](CNode* n) { SetTextNodeFontName(n, name); });
        });
    AddMethod<NodeP>(own, "SelectedRow", {}, VT_DISPATCH, [](NodeP& p, DispatchCall&) {
        return DispatchValue(NodeTextMember(p, "CNodeProxy::SelectedRow", TextNodeSelectedRow));
    });
    AddProperty<NodeP>(
        own, "ScrollDirection", VT_I2,
        [](NodeP& p) {
            return Variant::FromI2(NodeTextMember(p, "CNodeProxy::GetScrollDirection", TextNodeScrollDirection));
        },
        [](NodeP& p, const Variant& v) {
            const auto direction = static_cast<int16_t>(v.Int64());
            NodeTextSetter(p, "CNodeProxy::SetScrollDirection",
                           [direction](CNode* n) { SetTextNodeScrollDirection(n, direction); });
        });
    AddProperty<NodeP>(
        own, "UseSceneCamera", VT_BOOL,
        [](NodeP& p) {
            return Variant::FromBool(NodeTextMember(p, "CNodeProxy::GetUseSceneCamera", TextNodeUseSceneCamera));
        },
        [](NodeP& p, const Variant& v) {
            const bool on = v.Int64() != 0;
            NodeTextSetter(p, "CNodeProxy::SetUseSceneCamera", [on](CNode* n) { SetTextNodeUseSceneCamera(n, on); });
        });
    AddMethod<NodeP>(own, "AddRow", {}, VT_DISPATCH, [](NodeP& p, DispatchCall&) {
        return DispatchValue(RunMember(&p, "CNodeProxy::AddRow", EntryLine("CNodeProxy::AddRow", &p),
                                       [&]() -> CDispatchObject* {
                                           // The view's command acts on its current text window.
                                           if (!p.WithNode([](CNode&) {}))
                                               return nullptr;
                                           InsertRowInActiveCanvas();
                                           CDispatchObject* row = nullptr;
                                           p.WithNode([&](CNode& node) { row = TextNodeSelectedRow(&node); });
                                           return row;
                                       }));
    });
    rows.AddFrom(own);
}

} // namespace orvia::automation
