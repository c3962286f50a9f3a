#pragma once

// A template data message as the main frame reads it: a file that names a
// template description message and carries the values of its fields.
//
//   bytes 0-3   kind: 0xC2040000 (little-endian) when the values are UTF-16
//               text, any other kind word reads them as single-byte text
//   bytes 4-7   a message number, big-endian; -1 for none
//   from 156    text: up to the first backslash passed over, then the name of
//               the template description up to the next backslash (at most
//               261 bytes), then the field values (for UTF-16 text from one
//               byte after that backslash)
//
// The name is UTF-8 when the number is not -1, else single-byte text.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvia {

struct TemplateDataMessage
{
    bool wide = false;
    int32_t number = -1;
    QString descriptionName;
    // The field values: UTF-16 text in `values`, single-byte text as its
    // bytes in `byteValues` (up to the first NUL).
    QString values;
    QByteArray byteValues;
};

// None when the bytes hold no description name (too short, or no backslash
// after it).
std::optional<TemplateDataMessage> ParseTemplateDataMessage(std::string_view bytes);

} // namespace orvia
