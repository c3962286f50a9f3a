#pragma once

// EngineRecord: the content part of the engine's record (described in
// docs/formats/text-engine.md): text rectangle, layout settings, the default
// font pair, the font and effect map, the embedded-object map, the rotation
// map, the free rows, the elements (characters, embedded objects, templates
// with their rows) and the caret. The window's record (CPelmar2dCGWnd::
// Serialize) wraps it with its magic, version and window block; the undo
// records and memory marks keep it as bytes.
//
// Loading reads into a scratch display data and takes the content over only
// when all of it read and checked: counts and sizes are checked against their
// limits before anything is made by them, a short record raises endOfFile
// and a value out of its range or a reference to something the record does
// not hold raises badSchema; the target keeps its content then.

#include "text/engine2d/editing/CaretState.h"

#include <cstdint>
#include <vector>

class CArchive;
class CGlyphFontCache;
class CMyDisplayData;

namespace orvia::engine2d {

class EngineRecord
{
public:
    static constexpr uint32_t kMaxElements = 1u << 20;
    // Content versions: 2 stores the rows' tab records whole (justification,
    // column, auto erase); 1 only their x.
    static constexpr uint32_t kLatestVersion = 2;

    // The lowest version that holds the content: 2 when a tab stop has more
    // than its x, else 1 (so that content without such stops stays readable
    // by readers of version 1).
    static uint32_t NeededVersion(const CMyDisplayData& data);
    // Counts the references anew and writes the content in `version` (1 drops
    // what only version 2 holds).
    static void StoreContent(CArchive& ar, CMyDisplayData& data, const CaretState& caret,
                             uint32_t version = kLatestVersion);
    // Reads content of `version` into `data` (see above), measures and lays it out.
    static void LoadContent(CArchive& ar, CMyDisplayData& data, CaretState& caret,
                            uint32_t version = kLatestVersion);

    static std::vector<uint8_t> ContentBytes(CMyDisplayData& data, const CaretState& caret);
    static void RestoreContent(const std::vector<uint8_t>& bytes, CMyDisplayData& data, CaretState& caret);
};

} // namespace orvia::engine2d
