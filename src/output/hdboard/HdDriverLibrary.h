#pragma once

// CHdDriverLibrary: the process's one binding of the HD board driver
// library "SolvaneHDD.so" (HdDriverAbi.h). Every HD board output
// (CFrameBufferSolvaneHD) made while none is loaded loads it; the last one
// that closes its board frees it.
//
// Where it comes from: the program's own folder, else the folder the setting
// "HD Board Library Folder" names (section "Settings"), both by absolute
// path through the platform's checked loader; the process's current folder
// is never changed. Simulated boards: the setting "Simulated HD Boards" (0 to
// 4, default 0) above 0 chooses the simulated driver (built into bin/hdboard/
// beside the program), which is told how many boards to simulate.
//
// Per board it keeps the output that owns the board and the last frame the
// board reported on air; the driver's frame notification (on the driver's
// own thread) reaches the owner through it.
//
// Threads: loading, unloading and owning boards happen on the user-interface
// thread; the notification takes the owners' lock only.

#include "output/hdboard/HdDriverEntries.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvia {

class CCheckedLibrary;

// What hears one board's frame notifications: frame `frame` reached air,
// the board's report before it being `previous` (-1: none since the start).
class IHdBoardOwner
{
public:
    virtual ~IHdBoardOwner() = default;
    virtual void OnFrameNotified(int32_t previous, int32_t frame) = 0;
    // The owner's frame-buffer number.
    virtual int32_t OwnerNumber() const = 0;
};

// The settings the load reads.
struct HdDriverSettings
{
    std::string programFolder;
    std::string libraryFolder;   // "HD Board Library Folder" (empty: none)
    int32_t simulatedBoards = 0; // "Simulated HD Boards", 0 to 4

    // From the settings store and the running program's folder.
    static HdDriverSettings Read();
    // The folder searched after the program's own (empty: none).
    std::string SecondFolder() const;
};

class CHdDriverLibrary
{
public:
    // Load's answers.
    static constexpr int32_t kLoaded = 0;
    static constexpr int32_t kLibraryMissing = 3;
    static constexpr int32_t kNotLoadable = 4;
    static constexpr const char* kLibraryName = "SolvaneHDD.so";
    static constexpr int32_t kMaxSimulatedBoards = 4;
    static constexpr int32_t kMaxBoards = 8;

    // The process's binding.
    static CHdDriverLibrary& Process();

    // An output uses the library (loaded first when it is not): the load's
    // answer, kLoaded when it was loaded already.
    int32_t Acquire(const HdDriverSettings& settings);
    // An output is done with it; the last one frees it.
    void Release();
    bool IsLoaded() const;
    const CHdDriverEntries& Entries() const { return m_entries; }
    std::string ProgramFolder() const;

    // The number of boards (the board search): the loaded library's count,
    // or the library loaded for the count and freed again; 0 without the
    // library. Kept for the process while the settings stay the same.
    int32_t CountBoards(const HdDriverSettings& settings);

    // The output that owns `board`, or null; Own(board, null) gives it up.
    bool Own(int32_t board, IHdBoardOwner* owner);
    IHdBoardOwner* Owner(int32_t board) const;
    // The boards some output owns, in board order.
    std::vector<int32_t> OwnedBoards() const;
    void ResetLastFrame(int32_t board);
    // The driver's notification: a frame on air (kind 1, a frame other than
    // -1) becomes the board's last frame and goes to its owner; other kinds
    // are ignored, and logged when they are not a driver's known ones.
    void Dispatch(int32_t kind, int32_t board, int32_t frame);
    // The C callback the driver is given.
    static void Notify(int32_t kind, int32_t board, int32_t frame);

private:
    CHdDriverLibrary() = default;
    int32_t Load(const HdDriverSettings& settings);
    void Unload();
    void ConfigureSimulation(const HdDriverSettings& settings) const;
    static std::string SettingsKey(const HdDriverSettings& settings);

    mutable std::mutex m_stateLock; // guards the library, the users and the board count
    std::unique_ptr<CCheckedLibrary> m_library;
    CHdDriverEntries m_entries;
    int32_t m_users = 0;
    std::string m_programFolder;
    int32_t m_boardCount = -1;
    std::string m_countKey;
    mutable std::mutex m_ownerLock; // guards m_owners and m_lastFrames
    std::array<IHdBoardOwner*, kMaxBoards> m_owners{};
    std::array<int32_t, kMaxBoards> m_lastFrames{-1, -1, -1, -1, -1, -1, -1, -1};
};

// `name` in `folder` (a slash between them when it has none).
std::string JoinHdPath(const std::string& folder, const char* name);

} // namespace orvia
