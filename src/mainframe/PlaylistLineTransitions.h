#pragma once

// PlaylistLineTransitions: what UWM_APPLY_LINE_TRANSITIONS carries to the
// main frame before a playlist line's take: the line's transition pair
// name ("In/Out": the cut effect into the line before the first "/", the
// one out of it after).

#include <QString>

namespace orvia {

struct PlaylistLineTransitions
{
    QString pairName;
};

} // namespace orvia
