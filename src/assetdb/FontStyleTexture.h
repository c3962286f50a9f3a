#pragma once

// The texture block of a font style (the FontStyles row's 1,400-byte
// Texture column): the colour ramps of the style's text effects, in this
// order: the face's twelve ramp anchors (48 words) and its anchor count,
// the six edges' anchors (6 x 48 words), the six edges' anchor counts and
// the face's ramp switch (seven words), the first five edges' ramp
// switches and the last edge's switch. The effect record keeps the same
// words in the same order, so the block is its bytes from the face ramp on.
//
// The rows copy the block unchanged; a style's effects and its block meet
// here: a style read from the database takes its ramps from the block, a
// style about to be written gives the block its ramps.

#include "assetdb/BrowserRecords.h"

namespace orvia::assetdb {

enum class StyleBlockDirection : int32_t
{
    IntoRecord = 0, // the effects' ramps into the record's block
    IntoEffects = 1, // the record's block into the effects' ramps
};

// Copies the block between `effects` and `record`. Into the effects, the
// anchor counts are held to 0-12 and the ramp switches to 0 or 1, so that
// a damaged block cannot send a drawing past its anchors.
void CopyFontStyleRecord(EFFPAR& effects, FontStyleRecord& record, StyleBlockDirection direction);

} // namespace orvia::assetdb
