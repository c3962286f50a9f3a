#pragma once

// A text window's value as the field update types it. With embedded
// commands off every character is typed. With them on:
//   - a TAB is not typed; it arms the next character: "[" followed by "b",
//     "c" or "f" (any case) opens a bracket command whose argument runs to
//     "]": "b" sets the window's background image to the file it names ("-"
//     alone removes it; an empty argument, one other character or one that
//     begins with a space does nothing), "c" applies colour key n (n up to
//     16), "f" font key n (n up to 20); "[" followed by any other letter
//     types the letter and drops the bracket; any other character is typed;
//   - the bytes 160 to 167 apply font keys 1 to 8 (11 to 18 after the
//     prefix byte 207), 168 to 175 colour keys 1 to 8;
//   - the prefix byte 207 is not typed and passes the next character
//     through the legacy key-code table (MapLegacyChar);
//   - with `doubleByte` (single-byte field strings while "UNICODE ONLY" is
//     off) "^" switches double-byte input on and off: while on, a space is
//     typed as itself and every other two characters form one 16-bit
//     character, the first the high byte. It ends with the value.
// Each command notes where in the typed text it stands.

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia {

struct TypedFieldCommand
{
    enum class Kind { Background, ColourKey, FontKey };
    Kind kind = Kind::Background;
    int32_t number = 0;
    QString file;
    // The number of characters typed before the command.
    qsizetype at = 0;
};

struct TypedFieldValue
{
    QString text;
    std::vector<TypedFieldCommand> commands;
};

TypedFieldValue ParseTypedFieldValue(const QString& value, bool embeddedCommands, bool doubleByte = false);

// Character codes 33 to 125 become their legacy key codes; others stay.
char16_t MapLegacyChar(char16_t code);
// The character code 33 to 125 whose legacy code is `legacy` (the lowest
// one), or 0 when none has it.
char16_t UnmapLegacyChar(int32_t legacy);

} // namespace orvia
