#pragma once

// IOutputStage: the first part of an output frame. Before the frame is
// drawn it answers what is on air as plain values (OnAirFrame) and applies
// the requests that take effect before the drawing (an update entering
// without its cut effect); once the frame is drawn it applies what the
// drawn entries say (cut effects moved on or ended, output frames moved
// on). It is never called while the compositor draws or a consumer takes
// the frame. The play items' own stage is CPlayItemStage.

#include <vector>

namespace orvia {

class CPlayItem;
class IStageOutput;
struct OnAirFrame;

class IOutputStage
{
public:
    virtual ~IOutputStage() = default;
    // Fills `frame` (cleared first) with the passes of `items` on `output`.
    virtual void Stage(const std::vector<CPlayItem*>& items, const IStageOutput& output, OnAirFrame& frame) = 0;
    // Applies the drawn frame to its items.
    virtual void Settle(const OnAirFrame& frame) = 0;
};

} // namespace orvia
