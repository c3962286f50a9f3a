#pragma once

// IOverlayLayer: the touch overlay layer of an output, drawn over its
// scenes. The touch subsystem creates it for a frame buffer (from the
// description of the touch device) and hands it to the frame buffer, which
// owns it from then on (CFrameBuffer::SetOverlayLayer). The scenes on the
// output ask the frame buffer to refresh the layer after every bookkeeping
// render pass, which the frame buffer passes on to the layer's object.
//
// Called on the thread that draws the output.
//
// Implemented by: the touch subsystem (touch/layers/TouchOverlayLayer.h,
// touch/TouchLibraries.h)

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

class IOverlayLayer
{
public:
    virtual ~IOverlayLayer() = default;
    // Refreshes the layer's object so that it follows the frame just drawn;
    // false when the layer has no object now (no device attached).
    virtual bool RefreshLayerObject() = 0;
    // The play of the output: output begins, each frame begins (before its
    // passes), output ends. A layer that draws nothing of its own around a
    // play keeps these as they are.
    enum class OutputEvent
    {
        OutputBegins,
        FrameBegins,
        OutputEnds
    };
    virtual void OnOutputEvent(OutputEvent event) { (void)event; }

    // The calibration rectangle that maps touch-screen coordinates onto the
    // output, as left, right, top, bottom. Setting places the calibrator's
    // four corners at (left, top), (right, top), (left, bottom), (right,
    // bottom); reading gives their bounding box (top the largest y). Both
    // answer false when the layer has no calibrator.
    virtual bool GetCalibratorRect(float rect[4]) const
    {
        (void)rect;
        return false;
    }
    virtual bool SetCalibratorRect(const float rect[4])
    {
        (void)rect;
        return false;
    }
    // Whether the layer draws where the screen was last touched.
    virtual bool GetDrawTouchLoc() const { return false; }
    virtual void SetDrawTouchLoc(bool draw) { (void)draw; }
    // Attaches the touch screen of that name (one of ITouchScreenMap's), or
    // with an empty name detaches the layer's device.
    virtual void AttachTouchScreen(const QString& name) { (void)name; }
    // The attached touch screen's name ("" for none).
    virtual QString GetTouchScreenName() const { return {}; }
};

// ITouchScreenMap: the touch screens the touch subsystem found, a service.
// An output's touch screen is chosen by its place in this list (from 1).
class ITouchScreenMap
{
public:
    struct TouchScreen
    {
        QString name;
        bool hasDevice = false; // an entry whose device is gone cannot be attached
    };
    virtual ~ITouchScreenMap() = default;
    // In the map's key order.
    virtual std::vector<TouchScreen> GetTouchScreens() const = 0;
};

// IOverlayLayerFactory: the touch subsystem's maker of overlay layers, a
// service. An output that has one from its start (the virtual output) asks
// it when it is made; without the service (or a null answer) the output has
// no overlay layer.
class IOverlayLayerFactory
{
public:
    virtual ~IOverlayLayerFactory() = default;
    virtual std::unique_ptr<IOverlayLayer> CreateOverlayLayer(int32_t frameBuffer) = 0;
};

} // namespace orvia
