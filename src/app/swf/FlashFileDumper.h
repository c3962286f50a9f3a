#pragma once

// CFlashFileDumper: a readable text dump of a Flash movie (an uncompressed
// SWF file, signature "FWS"), for operators and support; nothing in the
// program reads it back. The dump lists the file's header and every tag
// with its fields: shapes with their styles and edges, sprites one tab
// deeper than the movie, placements, actions, fonts with their code
// tables, lossless bitmaps pixel by pixel (inflated with zlib) and sound
// stream blocks down to their MP3 frame headers.
//
// Every problem of the file is written into the dump; nothing is shown to
// the user. Reads never leave the bytes of the file in memory, nor those
// of the tag being dumped: a damaged tag writes what it has and the dump
// goes on at the tag's end. Sprites nested deeper than kMaxSpriteDepth
// write their own line only.
//
// DumpFlashFile is what opening an SWF file does: the dump goes beside the
// file as "<name>.dmp".

#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orvia {

// Writes the dump of `path` into "<path without its extension>.dmp" (the
// extension is the part of the file name after its last "."; a file name
// without one gets no dump). Always 0, as the open by name expects of it.
int DumpFlashFile(const QString& path);

// The ".dmp" file beside `path`; empty when the file name has no ".".
QString FlashDumpPath(const QString& path);

class CFlashFileDumper
{
public:
    // Sprites deeper than this write their line and skip their tags.
    static constexpr int kMaxSpriteDepth = 32;

    // The dump goes to `out` (open for binary writing; not closed here).
    explicit CFlashFileDumper(std::FILE* out) : m_out(out) {}

    // Reads and dumps one file (a UTF-8 path); true when the whole file was
    // dumped, false when it could not be read or is no uncompressed movie.
    bool DumpFile(const std::string& path);
    // Dumps the bytes of a file as DumpFile reads them: the header and, as
    // far as they go, the size the header gives.
    bool DumpBytes(std::vector<uint8_t> file);

private:
    std::FILE* m_out;
};

} // namespace orvia
