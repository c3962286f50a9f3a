#pragma once

// DisplayCollection: the machine's display outputs (Display), by device
// name in byte order, with their monitors and mode lists; one per process, a
// service filled at start-up before the frame buffers and emptied first at
// shutdown. It reads the windowing system through its backend.
//
// The output screens are the displays named by the setting "GPU Output
// Screens" (short names, DISPLAY2 or HDMI-1, comma separated, compared
// without case): only they change modes, and each one that is not the
// primary display is a GPU output, numbered by its place among them.
//
// Refresh deletes and makes again every display, monitor and mode record:
// pointers to the old ones are then invalid. No lock: the user-interface
// thread fills and reads it.

#include "output/displays/Display.h"

#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace orvia::Output {

class DisplayCollection
{
public:
    // The settings section and value of the output screens.
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr const char* kOutputScreensValue = "GPU Output Screens";

    explicit DisplayCollection(std::unique_ptr<IDisplayBackend> backend);
    ~DisplayCollection();
    DisplayCollection(const DisplayCollection&) = delete;
    DisplayCollection& operator=(const DisplayCollection&) = delete;

    void Clear();
    // Clear, then the displays and their monitors read again; the result of
    // the monitor walk.
    bool Refresh();
    // False for null; a device name already present keeps its first display
    // (the new one is dropped).
    bool Add(std::unique_ptr<Display> display);
    int32_t GetCount() const { return static_cast<int32_t>(m_displays.size()); }
    int32_t GetSecondaryCount() const;
    Display* FindByDeviceName(const std::string& name) const;
    // By position in device-name order, whatever the state.
    Display* GetAt(int32_t position) const;
    // The first display whose monitor's id equals `id` without case.
    Display* FindByMonitorId(const std::string& id) const;
    // By position among the secondary displays.
    Display* GetDisplay(int32_t position) const;
    Display* GetPrimary() const;
    // Reads the monitors again and compares them with those kept: false when
    // one moved or was resized, or a display gained or lost its monitor.
    bool IsMonitorLayoutUnchanged();
    bool EnumerateDisplays();
    bool EnumerateMonitors();
    bool AreAllMonitorsUnchanged() const;
    void SetAllMonitorsUnchanged(bool unchanged);

    // The output screens (the setting's names); applied to the displays now
    // and after every refresh.
    void SetOutputScreens(const QStringList& shortNames);
    // The setting read from the settings store.
    static QStringList ReadOutputScreens();
    bool IsOutputScreen(const Display& display) const;
    // The GPU outputs: output screens that are not the primary display.
    int32_t GetOutputCount() const;
    Display* GetOutputDisplay(int32_t position) const;

    IDisplayBackend& GetBackend() { return *m_backend; }

private:
    void ApplyOutputScreens();

    std::unique_ptr<IDisplayBackend> m_backend;
    std::map<std::string, std::unique_ptr<Display>> m_displays;
    QStringList m_outputScreens;
};

} // namespace orvia::Output
