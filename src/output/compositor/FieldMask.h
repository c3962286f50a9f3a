#pragma once

// CFieldMask: the interlace stencil the compositor draws before each field
// of an interlaced frame (and a cut effect's own interlaced frames). It
// fills the stencil with the pattern of a field: kFull writes 255 (else
// 128), kOdd starts the pattern on odd lines, kDarken first darkens the
// other field's lines with a transparent quad (nothing more for field 2).
// Afterwards drawing passes only where the pattern is not set. The quad
// covers -width..width by -height..height in identity matrices. It keeps no
// state: everything it changes is the current context's.

#include <cstdint>

namespace orvia {

class CFieldMask
{
public:
    static constexpr uint32_t kFull = 0x1;
    static constexpr uint32_t kOdd = 0x2;
    static constexpr uint32_t kDarken = 0x4;

    static void Draw(int32_t field, int32_t width, int32_t height, uint32_t flags);
};

} // namespace orvia
