#pragma once

// CExternalLibrarySet: the device libraries of the program and what they
// drive. The first question that needs them (the frame-buffer manager's
// board count during start-up) searches the folder "Plugins" beside the
// program, depth first, entries in name order, each folder once: every
// regular file whose name ends in ".so" (any case) is loaded as a device
// library (CFrameBufferExternalLibrary), and those that load are kept in
// the order found. Then the libraries' streaming inputs are numbered 0, 1,
// 2 ... in that order (the streaming-video table).
//
// External output numbers run over the outputs of all libraries, the
// first library's first. Opening an output reserves it ("%s %d", its
// library's file name and local index + 1: CExternalDeviceReservation) and,
// for a main output, its downstream-only companion after it; an output
// reserved elsewhere does not open. The opened devices are kept in the
// device table until released.
//
// The application makes the set at start-up and installs it
// (Service<CExternalLibrarySet>); at shutdown, after the frame buffers have
// gone, it releases every device and unloads the libraries (the streaming
// inputs' texture sources are told first, so none holds a stream of an
// unloaded library). All of it runs on the user-interface thread; playout
// threads only look devices up, which never adds an entry.

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvia {

class CFrameBufferExternalCaller;
class CFrameBufferExternalLibrary;
class IStreamingVideo;

class CExternalLibrarySet
{
public:
    // Host output flags (GetExternalOutputFlags).
    static constexpr uint32_t kHostAlways = 0x1, kHostFlag2 = 0x2, kHostMain = 0x10000, kHostDownstream = 0x20000,
                              kHostFlag4 = 0x40000, kHostFlag8 = 0x80000, kHostFlag10 = 0x100000;

    // `pluginsFolder`: the folder searched (absolute).
    explicit CExternalLibrarySet(std::string pluginsFolder);
    ~CExternalLibrarySet();
    CExternalLibrarySet(const CExternalLibrarySet&) = delete;
    CExternalLibrarySet& operator=(const CExternalLibrarySet&) = delete;

    const std::string& PluginsFolder() const { return m_folder; }

    bool LoadExternalLibraries();
    bool SearchExternalLibraries(const std::string& folder);
    bool UnloadExternalLibraries();
    size_t GetLibraryCount() const { return m_libraries.size(); }
    CFrameBufferExternalLibrary* GetLibrary(size_t index) const;

    int32_t GetExternalOutputCount();
    // The owning library and the local index; null when no library owns `n`.
    CFrameBufferExternalLibrary* FindExternalOutput(int32_t n, int32_t* local) const;
    QString GetExternalOutputName(int32_t n) const;
    uint32_t GetExternalOutputFlags(int32_t n) const;
    int32_t GetExternalCompanionOutput(int32_t n) const;
    CFrameBufferExternalCaller* OpenExternalDevice(int32_t n, bool downstream);
    CFrameBufferExternalCaller* GetExternalDevice(int32_t n) const;
    bool ReleaseExternalDevice(int32_t n);
    void ReleaseExternalDevices();
    bool GetExternalBoardModel(int32_t n, int32_t* code) const;
    std::map<int32_t, IStreamingVideo*> GetStreamingVideoTable() const { return m_streams; }

    // Told before the libraries unload (the streaming inputs let their
    // sources go); one listener.
    void SetUnloadListener(std::function<void()> listener) { m_unloadListener = std::move(listener); }

private:
    void SearchFolder(const std::string& folder, std::vector<std::pair<uint64_t, uint64_t>>& searched);
    void BuildStreamingTable();
    static bool IsCompanion(CFrameBufferExternalLibrary& library, int32_t local);

    std::string m_folder;
    std::vector<std::unique_ptr<CFrameBufferExternalLibrary>> m_libraries;
    bool m_searched = false;
    std::map<int32_t, std::unique_ptr<CFrameBufferExternalCaller>> m_devices;
    std::map<int32_t, IStreamingVideo*> m_streams;
    std::function<void()> m_unloadListener;
};

} // namespace orvia
