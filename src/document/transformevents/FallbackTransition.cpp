#include "document/transformevents/FallbackTransition.h"

#include <mutex>

namespace orvia {

namespace {

// The name and the lock that guards it (the operator's dialog writes it,
// activations on the canvas read it).
struct FallbackTransitionState
{
    std::mutex lock;
    QString name = kNoFallbackTransition;
};

FallbackTransitionState& FallbackState()
{
    static FallbackTransitionState state;
    return state;
}

} // namespace

QString FallbackTransitionName()
{
    FallbackTransitionState& state = FallbackState();
    const std::lock_guard<std::mutex> guard(state.lock);
    return state.name;
}

void SetFallbackTransitionName(const QString& name)
{
    FallbackTransitionState& state = FallbackState();
    const std::lock_guard<std::mutex> guard(state.lock);
    state.name = name.trimmed().isEmpty() ? kNoFallbackTransition : name.trimmed();
}

} // namespace orvia
