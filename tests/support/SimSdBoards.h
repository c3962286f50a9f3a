#pragma once

// The simulated SD boards for a test: the settings that choose them (their
// number, their product codes, the library folder bin/sdboard of the build)
// and, once the program has loaded the library, its recorder and knobs.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::test {

class SimSdBoards
{
public:
    // Writes the settings: `boards` simulated boards with `codes`.
    explicit SimSdBoards(int boards, const QString& codes = {});
    ~SimSdBoards();
    SimSdBoards(const SimSdBoards&) = delete;
    SimSdBoards& operator=(const SimSdBoards&) = delete;

    static std::string Folder();
    // Whether the program has the library loaded now.
    static bool Loaded();
    // The recorded lines (empty while the library is not loaded).
    static std::vector<std::string> Lines();
    // The recorded lines that start with `prefix`.
    static std::vector<std::string> LinesStartingWith(const std::string& prefix);
    static void ClearRecord();
    static void Set(const char* key, long long value);
    // The frames board `board` showed out of field memory, in the order it
    // showed them (its "field(board, buffer, frame)" lines): a frame once
    // however many fields it held, the fields before the first left out.
    static std::vector<int> ShownFrames(const std::vector<std::string>& lines, int board);
    // Board `board`'s GPIs `pins` change (bit p: pin p); false when nothing
    // took the change (no callback registered).
    static bool ChangeGpis(int board, uint32_t pins);
    // Board `board`'s picture (720 x 576 pixels), or null.
    static const uint32_t* Picture(int board);
};

} // namespace orvia::test
