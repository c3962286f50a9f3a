#pragma once

// orvia::MessageHeader and orvia::MessageTrailer: the fixed fields before and
// after the body of a message file (docs/formats/message-file.md).
//
// Header, in store order: file version (DWORD), animation length (LONG,
// from version 9), canvas width and height (two LONGs read as one 8-byte
// block, from version 7), pixel aspect (double) and frame rate (float, from
// version 8), selected node id (LONG, from version 10), object-naming
// counters 0 to 4 (WORDs, from version 11) and 5 to 6 (from version 12).
// Versions 0 to 6 hold nothing after the version word.
// Trailer (version 16 and later): writer version (string), preload length
// (LONG) and ten reserved DWORDs (written 0, read and dropped).
//
// Readers throw CArchiveException: endOfFile for a short stream (a short
// size block included), badSchema for a version above kFileVersion.

#include "gl/CS.h"

#include <QString>

#include <array>
#include <cstdint>

class CArchive;

namespace orvia {

struct MessageHeader
{
    static constexpr uint32_t kFileVersion = 17;
    // Versions up to this one hold only the version word.
    static constexpr uint32_t kLastLegacyVersion = 6;

    uint32_t version = kFileVersion;
    int32_t animationLength = 0;
    int32_t width = 720;
    int32_t height = 486;
    double pixelAspect = 0.9;
    float frameRate = 29.97f;
    int32_t selectedId = -1;
    std::array<uint16_t, 7> counters{};

    bool IsLegacy() const { return version <= kLastLegacyVersion; }
    // The stored canvas standard: size, aspect and rate; below version 8
    // the built-in standard of the size (CS::ForSize).
    CS Standard() const;

    // Writes every field at the current version.
    void Write(CArchive& ar) const;
    // Reads the version word only (no check).
    static uint32_t ReadVersion(CArchive& ar);
    // Reads the fields that `version` holds; fields it lacks keep their
    // values. The version must be at most kFileVersion.
    void ReadFields(CArchive& ar);
};

struct MessageTrailer
{
    static constexpr int kReservedWords = 10;

    QString writerVersion;
    int32_t preloadFrames = 0;

    void Write(CArchive& ar) const;
    void Read(CArchive& ar);
};

} // namespace orvia
