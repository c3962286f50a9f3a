#pragma once

// Small helpers offered with the video standards: the size a picture takes on
// a standard, placing an extent inside a container, a floating remainder and
// writing one string setting.

#include "gl/CS.h"

#include <QString>

class CRegistryStore;

// The size (x, y, 0) that a picture of size[0] x size[1] pixels (each
// truncated toward zero) with the pixel aspect aspect[0] / aspect[1] takes on
// the target standard, keeping its display aspect.
void FitImageSize(float out[3], const CS& target, const float size[2], const int aspect[2]);

// Alignment flags of AlignExtent, per axis start / centre / end.
enum : unsigned {
    kAlignLeft = 1, kAlignCentreX = 2, kAlignRight = 4,
    kAlignBottom = 8, kAlignCentreY = 16, kAlignTop = 32,
    kAlignFront = 64, kAlignCentreZ = 128, kAlignBack = 256,
};
// Per axis the offset that places the extent in the container: 0 for start,
// (container - extent) / 2 for centre, container - extent for end, tested in
// that order; an axis without any of its flags keeps its out value. True when
// no component of the extent exceeds the container's.
bool AlignExtent(unsigned flags, const float container[3], const float extent[3], float out[3]);

// The floating remainder of x / y (the C library's fmod).
double SafeFmod(double x, double y);

// Writes the text as a string value of the key; true on success.
bool WriteRegistryString(CRegistryStore& store, const QString& key, const char* name, const char* text);
