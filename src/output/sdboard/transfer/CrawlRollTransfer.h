#pragma once

// CCrawlRollTransfer: one transfer of the crawl or roll window of the
// message an SD board's output shows into the board's four transfer files
// (CTransferFiles, CTransferFileWriter). It walks the window's rows in
// scan-line order and their characters, pictures and template characters,
// makes each distinct glyph's picture once (drawn by the text engine,
// rescaled to the board's raster, premultiplied), and writes the window's
// pauses and the rate the board scrolls at.
//
// Runs on the calling thread with the canvas view's render context current
// (the glyphs come from the text engine's glyph cache); released on every
// way out.

#include "output/sdboard/transfer/TransferFileWriter.h"
#include "output/sdboard/transfer/TransferGeometry.h"

#include <cstdint>

class CMyCharObj;
class CMyDisplayData;
class CMyElementObj;
class CSceneGraph;
class CWindow2D;

namespace orvia {

class CBlixInterface;
class IMainStatusLine;
class PathService;

class CCrawlRollTransfer
{
public:
    CCrawlRollTransfer(CBlixInterface& board, const PathService& paths);

    // The roll (kind 1) or crawl (kind 2) window written, null when there
    // is none or a file cannot be opened; *rate gets the scroll rate.
    CWindow2D* Run(int32_t kind, float* rate);

    // The window of that kind the scene shows first, or null.
    static CWindow2D* FindWindow(CSceneGraph& scene, int32_t kind);
    // A character's glyph record, the text engine's picture scaled by
    // `scale` in width (a picture that cannot be scaled is written clear).
    static TransferGlyph CharacterGlyph(CMyCharObj& character, CMyDisplayData& data, double scale);
    // A glyph picture (blue, green, red, alpha, rows top down) scaled by
    // `scale` in width and premultiplied; one below 2 pixels on a side
    // keeps its size, written clear.
    static TransferGlyph ScaleGlyph(const uint32_t* bits, int32_t width, int32_t height, double scale);
    // The element placed; when its glyph is made here, the status line shows
    // "Scaling Character", then "Writing Character" or "Character Could not
    // be Scaled", cleared once the glyph is written (a template's characters).
    static void PlaceWithStatus(CTransferFileWriter& writer, TransferElement element, IMainStatusLine* status);
    // Premultiplied red, green, blue, alpha from blue, green, red, alpha bytes.
    static void PremultiplyBgra(const uint8_t* source, size_t pixels, uint8_t* destination);

private:
    TransferGeometryInput GeometryInput(CWindow2D& window, int32_t kind) const;
    void PlaceElements(CWindow2D& window, CTransferFileWriter& writer, double scale);
    // A template's character (`inTemplate`) shows its progress in the main
    // window's status line while its glyph is made (PlaceWithStatus).
    void PlaceCharacter(CMyCharObj& character, const CMyElementObj& standIn, CMyDisplayData& data,
                        CTransferFileWriter& writer, double scale, bool inTemplate);
    void PlacePicture(CMyElementObj& element, CMyDisplayData& data, CTransferFileWriter& writer);
    TransferPauses ReadPauses(CWindow2D& window, CSceneGraph& scene) const;

    CBlixInterface& m_board;
    const PathService& m_paths;
};

} // namespace orvia
