#pragma once

// CSdBoardLibrary: the process's one binding of the SD board access library
// "BlixBoardDCAL.so". Loaded by the first board channel (CBlixInterface)
// made while none is loaded, released with the last one; the channel lock
// that serialises every writing, breaking and reading call into the library
// lives with it.
//
// Where it comes from: the program's own folder, else the folder the setting
// "SD Board Library Folder" names (section "Settings"), both by absolute
// path through the platform's checked loader; the process's current folder
// is never changed. Before it is loaded, the two kernel drivers it needs
// ("tmman" and "pelmarlmem") must be listed in /proc/modules, or in the
// file the setting "SD Board Driver List" names.
//
// Simulated boards: the setting "Simulated SD Boards" (0 to 4, default 0)
// above 0 chooses the simulated board library (sim/sdboard/, built into
// bin/sdboard/ beside the program): its folder is the library folder unless
// "SD Board Library Folder" names another, its "modules" file is the driver
// list unless "SD Board Driver List" names another, and it is told how many
// boards to simulate and their product codes ("Simulated SD Board Product
// Codes": decimal codes separated by commas, 2048 for each one not given).

#include "output/sdboard/SdBoardEntries.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvia {

class CCheckedLibrary;

// The settings the load reads.
struct SdBoardSettings
{
    std::string programFolder;
    std::string libraryFolder;   // "SD Board Library Folder" (empty: none)
    std::string driverList;      // "SD Board Driver List" (empty: the default)
    int32_t simulatedBoards = 0; // "Simulated SD Boards", 0 to 4
    std::vector<int32_t> simulatedProductCodes;

    // From the settings store and the running program's folder.
    static SdBoardSettings Read();
    // The folder searched after the program's own (empty: none).
    std::string SecondFolder() const;
    // The drivers' list to read.
    std::string DriverListPath() const;
};

class CSdBoardLibrary
{
public:
    // LoadBoardLibrary's answers.
    static constexpr int32_t kLoaded = 0;
    static constexpr int32_t kDriversMissing = 1;
    static constexpr int32_t kLibraryMissing = 3;
    static constexpr int32_t kNotLoadable = 4;
    static constexpr const char* kLibraryName = "BlixBoardDCAL.so";
    static constexpr int32_t kMaxSimulatedBoards = 4;

    // The process's binding.
    static CSdBoardLibrary& Process();

    // A board channel is made (`settings` for the load when none is
    // loaded): the load's answer, kLoaded when the library was loaded already.
    int32_t Acquire(const SdBoardSettings& settings);
    // A board channel goes; the last one unloads the library.
    void Release();

    // Loads and binds the library (the steps and answers above).
    int32_t Load(const SdBoardSettings& settings);
    // Frees the library; every entry back to null.
    void Unload();
    bool IsLoaded() const;
    const CSdBoardEntries& Entries() const { return m_entries; }
    // The number of boards the library reports (0 while none is loaded).
    int32_t BoardCount() const;
    // The lock every writing, breaking or reading call into the library takes.
    std::mutex& ChannelLock() { return m_channelLock; }
    // The folders boot images are looked for in: the program's, then the library's.
    std::string ProgramFolder() const { return m_programFolder; }
    std::string LibraryFolder() const { return m_libraryFolder; }

    // The boards the library reports, for the board search: counted on the
    // loaded library, or loaded for the count and released again.
    int32_t CountBoards(const SdBoardSettings& settings);

    // True when both drivers are listed in the file `listPath` (lines in
    // /proc/modules form: the module name first, lower case, without ".ko").
    static bool CheckBoardDrivers(const std::string& listPath);

private:
    CSdBoardLibrary() = default;
    void ConfigureSimulation(const SdBoardSettings& settings) const;

    mutable std::mutex m_stateLock; // guards the handle and the channel count
    std::unique_ptr<CCheckedLibrary> m_library;
    CSdBoardEntries m_entries;
    int32_t m_channels = 0;
    std::string m_programFolder;
    std::string m_libraryFolder;
    std::mutex m_channelLock;
};

} // namespace orvia
