#include "automation/appproxies/HotSpotMgrProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/HotSpotProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/HotSpots.h"
#include "platform/log/Logger.h"

namespace orvia::automation {

namespace {

using MgrP = CHotSpotMgrProxy;

CDispatchMap MakeHotSpotMgrMap()
{
    CDispatchMap map;
    AddMethod<MgrP>(map, "AddHotSpot", {VT_VARIANT}, VT_I4,
                    [](MgrP& p, DispatchCall& c) { return Variant::FromI4(p.AddHotSpot(c.Arg(0))); });
    AddMethod<MgrP>(map, "GetHotSpot", {VT_I4}, VT_DISPATCH,
                    [](MgrP& p, DispatchCall& c) { return DispatchValue(p.GetHotSpot(c.Long(0))); });
    AddMethod<MgrP>(map, "RemoveHotSpot", {VT_I4}, VT_I4,
                    [](MgrP& p, DispatchCall& c) { return Variant::FromI4(p.RemoveHotSpot(c.Long(0))); });
    return map;
}

// VT_EMPTY, or a missing argument, after references are followed.
bool IsMissingOrEmpty(const Variant& value)
{
    Variant plain;
    if (Failed(value.CopyDeref(&plain)))
        return false;
    return plain.Type() == VT_EMPTY || plain.IsMissing();
}

} // namespace

CHotSpotMgrProxy::CHotSpotMgrProxy(IHotSpotMgr* manager) : m_manager(manager) {}

const CDispatchMap& CHotSpotMgrProxy::Map()
{
    static const CDispatchMap map = MakeHotSpotMgrMap();
    return map;
}

int32_t CHotSpotMgrProxy::AddHotSpot(const Variant& adder)
{
    return RunMember(
        this, "CHotSpotMgrProxy::AddHotSpot",
        EntryLine("CHotSpotMgrProxy::AddHotSpot", this,
                  QStringLiteral(",hotspotAdder=%1").arg(QString::fromStdString(VariantToLogString(adder)))),
        [&] {
            int32_t position = kNoPosition;
            Variant plain;
            const bool missing = IsMissingOrEmpty(adder);
            if (Succeeded(adder.CopyDeref(&plain))) {
                m_manager.Reach([&](IHotSpotMgr& manager) {
                    if (missing) {
                        position = manager.AddNewHotSpot();
                        return;
                    }
                    auto* proxy = dynamic_cast<CHotSpotProxy*>(DispatchOf(plain));
                    if (!proxy || !proxy->HotSpot())
                        return;
                    // An owned copy moves in; one that a manager holds is
                    // copied, so the source stays where it is.
                    if (proxy->OwnedHotSpot()) {
                        position = manager.AddHotSpot(proxy->OwnedHotSpot());
                        return;
                    }
                    std::unique_ptr<IHotSpot> copy = proxy->CloneHotSpot();
                    position = copy ? manager.AddHotSpot(copy) : kNoPosition;
                });
            }
            NotifyCanvasView(nullptr, kHotSpotViewFlags);
            return position;
        });
}

CDispatchObject* CHotSpotMgrProxy::GetHotSpot(int32_t position)
{
    return RunMember(this, "CHotSpotMgrProxy::GetHotSpot",
                     EntryLine("CHotSpotMgrProxy::GetHotSpot", this, QString::asprintf(",iPosition=%d", position)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         m_manager.Reach([&](IHotSpotMgr& manager) {
                             IHotSpot* hotSpot =
                                 position >= 0 && position < manager.Count() ? manager.GetHotSpot(position) : nullptr;
                             if (hotSpot)
                                 proxy = new CHotSpotProxy(hotSpot);
                         });
                         return proxy;
                     });
}

int32_t CHotSpotMgrProxy::RemoveHotSpot(int32_t position)
{
    return RunMember(this, "CHotSpotMgrProxy::RemoveHotSpot",
                     EntryLine("CHotSpotMgrProxy::RemoveHotSpot", this, QString::asprintf(",iPosition=%d", position)),
                     [&] {
                         int32_t result = kNoPosition;
                         m_manager.Reach([&](IHotSpotMgr& manager) { result = manager.RemoveHotSpot(position); });
                         NotifyCanvasView(nullptr, kHotSpotViewFlags);
                         return result;
                     });
}

} // namespace orvia::automation
