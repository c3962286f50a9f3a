#pragma once

// The message ids of a fetch from the legacy character generator:
//
//   "SELECTED FILES"  the names picked on the machine, in order
//   "*"               every file of the remote folder
//   A-B               the numbers A to B (text longer than two characters
//                     holding "-"; A and B each a valid single id)
//   single id         an optional point, one or more digits, optionally
//                     ".TN" (the message's thumbnail); at most 99999999
//
// A number names the file ".%04d" when its id text (without the point) is
// at most 7 characters long, else ".%08d"; in a range the width follows A's
// length (4 digits up to 4 characters, 8 beyond). Names the server gives
// are only ever read as such ids: the local file is always rebuilt from the
// number, never taken from the server's text.

#include <QString>

#include <cstdint>
#include <optional>

namespace orvia::ui {

struct LegacyMessageId
{
    uint32_t number = 0;
    bool thumbnail = false;   // ".TN"
    int width = 4;            // digits of the file name: 4 or 8
};

enum class LegacyIdKind
{
    Invalid,
    Single,
    Range,
    Wildcard,
    Selected,
};

struct LegacyIdRequest
{
    LegacyIdKind kind = LegacyIdKind::Invalid;
    LegacyMessageId first;
    LegacyMessageId last;   // a range's end
};

constexpr uint32_t kLegacyMaxMessageId = 99999999;
inline const QString kLegacySelectedFiles = QStringLiteral("SELECTED FILES");

// One single id; none when it does not fit the grammar.
std::optional<LegacyMessageId> ParseLegacyMessageId(const QString& text);
LegacyIdRequest ParseLegacyIdRequest(const QString& text);
// The file name of a message: "." the number in its width, ".TN" for a thumbnail.
QString LegacyMessageFileName(const LegacyMessageId& id);

} // namespace orvia::ui
