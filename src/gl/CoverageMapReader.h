#pragma once

// CCoverageMapReader: reads a glyph's run-length coverage map line by line.
// The map uses the byte layout of 8-bit run-length compressed bitmaps, lines
// from top to bottom, with one byte of coverage (0 to 255) per pixel:
//
//   n, c (n 1 to 255)        a run of n pixels of coverage c
//   0, 0                     end of line
//   0, 1                     end of the map
//   0, 2, dx, dy             delta: the two bytes are skipped, the position stays
//   0, n (n 3 to 255), ...   n pixels with their own coverage each, then one
//                            filler byte when n is odd
//
// The reader never reads past the map's size: a map that ends without its
// end code ends there (as if the code stood there), and a truncated run or
// absolute block keeps only the bytes present. Runs of coverage 0 are not
// listed but move the position; positions past kMaxColumn are not listed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

struct CoverageRun
{
    int32_t x = 0;
    int32_t length = 0;
    uint8_t coverage = 0;
};

class CCoverageMapReader
{
public:
    // Columns beyond this are outside every surface: not listed.
    static constexpr int64_t kMaxColumn = 1 << 24;

    CCoverageMapReader(const uint8_t* map, std::size_t size) : m_map(map), m_size(map ? size : 0) {}

    // Whether the end of the map was reached (its code, or its last byte).
    bool Ended() const { return m_ended; }
    // Reads the next line, its first pixel at column `x`, into `runs`
    // (cleared first). False when the map had ended before the line.
    bool ReadLine(int32_t x, std::vector<CoverageRun>* runs);
    // Reads and discards one line; false when the map had ended before it.
    bool SkipLine();

private:
    bool Next(uint8_t* byte);
    void AddRun(int64_t x, int32_t length, uint8_t coverage, std::vector<CoverageRun>* runs) const;

    const uint8_t* m_map;
    std::size_t m_size;
    std::size_t m_position = 0;
    bool m_ended = false;
};

} // namespace orvia
