// The text-window node object: its window held beside the node, its three
// members over that window (automation/textproxies/TextWindowNodeMembers)
// and its table over the node object's.

#include "automation/nodeproxy/2DWindowNodeProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/textproxies/TextWindowNodeMembers.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"

namespace orvia::automation {

C2DWindowNodeProxy::C2DWindowNodeProxy(CWindow2D& window, CNode& node) : CNodeProxy(node, nullptr), m_window(&window)
{
}

bool C2DWindowNodeProxy::Detach()
{
    m_window.store(nullptr);
    return CNodeProxy::Detach();
}

bool C2DWindowNodeProxy::WithWindow(const std::function<void(CWindow2D*, CNode&)>& body) const
{
    return WithNode([&](CNode& node) {
        CWindow2D* window = m_window.load();
        // A node that no longer holds the window has lost it.
        body(window && node.GetPrimitive() == window ? window : nullptr, node);
    });
}

int32_t C2DWindowNodeProxy::RowCount()
{
    return RunMember(this, "C2DWindowNodeProxy::GetRowCount", EntryLine("C2DWindowNodeProxy::GetRowCount", this), [this] {
        int32_t rows = 0;
        WithWindow([&](CWindow2D* window, CNode& node) { rows = TextWindowRowCount(window, &node); });
        return rows;
    });
}

CDispatchObject* C2DWindowNodeProxy::Background()
{
    return RunMember(this, "C2DWindowNodeProxy::GetBackground", EntryLine("C2DWindowNodeProxy::GetBackground", this),
                     [this] {
                         CDispatchObject* background = nullptr;
                         WithWindow([&](CWindow2D* window, CNode& node) {
                             background = TextWindowBackground(window, window ? &node : nullptr, this);
                         });
                         // Once detached: a background of no window.
                         return background ? background : TextWindowBackground(nullptr, nullptr, this);
                     });
}

void C2DWindowNodeProxy::SetJustify(int32_t justify)
{
    RunMember(this, "C2DWindowNodeProxy::SetJustify",
              EntryLine("C2DWindowNodeProxy::SetJustify", this, QStringLiteral(",justify=%1").arg(justify)), [&] {
                  WithWindow([&](CWindow2D* window, CNode&) { SetTextWindowJustify(window, justify); });
                  return 0;
              });
}

const CDispatchMap& C2DWindowNodeProxy::Map()
{
    using WindowP = C2DWindowNodeProxy;
    static const CDispatchMap map = [] {
        CDispatchMap own(&CNodeProxy::Map());
        AddReadOnly<WindowP>(own, "RowCount", VT_I4, [](WindowP& p) { return Variant::FromI4(p.RowCount()); });
        AddReadOnly<WindowP>(own, "Background", VT_DISPATCH, [](WindowP& p) { return DispatchValue(p.Background()); });
        DispatchMember justify;
        justify.name = QStringLiteral("Justify");
        justify.kind = DispatchMemberKind::PropertyPut;
        justify.result = VT_I4;
        justify.put = [](CDispatchObject& self, DispatchCall&, const Variant& v) {
            static_cast<WindowP&>(self).SetJustify(static_cast<int32_t>(v.Int64()));
        };
        own.Add(std::move(justify));
        return own;
    }();
    return map;
}

CDispatchObject* MakeTextWindowNodeProxy(CPrimitive* primitive)
{
    auto* window = dynamic_cast<CWindow2D*>(primitive);
    CNode* node = window ? window->GetOwnerNode() : nullptr;
    return node ? new C2DWindowNodeProxy(*window, *node) : nullptr;
}

} // namespace orvia::automation
