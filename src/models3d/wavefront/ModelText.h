#pragma once

// ModelText: a model or material file read whole into memory and walked line
// by line, word by word. Lines end at LF; a CR before the LF (or at the very
// end) is not part of the line, so CRLF and LF files read alike. Lines may be
// of any length: nothing is copied into fixed buffers.
//
// Opening is read-only and only of regular files: a FIFO, a device or a
// folder named by a model or its library is refused like a missing file
// (reading one could hang the loading thread or never end), and no name ever
// reaches a shell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvia {

class ModelText
{
public:
    // The file's bytes; false when it cannot be opened as a regular file or
    // read whole.
    static bool ReadRegularFile(const std::string& localPath, std::string* bytes);

    explicit ModelText(std::string bytes);

    // The lines of the text, without their line ends.
    const std::vector<std::string_view>& Lines() const { return m_lines; }

private:
    std::string m_bytes;
    std::vector<std::string_view> m_lines;
};

// Walks the words (runs of characters other than blanks) of one line.
class LineWords
{
public:
    explicit LineWords(std::string_view line) : m_line(line) {}

    // The next word; empty at the end of the line.
    std::string_view Next();
    // What follows the last word taken (its leading blanks included).
    std::string_view Rest() const { return m_line.substr(m_at); }

private:
    std::string_view m_line;
    size_t m_at = 0;
};

bool IsBlank(char c);

// The leading integer of `text` ("%d": optional sign, then digits),
// saturated to the 32-bit range; `used` is set to the characters read (0
// when there is no number).
int32_t ParseInt(std::string_view text, size_t* used);
// The leading number of `text` ("%f"), 0 when there is none; `used` as above.
float ParseFloat(std::string_view text, size_t* used);
// Up to `count` numbers read one after the other from the words of `words`;
// missing ones are left as they are. Returns how many were read.
int ReadFloats(LineWords& words, float* out, int count);

} // namespace orvia
