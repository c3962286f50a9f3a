#pragma once

// CMessageFileType: the type number MessageType answers for a stored
// message file, from the file's kind code: 0 for the system's own message
// files (their first word is the format version, whose high word is 0), 5
// for a structured-storage file, 1 to 9 for the older formats' codes, -1
// for any other code and for a file that cannot be opened or is shorter
// than 4 bytes.

#include <QString>

#include <cstdint>

namespace orvia::automation {

class CMessageFileType
{
public:
    // The kind codes that are not read from the first word.
    static constexpr int64_t kCannotOpen = -1;
    static constexpr int64_t kTooShort = -2;
    static constexpr int64_t kStructuredStorage = 15360;
    static constexpr int32_t kUnknownType = -1;

    // The kind code of the file at `path`.
    static int64_t KindCode(const QString& path);
    // The type of a kind code.
    static int32_t TypeOfKindCode(int64_t code);
    static int32_t OfFile(const QString& path) { return TypeOfKindCode(KindCode(path)); }
};

} // namespace orvia::automation
