#pragma once

// The simulated Zarn boards for a test: the settings that choose them (the
// board count, the library folder bin/zarnboard of the build), put back
// when the test ends, and, once the program has loaded the library, its
// recorder, knobs, GPI inputs and outputs, and the decks behind its ports.

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::test {

class SimZarnBoards
{
public:
    // Writes the settings: `boards` simulated boards.
    explicit SimZarnBoards(int boards);
    ~SimZarnBoards();
    SimZarnBoards(const SimZarnBoards&) = delete;
    SimZarnBoards& operator=(const SimZarnBoards&) = delete;

    static std::string Folder();
    static bool Loaded();
    static std::vector<std::string> Lines();
    static std::vector<std::string> LinesStartingWith(const std::string& prefix);
    static void ClearRecord();
    static void Set(const char* key, long long value);
    static bool RaiseGpi(int board, int index);
    static long long GpoCount(int board, int index);
    static int32_t DeckFrame(int board, int port);
    static int32_t DeckMode(int board, int port);
    static bool SetDeckTimeCode(int board, int port, uint32_t word);
};

} // namespace orvia::test
