#pragma once

// The lists of the hardware sheet's "Setup Output Configuration" page: the
// video output standards a board offers (text and standard word: rate code
// * 256 + scan code * 16 + standard number) and the genlock sources of its
// reference mask. An external device offers only the words it supports
// (the `supports` test); the HD board family ("hd") has its own names.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvia::ui {

struct OutputListChoice
{
    QString text;
    uint32_t data = 0;
};
using OutputChoices = std::vector<OutputListChoice>;
using StandardSupport = std::function<bool(uint32_t word)>;

// SD: an external device "NTSC", "NTSC 16:9", "NTSCp", "PAL", "PAL 16:9"
// as supported; the HD board family "NTSC / 59.94" and "PAL / 50"; other
// boards "NTSC" and "PAL".
void AddSdStandards(OutputChoices& list, bool external, bool hd, const StandardSupport& supports);
// HD: an external device the thirty HD words as supported; the HD board
// family its five 60 Hz ones; other boards those and the 50 Hz and film ones.
void AddHdStandards(OutputChoices& list, bool external, bool hd, const StandardSupport& supports);
// A GPU output's display modes (mode j: j * 65536 + 2310), then "Match Canvas".
void AddCanvasStandards(OutputChoices& list, const std::vector<QString>& displayModes);
// The genlock sources of `mask` (bit n: source n), named as the board
// family names them.
OutputChoices GenlockChoices(int32_t mask, bool hd);

inline constexpr uint32_t kMatchCanvasStandard = 6;
inline constexpr uint32_t kDisplayModeStandard = 2310;
inline constexpr uint32_t kDisplayModeStep = 65536;

} // namespace orvia::ui
