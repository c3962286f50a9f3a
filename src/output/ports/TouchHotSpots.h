#pragma once

// ITouchHotSpots: the hot spots of a node's transformation as a touch on an
// output meets them (the touch subsystem owns hot spots and their
// reactions). Installed as a service; without one a touch hits nothing.
//
// Implemented by: the touch subsystem (touch/hotspots/HotSpotRegistry.h)

#include "platform/services/ServiceSlot.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

class CNode;
class CTransformation;

namespace orvia {

class ITouchHotSpots
{
public:
    virtual ~ITouchHotSpots() = default;
    virtual int32_t CountHotSpots(const CNode& node, const CTransformation& transformation) const = 0;
    // Whether hot spot `index` is hit by the points at the node's `frame`
    // (one point for a touch, several for a stroke or gesture `name`).
    virtual bool IsHit(const CNode& node, const CTransformation& transformation, int32_t index,
                       const std::vector<QPointF>& points, int32_t frame, const QString& name) const = 0;
    // Runs every reaction of the hot spot, in order.
    virtual void Trigger(CNode& node, CTransformation& transformation, int32_t index) = 0;
    // A touch contact is in progress on the touch device (its clicks come
    // as touches: a mouse click made of one is not taken twice).
    virtual bool IsContactInProgress() const { return false; }
    // Whether mouse clicks on an output's own window count as touches
    // ("Preferences"/"EnableMouseGPU").
    virtual bool TakesMouseClicks() const { return true; }
};

} // namespace orvia
