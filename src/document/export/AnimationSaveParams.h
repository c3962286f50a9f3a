#pragma once

// AnimationSaveParams: one export request, as the Save As dialog and the
// automation file-save object fill it for the export engine
// (AnimationSaver.h): the target without its extension, the extension, the
// inclusive frame range, the picture size and the rectangle read back, the
// option and control words, and the codec, quality and compression of the
// movie writers.

#include <QString>

#include <cstdint>

namespace orvia {

struct AnimationSaveParams
{
    // Bits of the option word.
    static constexpr uint32_t kMatte = 0x1;          // also a matte movie (AVI)
    static constexpr uint32_t kSaveAlpha = 0x2;      // 32-bit pixels with the key
    static constexpr uint32_t kInvertAlpha = 0x4;    // alpha becomes 255 - alpha
    static constexpr uint32_t kFieldRender = 0x8;    // two fields a frame, interleaved
    static constexpr uint32_t kInvertFields = 0x10;  // the other field order
    static constexpr uint32_t kClipToSafeTitle = 0x20;
    static constexpr uint32_t kShapeVideo = 0x40;    // colour divided by alpha
    static constexpr uint32_t kStandard625 = 0x80;   // set by the engine for 720 x 576
    static constexpr uint32_t kFormatHasAlpha = 0x100;
    // Bits of the control word.
    static constexpr uint32_t kInteractive = 0x1;
    static constexpr uint32_t kRetry = 0x2;
    static constexpr uint32_t kForceFbo = 0x4;
    static constexpr uint32_t kFollowActivation = 0x8;
    // Compression: none, or run-length.
    static constexpr int32_t kRunLength = 1;

    QString path;      // the target without its extension
    QString extension; // without the dot
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    int32_t outputX = 0;
    int32_t outputY = 0;
    uint32_t options = 0;
    uint32_t control = 0;
    int32_t codec = -1;
    int32_t quality = -1;
    int32_t compression = -1;

    bool Has(uint32_t option) const { return (options & option) != 0; }
    bool Controls(uint32_t bit) const { return (control & bit) != 0; }
    QString Target() const { return path + QLatin1Char('.') + extension; }
};

} // namespace orvia
