#pragma once

// The fallback transition: when a transition is activated on the canvas,
// every node outside it that the fallback transition contains enters the
// fallback transition. The name is one for the whole program ("<None>"
// until the operator's "Transition Options" change it; "Default" or the
// name of any transition). Any thread.

#include <QString>

namespace orvia {

inline const QString kNoFallbackTransition = QStringLiteral("<None>");

QString FallbackTransitionName();
// An empty name counts as "<None>".
void SetFallbackTransitionName(const QString& name);

} // namespace orvia
