#pragma once

// CTouchLibraries: the touch subsystem as the program starts and ends it.
// It installs the hot-spot services (the transformations' managers, the
// automation's managers, the outputs' touch dispatch), the maker of the
// outputs' overlay layers and the map of the touch screens found, and runs
// the sensor families: Initialize at start (early, before the command
// line's registration switches), Shutdown at exit.
//
// An output's layer comes from its stored assignment: the value
// "Touch Framebuffer %i" ("Preferences") names a sensor; the sensor's kind
// gives the layer's kind. A touch screen is attached by name.
//
// The families: MT7 (the trace and stroke libraries from the "Plugins"
// folder, with "Simulated MT7 Sensors" simulated sensors, "Preferences", 0
// by default; the stroke definitions "testtouch.xml" beside the program),
// then UTouch (the multi-touch library from the "Plugins" folder, with
// "Simulated Multi-Touch Devices" simulated devices, 0 by default), then
// HID.
//
// User-interface thread, except CreateOverlayLayer, which an output calls
// while it is made (on the user-interface thread too).

#include "output/ports/OverlayLayer.h"
#include "touch/hid/HidSensors.h"
#include "touch/hotspots/HotSpotRegistry.h"
#include "touch/layers/TouchOverlayLayer.h"
#include "touch/mt7/MT7Sensors.h"
#include "touch/utouch/UTouchSensors.h"

#include <memory>
#include <string>
#include <vector>

namespace orvia::touch {

class CTouchLibraries final : public IOverlayLayerFactory, public ITouchScreenMap
{
public:
    CTouchLibraries();
    ~CTouchLibraries() override;
    CTouchLibraries(const CTouchLibraries&) = delete;
    CTouchLibraries& operator=(const CTouchLibraries&) = delete;

    // Where layers deliver: the output of a number (the application's
    // frame-buffer manager's).
    void SetOutputSource(COverlayLayer::OutputSource outputs) { m_outputs = std::move(outputs); }
    void SetStrokeSource(COverlayLayer::StrokeSource strokes) { m_strokes = std::move(strokes); }
    // The folder the device libraries are loaded from (the "Plugins"
    // folder beside the program).
    void SetLibraryFolder(std::string folder) { m_libraryFolder = std::move(folder); }
    // The MT7 stroke definitions' file.
    void SetStrokeFile(std::string path) { m_strokeFile = std::move(path); }
    // Where the HID family looks for the touch monitor (the first secondary
    // screen and a touch screen device, by default).
    void SetScreenSource(CHidSensors::ScreenSource screens, CHidSensors::DeviceCheck devices);

    // The touch mode from the settings, the displays on when
    // "DisableMonitor" is 1, the HID family started.
    void Initialize();
    // The sensor families end; layers still held by outputs go with them.
    void Shutdown();

    CHotSpotRegistry& HotSpots() { return m_hotSpots; }
    CHidSensors& HidSensors() { return *m_hid; }
    CUTouchSensors& UTouchSensors() { return m_utouch; }
    CMT7Sensors& MT7Sensors() { return m_mt7; }

    // Every sensor of the families found, with the output it is bound to
    // (-1 unbound), in family order.
    struct SensorEntry
    {
        CTouchSensor* sensor = nullptr;
        int32_t output = -1;
    };
    std::vector<SensorEntry> CollectTouchSensors() const;

    // A layer of the kind for the output (1 test, 2 MT7, 3 UTouch, 4 HID); null for another.
    std::unique_ptr<COverlayLayer> OverlayFactory(int32_t kind, int32_t frameBuffer);

    // ---- IOverlayLayerFactory ----
    std::unique_ptr<IOverlayLayer> CreateOverlayLayer(int32_t frameBuffer) override;
    // ---- ITouchScreenMap ----
    std::vector<TouchScreen> GetTouchScreens() const override;

private:
    CHotSpotRegistry m_hotSpots;
    std::unique_ptr<CHidSensors> m_hid;
    CUTouchSensors m_utouch;
    CMT7Sensors m_mt7;
    std::string m_strokeFile;
    COverlayLayer::OutputSource m_outputs;
    COverlayLayer::StrokeSource m_strokes;
    std::string m_libraryFolder;
};

} // namespace orvia::touch
