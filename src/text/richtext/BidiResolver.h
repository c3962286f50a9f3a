#pragma once

// BidiResolver: the embedding levels and visual order of a paragraph, after
// the Unicode Bidirectional Algorithm's implicit rules: the paragraph is one
// level run at its base level (0 left-to-right, 1 right-to-left), with
//   W1-W7  weak types (marks, numbers and their separators and terminators),
//   N1-N2  neutrals between strong types,
//   I1-I2  implicit levels,
//   L1     separators and trailing white space back to the base level (per line),
//   L2     reversal of runs from the highest level to the lowest odd one.
// Boundary neutrals (BN) are skipped by the weak and neutral rules and take
// the level of the character before them.

#include "text/richtext/BidiClassTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

class BidiResolver
{
public:
    // One level per character.
    static std::vector<uint8_t> ResolveLevels(const std::vector<BidiClass>& classes, uint8_t baseLevel);
    // Rule L1 on the characters [begin, end) of one line: segment and
    // paragraph separators, white space before them and white space at the
    // end of the line get the base level. `classes` are the original types.
    static void ResetLineEndLevels(const std::vector<BidiClass>& classes, std::vector<uint8_t>& levels,
                                   size_t begin, size_t end, uint8_t baseLevel);
    // Rule L2 on a line of runs given by their levels (logical order): the
    // logical index of each run, from left to right.
    static std::vector<int32_t> VisualOrder(const std::vector<uint8_t>& runLevels);
};

} // namespace orvia
