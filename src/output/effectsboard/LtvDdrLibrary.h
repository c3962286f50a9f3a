#pragma once

// CLtvDdrLibrary: the process's one binding of the effects boards' driver
// library "LtvDdr.so" (LtvDdrAbi.h) and of the optional JIT graphics
// library, the file of the loaded plug-in titled "Rondel Vexo".
//
// Where the driver comes from: the program's own folder only, by absolute
// path through the platform's checked loader. Simulated boards: the setting
// "Simulated Vexo Boards" (section "Settings", 0 to 4, default 0) above 0
// chooses the simulated driver built into effectsboard/ beside the program,
// which is told how many boards to simulate; "Simulated Vexo2 Boards" says
// how many of them, from the first, are of the second model.
// "Simulated Vexo JIT" (default 0) set beside simulated boards puts the
// simulated JIT graphics library (effectsboard/LeitchJit.so beside the
// program) in place of the plug-in's file.
//
// Load results: 0, or the failure as an HRESULT (the library missing or
// refused: 0x8007007E; an entry missing: 0x8007007F). Both are logged on
// "SplashScreen" at level 7, success at level 1.
//
// Threads: loading and unloading happen on the user-interface thread; the
// entry table is read by the pipeline threads only while a board is open.

#include "output/effectsboard/LtvDdrEntries.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace orvia {

class CCheckedLibrary;

struct LtvDdrSettings
{
    std::string programFolder;
    int32_t simulatedBoards = 0; // "Simulated Vexo Boards", 0 to 4
    int32_t simulatedVexo2 = 0;  // "Simulated Vexo2 Boards"
    bool simulatedJit = false;   // "Simulated Vexo JIT", with simulated boards only

    static LtvDdrSettings Read();
    // The driver's full path.
    std::string DriverPath() const;
    // The simulated JIT library's full path, empty when the plug-in's file is used.
    std::string SimulatedJitPath() const;
};

class CLtvDdrLibrary
{
public:
    static constexpr const char* kLibraryName = "LtvDdr.so";
    static constexpr const char* kSimulatedFolder = "effectsboard";
    static constexpr const char* kSimulatedJitName = "LeitchJit.so";
    static constexpr int32_t kMaxSimulatedBoards = 4;
    static constexpr int32_t kVersionTextSize = 64;
    static constexpr HRESULT kModuleNotFound = static_cast<HRESULT>(0x8007007Eu);
    static constexpr HRESULT kProcNotFound = static_cast<HRESULT>(0x8007007Fu);

    // What hears the JIT library's callbacks (on the JIT library's threads):
    // a frame on air, a stream's lost fields. E_INVALIDARG without a listener.
    using PostListener = std::function<HRESULT(int32_t device, int32_t frame)>;
    using StreamErrorListener =
        std::function<HRESULT(int32_t device, int32_t objectType, int32_t objectIndex, int32_t frame)>;

    static CLtvDdrLibrary& Process();

    // Once per process: 0 at once when loaded.
    HRESULT LoadLtvDdrLibrary(const LtvDdrSettings& settings);
    // The JIT library of the "Rondel Vexo" plug-in (or the simulated one);
    // E_FAIL without one.
    HRESULT LoadJitLibrary(const LtvDdrSettings& settings);
    // Both, in that order: the driver's result.
    HRESULT LoadLeitchLibraries(const LtvDdrSettings& settings);
    // Frees both; every call answers E_NOTIMPL until they are loaded again.
    void UnloadLeitchLibraries();
    // Loads both, then asks the driver: 0 when it cannot answer.
    int32_t CountVexoBoards(const LtvDdrSettings& settings);

    // The driver's version text, its " Build " written as ".": E_NOTIMPL
    // when the driver does not tell it, E_POINTER without `text`.
    HRESULT GetLtvDdrVersion(std::string* text) const;
    bool IsLoaded() const;
    bool UsesJitLibrary() const;
    const CLtvDdrEntries& Entries() const { return m_entries; }
    LtvJitEntries JitEntries() const;
    // The devices the driver reports, through its exception guard: a driver
    // that throws loses the entry (E_NOTIMPL from then on).
    HRESULT QueryNumDevices(int32_t* count);

    void SetPostListener(PostListener listener);
    void SetStreamErrorListener(StreamErrorListener listener);

private:
    CLtvDdrLibrary() = default;
    void ConfigureSimulation(const LtvDdrSettings& settings) const;
    static int32_t PostTrampoline(int32_t device, int32_t reserved, int32_t frame);
    static int32_t StreamErrorTrampoline(int32_t device, int32_t objectType, int32_t objectIndex, int32_t frame);
    void UnloadJit();

    mutable std::mutex m_stateLock; // guards the modules, the entries' reloads and the listeners
    std::unique_ptr<CCheckedLibrary> m_driver;
    std::unique_ptr<CCheckedLibrary> m_jit;
    CLtvDdrEntries m_entries;
    LtvJitEntries m_jitEntries;
    PostListener m_postListener;
    StreamErrorListener m_streamErrorListener;
    bool m_queryFaultShown = false;
};

} // namespace orvia
