#pragma once

// Plain value types that appear in the operations of the rendering interface
// (CGL and its subclasses) besides the C scalar types. Everything here is
// fixed-width, so the interface is the same for plug-ins on every build.
//
// Scalar conventions of the interface:
//   unsigned int     OpenGL enumerants, object names and bit masks
//   unsigned char    OpenGL booleans and bytes
//   void*            native handles (rendering context, device, renderer
//                    channel or animation) and client memory
//   uint32_t         32-bit words of the renderer hardware: register numbers
//                    and values, packed BCD time codes
//   int32_t          the renderer's signed 32-bit results and frame counts
//   char16_t*        UTF-16 text handed to the renderer

#include <cstdint>

// The bit operation that qualifies a write to a video I/O register of the
// renderer hardware. The renderer library interprets it; the interface only
// passes it on.
enum pelBitop : int32_t
{
    pelBitopSet = 0, // replace the register value
    pelBitopOr = 1,  // set the given bits
    pelBitopAnd = 2, // keep only the given bits
    pelBitopXor = 3, // toggle the given bits
};

// One scheduled register write of the renderer hardware: register, value.
struct tagRegData
{
    uint32_t reg;
    uint32_t value;
};
static_assert(sizeof(tagRegData) == 8, "tagRegData is two 32-bit words");

// A point with float coordinates, as the glyph metrics hold it.
struct tagPOINTFLOAT
{
    float x;
    float y;
};

// Metrics of one glyph of an outline font display list: the black box, the
// glyph origin within its cell, and the advance to the next cell. Same field
// order and sizes as the record that font-outline clients exchange.
struct _GLYPHMETRICSFLOAT
{
    float gmfBlackBoxX;
    float gmfBlackBoxY;
    tagPOINTFLOAT gmfptGlyphOrigin;
    float gmfCellIncX;
    float gmfCellIncY;
};
static_assert(sizeof(_GLYPHMETRICSFLOAT) == 24, "glyph metrics are six floats");
