#pragma once

// The stored form of the user's shortcut keys (setting value "Keyboard", a
// binary value): an archive of a 32-bit word array, that is its element
// count (16 bits, or 0xFFFF followed by 32 bits) and the words,
// little-endian. The words are a header (number of commands << 16 | 0xFFFF)
// and, for each command, (number of combinations << 16 | command id)
// followed by its combinations in their packed form. Only combinations that
// are not locked are stored.
//
// The reader takes outside input (the settings file): it reads at most
// kMaxKeyboardValueBytes and answers a short or inconsistent value with an
// error, never by reading past its end.

#include "ui/accel/AccelsOb.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::ui {

inline constexpr size_t kMaxKeyboardValueBytes = 4096;

struct StoredCommandKeys
{
    uint16_t command = 0;
    std::vector<CAccelsOb> accels;
    bool operator==(const StoredCommandKeys&) const = default;
};

enum class KeyboardValueRead {
    Commands, // the commands were read (possibly none)
    NoHeader, // the words hold no header: the value is ignored
    Malformed // too long, or a count, header or combination beyond the data
};

// Reads the value's commands into `commands` (emptied first). `error` says
// what was wrong for Malformed.
KeyboardValueRead ReadKeyboardValue(const std::vector<uint8_t>& bytes, std::vector<StoredCommandKeys>& commands,
                                    QString* error = nullptr);
// The value for these commands (their combinations are written as given).
std::vector<uint8_t> WriteKeyboardValue(const std::vector<StoredCommandKeys>& commands);

} // namespace orvia::ui
