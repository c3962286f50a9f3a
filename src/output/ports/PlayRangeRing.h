#pragma once

// The ring of frame slots an output's frame-range play fills for the editing
// host: the play item's ring (scene/ports/PlayRangeRing.h), one interface for
// the item that keeps it and the output that fills it.

#include "scene/ports/PlayRangeRing.h"
