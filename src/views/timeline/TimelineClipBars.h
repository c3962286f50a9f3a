#pragma once

// The end of a clip object's bar. A clip that is not on a clip server ends
// its bar at start + the clip's length once its out point is set. A
// clip-server clip shorter than the servers' shortest cut list (its out
// point set) is lengthened to that minimum: the node's end and the clip's
// out point follow (through the clip servers' service; without one no clip
// is a clip-server clip).

class CNode;

namespace orvia::timeline {

class CTimelineFrame;

// The bar's right end x for the node (x2 for any other object).
int ClipBarEnd(CNode& node, const CTimelineFrame& frame, int x2);

} // namespace orvia::timeline
