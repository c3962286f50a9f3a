#pragma once

// The small pieces the command and message tables share: a call of a
// handler that is a member function or a static one, with its answer turned
// into a message result (none: 0, a bool: 1 or 0, a number as it is), and
// the type of a handler's first parameter.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace orvia::detail {

template <auto Handler, typename Owner, typename... Args>
decltype(auto) CallHandler(Owner& owner, Args&&... args)
{
    if constexpr (std::is_member_function_pointer_v<decltype(Handler)>)
        return (owner.*Handler)(std::forward<Args>(args)...);
    else
        return Handler(std::forward<Args>(args)...);
}

template <auto Handler, typename Owner, typename... Args>
intptr_t AnswerOf(Owner& owner, Args&&... args)
{
    using Result = decltype(CallHandler<Handler>(owner, std::forward<Args>(args)...));
    if constexpr (std::is_void_v<Result>) {
        CallHandler<Handler>(owner, std::forward<Args>(args)...);
        return 0;
    } else {
        return static_cast<intptr_t>(CallHandler<Handler>(owner, std::forward<Args>(args)...));
    }
}

template <typename Function>
struct FirstParameter;
template <typename R, typename P, typename... A>
struct FirstParameter<R (*)(P, A...)>
{
    using type = P;
};
template <typename R, typename C, typename P, typename... A>
struct FirstParameter<R (C::*)(P, A...)>
{
    using type = P;
};
template <typename R, typename C, typename P, typename... A>
struct FirstParameter<R (C::*)(P, A...) const>
{
    using type = P;
};

template <auto Handler>
using FirstParameterOf = typename FirstParameter<decltype(Handler)>::type;

} // namespace orvia::detail
