#pragma once

// The board switches of the command line: the first argument (after the
// program) that, upper-cased, begins with "-SD", "-HD" or "-FB" is followed
// by one-digit numbers; "0" is skipped and the first other character ends the
// list. "-SD" n picks older SD board n (entry n - 1, n up to the SD count),
// "-HD" n the n-th output after the SD boards, "-FB" n any output by its
// position (n up to the total). Once any switch is given, only the outputs
// listed are used.

#include <QStringList>

#include <array>
#include <cstdint>

namespace orvia {

struct BoardSwitches
{
    bool named = false;                 // a switch was given
    std::array<bool, 8> selected{};     // entries the switches picked
};

BoardSwitches ReadBoardSwitches(const QStringList& arguments, int32_t sdCount, int32_t totalCount);
// "-CREATEVO" anywhere in the upper-cased command line.
bool HasCreateVirtualOutputSwitch(const QStringList& arguments);

} // namespace orvia
