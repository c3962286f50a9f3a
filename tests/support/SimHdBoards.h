#pragma once

// The simulated HD boards for a test: the settings that choose them (their
// number, the driver folder bin/hdboard of the build) and, once the program
// has loaded the driver, its recorder, knobs, registers and counters.

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::test {

class SimHdBoards
{
public:
    // Writes the settings: `boards` simulated boards.
    explicit SimHdBoards(int boards);
    ~SimHdBoards();
    SimHdBoards(const SimHdBoards&) = delete;
    SimHdBoards& operator=(const SimHdBoards&) = delete;

    static std::string Folder();
    static bool Loaded();
    // The recorded lines (empty while the driver is not loaded), and those
    // that start with `prefix`.
    static std::vector<std::string> Lines();
    static std::vector<std::string> LinesStartingWith(const std::string& prefix);
    static void ClearRecord();
    static void Set(const char* key, long long value);
    static uint32_t Register(int board, int bar, uint32_t offset);
    static void Poke(int board, int bar, uint32_t offset, uint32_t value);
    static long long FramesWritten(int board);
    static long long FramesAired(int board);
    static long long LateFrames(int board);
    static void SetInputs(int board, uint32_t inputs);
    static uint32_t GpioState(int board);
    static uint32_t GpoLevels(int board);
};

} // namespace orvia::test
