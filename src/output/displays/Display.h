#pragma once

// Display: one display output of the machine's graphics adapters, with the
// monitor it drives and the list of modes it can show. The display collection
// makes and owns every display; a GPU output asks its display for the mode
// that stands for a video standard and switches to it.
//
// Modes are kept by index: 0, 1, 2 ... as the backend lists them, and the
// current-settings entry (index -1, key 0xFFFFFFFF) holding the mode shown
// when the list was built. Keys compare unsigned, so that entry comes last
// in every walk. At most one usable mode exists per depth, size and refresh
// (IsModeUsable); a mode below 24 bits a pixel or one the driver refuses
// under test stays listed but unusable.
//
// Mode changes are allowed only on a display the collection marks as an
// output screen ("GPU Output Screens"): the operator's own desktop monitors
// are never switched. A refused change is logged on "FB" like a failed one.

#include "gl/DisplayCS.h"
#include "output/displays/DisplayBackend.h"
#include "output/displays/Monitor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace orvia::Output {

class Display
{
public:
    // State flags of the device record.
    static constexpr uint32_t kStateAttached = 0x1;
    static constexpr uint32_t kStatePrimary = 0x4;
    static constexpr uint32_t kStateMirroring = 0x8;
    static constexpr uint32_t kStateRemovable = 0x20;
    static constexpr uint32_t kStateTsCompatible = 0x200000;
    static constexpr uint32_t kStateDisconnected = 0x2000000;
    static constexpr uint32_t kStateRemote = 0x4000000;
    // FindMode flag: scaling is not compared.
    static constexpr uint32_t kIgnoreScaling = 0x20000000;
    static constexpr int32_t kCurrentIndex = IDisplayBackend::kCurrentSettings;

    using ModeMap = std::map<uint32_t, std::unique_ptr<DisplayCS>>;

    Display(IDisplayBackend& backend, uint32_t outputIndex);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Reads the device record again; the device string keeps its first word
    // (the vendor), the rest becomes the model name. False when the backend
    // has no output of this index.
    bool Refresh();
    // The device name without its leading backslashes and dots (DISPLAY1).
    std::string GetShortName() const;
    const std::string& GetDeviceName() const { return m_device.deviceName; }
    const std::string& GetVendorName() const { return m_device.deviceString; }
    // Null when the adapter's name is one word.
    const char* GetModelName() const { return m_hasModel ? m_model.c_str() : nullptr; }
    // The model name, else the vendor, else the short name.
    std::string GetDisplayName() const;
    // Empty without a monitor.
    std::string GetMonitorId() const;
    Monitor* GetMonitor() const { return m_monitor.get(); }
    void SetMonitor(std::unique_ptr<Monitor> monitor) { m_monitor = std::move(monitor); }

    bool IsAttached() const { return (m_device.stateFlags & kStateAttached) != 0; }
    bool IsPrimary() const { return (m_device.stateFlags & kStatePrimary) != 0; }
    bool IsSecondary() const { return IsAttached() && !IsPrimary(); }
    bool IsMirroringDriver() const { return (m_device.stateFlags & kStateMirroring) != 0; }
    bool IsRemovable() const { return (m_device.stateFlags & kStateRemovable) != 0; }
    bool IsTsCompatible() const { return (m_device.stateFlags & kStateTsCompatible) != 0; }
    bool IsRemote() const { return (m_device.stateFlags & kStateRemote) != 0; }
    bool IsDisconnected() const { return (m_device.stateFlags & kStateDisconnected) != 0; }

    // All zero without a monitor.
    QRect GetMonitorRect() const;
    QRect GetWorkRect() const;

    // The mode record of `index`, null when not listed; kCurrentIndex first
    // reads the current mode again.
    DisplayCS* GetMode(int32_t index);
    const ModeMap& GetModes() const { return m_modes; }
    // Builds the list once (nothing when it is not empty).
    bool BuildModes();
    bool ClearModes();
    // The listed mode the display shows now. When only the current-settings
    // entry matches exactly, a listed mode differing in scaling alone is
    // switched to. False when the current mode cannot be read or matches none.
    bool GetCurrentModeIndex(int32_t* index);
    bool FindModeIndex(const CS& standard, int32_t* index) const { return FindModeForStandard(index, standard); }
    // Applies mode `index` for the session; the monitor follows it.
    bool ChangeMode(int32_t index);
    bool TestMode(int32_t index);
    bool IsMonitorUnchanged() const { return (m_flags & kMonitorUnchanged) != 0; }
    void SetMonitorUnchanged(bool unchanged);
    void Reset();

    bool EnumSettings(int32_t index, SDisplayMode* mode) const;
    // The usable listed mode of the same depth, size and refresh: an exact
    // match (same scaling, or kIgnoreScaling) ends the walk; else the last
    // partial one. False when none matches.
    bool FindMode(int32_t* index, const SDisplayMode& mode, uint32_t flags) const;
    // The first usable mode whose size equals the standard's and whose
    // refresh equals its frame rate exactly.
    bool FindModeForStandard(int32_t* index, const CS& standard) const;
    int32_t ChangeSettings(const SDisplayMode& mode, uint32_t flags);
    bool IsModeUsable(const SDisplayMode& mode);
    bool EnumDevice(DisplayDevice* device) const;

    uint32_t GetOutputIndex() const { return m_outputIndex; }
    // Set by the collection for the displays of "GPU Output Screens".
    void SetModeChangesAllowed(bool allowed) { m_modeChangesAllowed = allowed; }
    bool AreModeChangesAllowed() const { return m_modeChangesAllowed; }

private:
    static constexpr uint32_t kMonitorUnchanged = 1;
    static constexpr uint32_t kCurrentKey = 0xFFFFFFFFu;

    IDisplayBackend& m_backend;
    const uint32_t m_outputIndex;
    std::unique_ptr<Monitor> m_monitor;
    DisplayDevice m_device;
    std::string m_model;
    bool m_hasModel = false;
    ModeMap m_modes;
    uint32_t m_flags = kMonitorUnchanged;
    bool m_modeChangesAllowed = false;
};

} // namespace orvia::Output
