#include "automation/server/OutArguments.h"

#include "platform/dispatch/DispatchMap.h"

namespace orvia::automation {

namespace {

constexpr VARTYPE kByReference = VT_BYREF | VT_VARIANT;

} // namespace

COutArguments::COutArguments(const DispatchMember* member, bool put, std::vector<Variant>& arguments)
{
    if (!member)
        return;
    // A put's last value is the property's new value, not a parameter.
    const size_t given = put && !arguments.empty() ? arguments.size() - 1 : arguments.size();
    for (size_t i = 0; i < member->parameters.size(); ++i) {
        if (member->parameters[i] != kByReference)
            continue;
        if (i >= given || arguments[i].IsMissing()) {
            m_places.push_back(-1);
            continue;
        }
        m_kept.push_back(arguments[i]);
        m_places.push_back(static_cast<int>(m_kept.size() - 1));
        arguments[i] = Variant::FromByRef(&m_kept.back());
    }
}

std::vector<Variant> COutArguments::Values() const
{
    std::vector<Variant> values;
    values.reserve(m_places.size());
    for (const int place : m_places)
        values.push_back(place < 0 ? Variant() : m_kept[static_cast<size_t>(place)]);
    return values;
}

} // namespace orvia::automation
