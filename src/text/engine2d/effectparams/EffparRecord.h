#pragma once

// EffparRecord: the stored bytes of the effect parameters (EFFPAR), 3,680
// bytes, little-endian, no padding. Other records embed this block whole (3D
// templates, style documents, the font-style database), and automation reads
// and writes single fields at the offsets below, so the layout is fixed.
//
// A face and six edge layers (borders, drop shadows, offsets). Each layer has
// a colour, a transparency (0 opaque .. 100 clear), a texture (a file name of
// at most 254 bytes and a switch) and a colour ramp (twelve anchors, an anchor
// count, a drawing case and a switch). A texture is drawn only when its switch
// is set and its ramp switch is not.
//
// The fields fall on their natural alignment, so the struct needs no packing;
// the asserts below hold the offsets.
//
// No pointer lives in the block: the attached bitmap font is kept beside it
// (EFFPAR) and only its id and presence are stored here.

#include "core/types/AnchorInformation.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

inline constexpr int kEdgeSlots = 6;
inline constexpr int kTexturePathSize = 255;

struct EffparRecord
{
    uint32_t faceColor;                       //    0  RGB of the face
    uint8_t changedMark;                      //    4  set by a font change, cleared by a colour change
    uint8_t faceAlphaComplement;              //    5  255 - the face alpha last set as a colour word
    uint16_t reserved6;                       //    6
    double hShear;                            //    8
    double vShear;                            //   16
    int32_t rotate;                           //   24  degrees
    int32_t hFlip;                            //   28
    int32_t vFlip;                            //   32
    int32_t edgeSetting;                      //   36  which edge the editor shows (-1 none)
    double aspect;                            //   40  horizontal stretch, 1.0 normal
    int32_t sampleRatio;                      //   48  supersampling of the glyph renderer
    int32_t antiAliasFilter;                  //   52  (horizontal << 8) | vertical
    int32_t antiAlias;                        //   56
    int32_t transparency;                     //   60  face, 0-100
    int32_t bitmapFontId;                     //   64  id of the attached bitmap font (0 none)
    int32_t softness;                         //   68  face blur
    int32_t leading;                          //   72  extra pixels between rows
    int32_t kerning;                          //   76  extra pixels between characters
    int32_t spaceWidth;                       //   80  advance of the space character (0: the font's)
    int32_t applyMode;                        //   84  1 font change, 2 output styles, 0 otherwise
    double edgeHShear[kEdgeSlots];            //   88
    double edgeVShear[kEdgeSlots];            //  136
    int32_t edgeHFlip[kEdgeSlots];            //  184
    int32_t edgeVFlip[kEdgeSlots];            //  208
    int32_t edgeSize[kEdgeSlots];             //  232  pixels
    int32_t edgeAngle[kEdgeSlots];            //  256  degrees clockwise from straight up
    int32_t edgeBlur[kEdgeSlots];             //  280
    int32_t edgeType[kEdgeSlots];             //  304  EFFPAR::EdgeType
    uint32_t edgeColor[kEdgeSlots];           //  328  RGB
    int32_t edgeTransparency[kEdgeSlots];     //  352  0-100
    int32_t edgeTransparencyDO[kEdgeSlots];   //  376  transparency drop-out
    int32_t edgeSoftness[kEdgeSlots];         //  400
    int32_t edgeDrawingCase[kEdgeSlots];      //  424  DrawingCasesDef of each edge ramp
    int32_t edgeCount;                        //  448  edges in use, 0-6
    uint8_t guid[16];                         //  452  text-change identity
    int32_t faceDrawingCase;                  //  468
    char edgeTexture[kEdgeSlots][kTexturePathSize]; // 472
    uint8_t fontWarning;                      // 2002  non-zero: no message for a missing 3D font
    uint8_t paletteFlag;                      // 2003  the face colour came from the palette
    int32_t updateFlag;                       // 2004  an update is in progress
    char faceTexture[kTexturePathSize];       // 2008
    uint8_t faceHasTexture;                   // 2263
    uint8_t edgeHasTexture[kEdgeSlots];       // 2264
    uint8_t fourColorMode;                    // 2270  the 3D edge uses four corner colours
    uint8_t threeDEdge;                       // 2271  edge 5 is the 3D template's edge
    AnchorInformation faceRamp[kAnchorCount]; // 2272
    int32_t faceRampCount;                    // 2464
    AnchorInformation edgeRamp[kEdgeSlots][kAnchorCount]; // 2468
    int32_t edgeRampCount[kEdgeSlots];        // 3620
    int32_t faceHasRamp;                      // 3644
    int32_t edgeHasRamp[kEdgeSlots];          // 3648
    uint8_t faceTextureEmbedded;              // 3672  the face texture is held inside the message
    uint8_t edgeTextureEmbedded[kEdgeSlots];  // 3673
    uint8_t hasBitmapFont;                    // 3679  a bitmap font was attached when stored
};

static_assert(sizeof(EffparRecord) == 3680);
static_assert(offsetof(EffparRecord, hShear) == 8);
static_assert(offsetof(EffparRecord, aspect) == 40);
static_assert(offsetof(EffparRecord, spaceWidth) == 80);
static_assert(offsetof(EffparRecord, edgeHShear) == 88);
static_assert(offsetof(EffparRecord, edgeSize) == 232);
static_assert(offsetof(EffparRecord, edgeAngle) == 256);
static_assert(offsetof(EffparRecord, edgeType) == 304);
static_assert(offsetof(EffparRecord, edgeColor) == 328);
static_assert(offsetof(EffparRecord, edgeSoftness) == 400);
static_assert(offsetof(EffparRecord, edgeCount) == 448);
static_assert(offsetof(EffparRecord, edgeTexture) == 472);
static_assert(offsetof(EffparRecord, updateFlag) == 2004);
static_assert(offsetof(EffparRecord, faceTexture) == 2008);
static_assert(offsetof(EffparRecord, faceHasTexture) == 2263);
static_assert(offsetof(EffparRecord, edgeHasTexture) == 2264);
static_assert(offsetof(EffparRecord, faceRamp) == 2272);
static_assert(offsetof(EffparRecord, faceRampCount) == 2464);
static_assert(offsetof(EffparRecord, edgeRamp) == 2468);
static_assert(offsetof(EffparRecord, edgeRampCount) == 3620);
static_assert(offsetof(EffparRecord, faceHasRamp) == 3644);
static_assert(offsetof(EffparRecord, edgeHasRamp) == 3648);
static_assert(std::is_standard_layout_v<EffparRecord> && std::is_trivially_copyable_v<EffparRecord>);
