#pragma once

// CFieldPixels: the row and pixel work of the image objects' captures: the
// vertical line adjustment and field extraction of the editing-system mode,
// and the un-premultiplying of captured pixels. Frames are 4-byte pixels,
// width x height, rows in the order the capture delivered them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia::automation {

class CFieldPixels
{
public:
    // ExtractField flags.
    static constexpr uint32_t kFullFrame = 0x1;   // copy the whole frame
    static constexpr uint32_t kTopness = 0x2;     // field 2 starts at row 1
    static constexpr uint32_t kSwapFields = 0x4;  // exchange the fields' rows
    static constexpr uint32_t kSharedTarget = 0x8; // the destination is shared memory (no effect)
    // The preference that shifts the captured rows (a signed line count).
    static constexpr const char* kYAdjustPreference = "ZAZU Y ADJUST";

    // Moves every row `lines` rows down (positive) or up (negative) and
    // zero-fills the rows left behind; |lines| >= height clears the frame.
    static void ApplyYAdjust(uint8_t* pixels, int32_t height, size_t rowBytes, int32_t lines);
    // The bytes ExtractField writes for a frame and flags.
    static size_t FieldBytes(int32_t width, int32_t height, uint32_t flags);
    // Applies `lines` of adjustment to the frame, then copies the whole frame
    // (kFullFrame) or one field's rows into `destination`, which must hold
    // FieldBytes(width, height, flags). Field 1 starts at row 1 unless
    // kTopness makes field 2 start there; kSwapFields exchanges them.
    static void ExtractField(uint8_t* frame, int32_t width, int32_t height, uint8_t* destination, int32_t field,
                             uint32_t flags, int32_t lines);
    // Un-premultiplies `count` 4-byte pixels whose byte 3 is alpha: alpha 0
    // clears the colour; otherwise colour * 255 / alpha, rounded, at most 255.
    static void RemovePreMultiply(uint8_t* pixels, size_t count);
    // The rectangle [left, right) x [top, bottom) of a picture of
    // pictureWidth x pictureHeight 4-byte pixels, rows top first, into
    // `cut`; what lies outside the picture stays transparent black. An
    // empty rectangle gives nothing.
    static void CutRectangle(const uint8_t* picture, int32_t pictureWidth, int32_t pictureHeight, int32_t left,
                             int32_t top, int32_t right, int32_t bottom, std::vector<uint8_t>* cut);
};

} // namespace orvia::automation
