#pragma once

// The reactions of a hot spot by kind: 0 a conditional-transition rules
// manager, 1 an activation, 2 a macro (transitions/reactions/Reaction.h).
// CreateReaction makes a new one of the kind for its owner scene;
// CloneReaction copies one of any kind (its owner, names, texts or rules).
// Both give null for any other kind.

#include <cstdint>
#include <memory>

class CReaction;
class CSceneGraph;

namespace orvia::touch {

std::unique_ptr<CReaction> CreateReaction(int32_t kind, CSceneGraph* owner);
std::unique_ptr<CReaction> CloneReaction(const CReaction& source);

} // namespace orvia::touch
