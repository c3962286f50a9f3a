#include "platform/dispatch/DispatchCall.h"

namespace orvia {

namespace {

Variant& MissingArgumentValue()
{
    thread_local Variant missing;
    missing = Variant::Missing();
    return missing;
}

} // namespace

DispatchCall::DispatchCall(uint16_t flags, std::vector<Variant> arguments)
    : m_flags(flags), m_arguments(std::move(arguments))
{
}

const Variant& DispatchCall::Arg(size_t i) const
{
    return i < m_arguments.size() ? m_arguments[i] : MissingArgumentValue();
}

Variant& DispatchCall::MutableArg(size_t i)
{
    return i < m_arguments.size() ? m_arguments[i] : MissingArgumentValue();
}

} // namespace orvia
