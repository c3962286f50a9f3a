#pragma once

// PlaylistLineTransitions: what UWM_SCENE_CUT_EFFECTS with wParam
// kPlaylistLineTransitionsMode carries to the main frame before a playlist
// line's take: the line's transition pair
// name ("In/Out": the cut effect into the line before the first "/", the
// one out of it after) and the line's own parameters of each side (null:
// the kind's defaults).

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {

class CCutEffectParams;

// The wParam of UWM_SCENE_CUT_EFFECTS that carries a playlist line's pair.
constexpr uintptr_t kPlaylistLineTransitionsMode = 3;

struct PlaylistLineTransitions
{
    QString pairName;
    std::shared_ptr<const CCutEffectParams> inParams;
    std::shared_ptr<const CCutEffectParams> outParams;
};

} // namespace orvia
