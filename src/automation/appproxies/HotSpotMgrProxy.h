#pragma once

// CHotSpotMgrProxy: the automation object of the hot spots of one node's
// transformation (a hot-spot manager): AddHotSpot adds a new hot spot, or
// one given by a hot-spot proxy (its owned copy moves in; a hot spot that
// another manager holds is copied), GetHotSpot hands out a proxy of the one
// at a position, RemoveHotSpot deletes one. Each change redraws the active
// canvas view with the hot-spot flags (16). The manager is reached through
// its liveness token: once it is gone the members answer their empty results.
//
// Members, in map order: AddHotSpot, GetHotSpot, RemoveHotSpot.

#include "automation/appproxies/LiveTarget.h"
#include "platform/dispatch/DispatchObject.h"

#include <cstdint>

namespace orvia::automation {

class IHotSpotMgr;

class CHotSpotMgrProxy : public CDispatchObject
{
public:
    static constexpr int32_t kNoPosition = -1;

    CHotSpotMgrProxy() = default;
    explicit CHotSpotMgrProxy(IHotSpotMgr* manager);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CHotSpotMgrProxy"; }

    int32_t AddHotSpot(const Variant& adder);
    CDispatchObject* GetHotSpot(int32_t position);
    int32_t RemoveHotSpot(int32_t position);

protected:
    ~CHotSpotMgrProxy() override = default;

private:
    CLiveTarget<IHotSpotMgr> m_manager; // not owned
};

} // namespace orvia::automation
