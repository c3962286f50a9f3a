#pragma once

// COutArguments: the by-reference parameters (VARIANT*) of one member call
// from a client of another process. A COM client hands such a member a
// reference to a VARIANT of its own and reads it after the call; a D-Bus
// client cannot, so the server keeps each value the client passed for a
// by-reference parameter, hands the member a reference to that copy, and
// sends the copies back after the call as the reply's out values, one for
// each by-reference parameter in parameter order (VT_EMPTY for one the
// client left out, which the member sees as missing, as before).
//
// Lives for one call, on the user-interface thread.

#include "platform/dispatch/Variant.h"

#include <deque>
#include <vector>

namespace orvia {
struct DispatchMember;
}

namespace orvia::automation {

class COutArguments
{
public:
    // Replaces, in `arguments` (the client's values in declaration order;
    // with `put`, the new value last), each value given for a by-reference
    // parameter of `member` by a reference to a kept copy. A null member
    // (an id the object's table does not have) keeps nothing.
    COutArguments(const DispatchMember* member, bool put, std::vector<Variant>& arguments);
    COutArguments(const COutArguments&) = delete;
    COutArguments& operator=(const COutArguments&) = delete;

    // The kept values as the call left them, one per by-reference
    // parameter.
    std::vector<Variant> Values() const;

private:
    // Stable addresses: the member holds references into it.
    std::deque<Variant> m_kept;
    // Per by-reference parameter, its place in m_kept; -1 when left out.
    std::vector<int> m_places;
};

} // namespace orvia::automation
