#pragma once

// CMultiTouchLibrary: the binding of the multi-touch device library
// ("libNWMultiTouch.so", loaded by absolute path from the program's
// "Plugins" folder only, refused when it or the folder is writable by
// everyone). Its table holds the library's 44 entries in their order, each
// looked up by its name as the library spells it ("SetDlbClickTime" beside
// "GetDblClickTime"), plus the simulated devices' entry
// "SimulateTouchDevice". A missing library or entry makes every call
// through it do nothing and answer 0.
//
// The table is written once while the program starts and only read after;
// the library calls back on threads of its own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace orvia {
class CCheckedLibrary;
}

namespace orvia::touch {

class CMultiTouchLibrary
{
public:
    static constexpr const char* kFileName = "libNWMultiTouch.so";
    static constexpr int32_t kEntryCount = 44;
    // The entries the program calls, by their place in the table.
    enum Entry : int32_t
    {
        kSetConnectEventHandler = 0,
        kSetDisconnectEventHandler = 1,
        kOpenDevice = 2,
        kGetConnectedDeviceCount = 3,
        kGetConnectedDeviceID = 4,
        kGetTouchDeviceInfo = 5,
        kGetTouchScreenDimensions = 9,
        kCloseDevice = 10,
        kGetTouch = 11,
        kSetReportMode = 19,
    };
    static const char* const kEntryNames[kEntryCount];
    static constexpr const char* kSimulateEntryName = "SimulateTouchDevice";

    using HandlerFn = void (*)(int32_t device);
    using DataFn = void (*)(int32_t device, int32_t event, const void* data, int32_t mask, int32_t reserved);

    // The table as the library gave it; entries are C functions of the
    // types above, null when missing.
    struct Table
    {
        std::array<void*, kEntryCount> entries{};
        void* simulate = nullptr;
    };

    // No library: every call answers 0.
    CMultiTouchLibrary();
    // A table given whole (a device library of the caller's own).
    explicit CMultiTouchLibrary(const Table& table);
    ~CMultiTouchLibrary();
    CMultiTouchLibrary(const CMultiTouchLibrary&) = delete;
    CMultiTouchLibrary& operator=(const CMultiTouchLibrary&) = delete;

    // Loads "libNWMultiTouch.so" from `folder` and looks its entries up;
    // false (logged) when it cannot be loaded.
    bool Load(const std::string& folder);
    bool IsLoaded() const { return m_library != nullptr; }
    bool HasEntry(Entry entry) const { return m_table.entries[static_cast<size_t>(entry)] != nullptr; }

    void SetConnectEventHandler(HandlerFn handler) const;
    void SetDisconnectEventHandler(HandlerFn handler) const;
    int32_t OpenDevice(int32_t device, DataFn callback) const;
    int32_t GetConnectedDeviceCount() const;
    int32_t GetConnectedDeviceID(int32_t index) const;
    int32_t GetTouchDeviceInfo(int32_t device, int32_t info[6]) const;
    int32_t GetTouchScreenDimensions(int32_t device, float* x0, float* y0, float* x1, float* y1) const;
    int32_t CloseDevice(int32_t device) const;
    int32_t GetTouch(int32_t device, const void* data, void* record, int32_t mask, int32_t reserved) const;
    int32_t SetReportMode(int32_t device, int32_t mode) const;
    // The simulated devices' entry: device 0 makes a device of extents
    // (x, y) and answers its id; state 0 removes the device; states 1 to 3
    // put contact `contact` down, move it or lift it at (x, y).
    int32_t SimulateTouchDevice(int32_t device, int32_t state, int32_t contact, float x, float y) const;

    // Whether "GetConnectedDeviceCount" is there and counts a device.
    bool IsUTouchPresent() const;

private:
    template <typename Fn> Fn EntryAs(Entry entry) const
    {
        return reinterpret_cast<Fn>(m_table.entries[static_cast<size_t>(entry)]);
    }

    Table m_table;
    std::unique_ptr<CCheckedLibrary> m_library;
};

} // namespace orvia::touch
