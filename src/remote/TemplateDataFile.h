#pragma once

// The template data message file: a small file named like a message that
// names a template message and carries its field values. Layout (offsets in
// bytes):
//
//   0x00  4   float marker: -32.5 (00 00 02 C2) byte text, -33.0 (00 00 04 C2) UTF-16 text
//   0x04  4   00 00 00 08
//   0x08  22  "Template Data Message" and a NUL
//   0x1E  98  zero
//   0x80  8   zero
//   0x88  2   4, little-endian
//   0x8A  14  seven times AB CD
//   0x98  2   length word, big-endian
//   0x9A      the text: "W\" target "\" template, the data part (from the
//             separator after the template through the final "\\"), then CR
//             and a NUL (0D 00; 0D 00 00 00 for UTF-16 text)
//
// The fields of the text are the backslash-separated items after its first
// three backslashes, numbered from 0; the final "\\" closes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvia::vexlan {

inline constexpr size_t kTemplateTextOffset = 0x9A;
inline constexpr size_t kTemplateHeaderSize = 0x9C;

// Which kind of file the first bytes of a message file show.
enum class MessageKind { Unreadable, Short, Ordinary, TemplateData };

// Unreadable also for anything but a regular file (a folder, a FIFO, a
// device): a message name reaches here from outside the program, and a
// FIFO would hold the command until some writer came.
MessageKind ReadMessageKind(const std::string& path);

// The whole file W writes: the header with its length word from the data
// part, the target, "\", the template, the data part, CR and the NUL. For
// a UTF-16 file (`wide`) the data part is given as UTF-16LE bytes; the two
// names stay single bytes.
std::string BuildTemplateDataFile(std::string_view target, std::string_view templateName, std::string_view dataPart,
                                  bool wide);

// The stored text of a template data file from 0x9A up to its CR (or the
// end); none when the marker is not a template data marker or the file is
// shorter than its header.
std::optional<std::string> TemplateDataText(std::string_view file);

// The file with its text from 0x9A replaced by `text` (CR and NUL added) and
// the length word rewritten for the whole text.
std::string ReplaceTemplateDataText(std::string_view file, std::string_view text);

// Whether the file is a UTF-16 template data message (marker -33.0).
bool IsWideTemplateData(std::string_view file);
// A UTF-16 file's text from 0x9A up to its CR: the names (single bytes)
// widened, the rest read as UTF-16LE; none when it is not such a file.
std::optional<std::u16string> TemplateDataWideText(std::string_view file);
// The UTF-16 file with its text replaced (the names narrowed back to single
// bytes, the rest UTF-16LE, then CR and a NUL as UTF-16) and the length word
// rewritten for the whole text.
std::string ReplaceTemplateDataWideText(std::string_view file, std::u16string_view text);
std::string Utf16Le(std::u16string_view text);

// The fields of a stored text (after its first three backslashes, up to the
// final "\\").
std::vector<std::string> TemplateDataFields(std::string_view text);
std::vector<std::u16string> TemplateDataFields(std::u16string_view text);

// A stored text with field `index` replaced; none when there is no such field.
std::optional<std::string> ReplaceTemplateDataField(std::string_view text, size_t index, std::string_view field);
std::optional<std::u16string> ReplaceTemplateDataField(std::u16string_view text, size_t index, std::u16string_view field);

// Puts `tag` (a TAB, "[", C or F, two digits, "]") at the start of a field:
// leading blanks are dropped, tags of the other kind kept, the first tag of
// the same kind replaced.
std::string ApplyAttributeTag(std::string_view field, std::string_view tag);
std::u16string ApplyAttributeTag(std::u16string_view field, std::u16string_view tag);

} // namespace orvia::vexlan
