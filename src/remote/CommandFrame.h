#pragma once

// CommandFrame: one received command taken apart the way the dispatcher
// checks it before it runs anything.
//
//   - A command that begins with the byte 0x01 is a raw key string: no
//     terminator or checksum is tested and its keys begin at the 0x01.
//   - Otherwise the last "\\" pair ends the command (none: 0x4190). Leading
//     backslashes are skipped; the next byte is the command letter, the one
//     after it a separator, and the fields begin after that.
//   - Hexadecimal digits right after the final pair are a checksum when at
//     least two characters follow the pair; 0 (or none) is not compared. A
//     mismatch is 0x400B.
//   - A lower-case letter carries a machine ID as its first field (at most
//     80 characters read, 160 on a Unicode connection; its leading digits as
//     a number); with a machine code other than -1 a different ID is 0x4193,
//     else the field and its backslash are skipped.
//
// A command from a Unicode connection comes as its UTF-16 characters beside
// the byte form the handlers read (one byte a character): its checksum sums
// the characters' low bytes, whatever byte the narrowing gave a character.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvia::vexlan {

struct CommandFrame
{
    // 0 when the command may run, else the error to answer.
    int32_t error = 0;
    // The command letter as received (0x01 for a raw key string).
    char letter = 0;
    // What the handler sees: the fields after the letter and its separator
    // (and after the machine ID), through the final "\\"; the checksum is
    // cut off. For a raw key string, the whole command.
    std::string body;
    // Where the body begins in the command (each received character is one
    // byte of the command, so this is also its place in a UTF-16 command).
    size_t bodyOffset = 0;
};

// `wide`: the command's UTF-16 characters on a Unicode connection (as many
// as `command` has bytes), else empty.
CommandFrame ParseCommandFrame(std::string_view command, int32_t machineCode, std::u16string_view wide = {});

// The most characters of a machine ID that are read.
constexpr size_t kMachineIdLength = 80;
constexpr size_t kWideMachineIdLength = 160;

// The machine-ID field at the start of `fields`: the number of characters
// to skip (the field and its backslash), 0 on a mismatch with `machineCode`.
// At most `limit` characters are read.
size_t CheckMachineId(std::string_view fields, int32_t machineCode, size_t limit = kMachineIdLength);

} // namespace orvia::vexlan
