#pragma once

// The numbers of the dispatch interface: member ids and invoke flags.
//
// A member id (DISPID) names a member of an object's member table: its
// position in its own class's table plus 1 in the low 16 bits and, in the
// high 16 bits, how many inheritance steps lie between the object's class
// and the class whose table declares it (0 for the object's own class).

#include <cstdint>

namespace orvia {

using DISPID = int32_t;

constexpr DISPID DISPID_UNKNOWN = -1;
// The object's default value: the member its table marks as default.
constexpr DISPID DISPID_VALUE = 0;

// Invoke flags; a call may carry METHOD and PROPERTYGET together.
constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;

constexpr DISPID MakeDispId(uint16_t inheritanceSteps, uint16_t position)
{
    return static_cast<DISPID>((static_cast<uint32_t>(inheritanceSteps) << 16) | (position + 1u));
}
constexpr uint16_t DispIdSteps(DISPID id) { return static_cast<uint16_t>(static_cast<uint32_t>(id) >> 16); }
// The 0-based position in the declaring table; -1 for an id whose low word is 0.
constexpr int DispIdPosition(DISPID id) { return static_cast<int>(static_cast<uint32_t>(id) & 0xFFFFu) - 1; }

} // namespace orvia
