#pragma once

// Where the transfer files of an older SD board live: "C:\File<b>1.tfr" to
// "C:\File<b>4.tfr" (glyphs, glyph index, layout, pauses) on the system
// drive, which the path service maps to a folder of this machine. The
// board reads them from there when it is told "\ME\RB\..." or "\ME\CB\...".

#include <QString>

#include <cstdint>
#include <string>

namespace orvia {

class PathService;

class CTransferFiles
{
public:
    enum File : int32_t { kGlyphs = 1, kGlyphIndex = 2, kLayout = 3, kPauses = 4 };

    // The stored name ("C:\File01.tfr") and the local path of a board's file.
    static QString StoredName(int32_t board, File file);
    static std::string LocalPath(const PathService& paths, int32_t board, File file);
    // The stem the board's command names the files by ("C:\File0").
    static QString StoredStem(int32_t board);
    // Deletes every "File??.tfr" and "clktim?-?" of the system drive's
    // folder; true when at least one was removed.
    static bool DeleteAll(const PathService& paths);
};

} // namespace orvia
