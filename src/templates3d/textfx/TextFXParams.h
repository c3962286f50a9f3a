#pragma once

// TextFXParams: the parameters of one advanced text effect (an effect in or
// an effect out): how the characters of a text travel, blur, fade, kern,
// rotate or zoom as they come on or go off, one after the other. The record
// is a file format of exactly 288 bytes, stored byte for byte in ".tfx"
// files and in 3D templates and text windows (docs/formats/text-fx.md), so
// its members lie at fixed offsets. -1 in the fields marked "or -1" means
// "not given": the effect dialog keeps its own value for them.

#include <array>
#include <cstddef>
#include <cstdint>

struct TextFXParams
{
    static constexpr std::size_t kRecordSize = 288;
    static constexpr std::size_t kNameChars = 51;        // 50 characters and the NUL
    static constexpr std::size_t kTransformChars = 129;  // 128 characters and the NUL
    static constexpr int32_t kNotGiven = -1;

    // Directions.
    static constexpr int32_t kStatic = 0;
    static constexpr int32_t kLeftToRight = 1;
    static constexpr int32_t kRightToLeft = 2;
    static constexpr int32_t kTopToBottom = 3;
    static constexpr int32_t kBottomToTop = 4;
    static constexpr int32_t kFarToNear = 5;
    static constexpr int32_t kNearToFar = 6;
    // Kern anchors and zoom origins.
    static constexpr int32_t kAnchorLeft = 0;
    static constexpr int32_t kAnchorRight = 1;
    static constexpr int32_t kAnchorCentre = 2;
    // Rotation axes.
    static constexpr int32_t kAxisZ = 2;
    // Scopes of nApplyTo.
    static constexpr int32_t kApplyToAllElements = 2;

    char szName[kNameChars];
    uint8_t reserved51;
    int32_t bDefined;
    int32_t nDirection;
    int32_t nOffset;
    int32_t nBlurH;
    int32_t nBlurV;
    int32_t nFadeRate;
    int32_t nKernRate;
    int32_t nKernAnchor;
    int32_t nRotate;
    int32_t nRotateAxis;
    int32_t nCharDelay;     // or -1
    int32_t nRowDelay;      // or -1
    int32_t nDuration;      // or -1
    int32_t nApplyTo;       // 0 current row, 1 current template, 2 all elements; or -1
    int32_t nInOut;         // 0 in, 1 out; or -1
    int32_t nScaling;       // 0 none, 1 to (V), 2 from (V), 3 to (H), 4 from (H), 5 to (both), 6 from (both)
    int32_t reserved116;
    double dScale;
    int32_t reserved128[4];
    int32_t nPerRow;        // 0 the duration covers the whole effect, 1 each row; or -1
    char szTransform[kTransformChars];   // the node transformation timed on; empty: the active one
    uint8_t reserved277[3];
    int32_t bRandom;        // characters in random order; or -1
    int32_t nZoomFrom;

    // Every field to its reset default: all 0 but nRotateAxis Z, nApplyTo
    // all elements, nInOut not given, dScale 1.0 and nZoomFrom centre.
    TextFXParams& Reset();
    // A record at its reset defaults.
    static TextFXParams Defaults();

    // The built-in presets 0 ("None") to 10 ("Zoom Out"): the record is
    // cleared, its delays, duration, scope, direction of play, per-row and
    // random fields not given, it is defined and takes the preset's fields.
    // False, with the record as it was, for another index.
    static constexpr int32_t kPresetCount = 11;
    static constexpr int32_t kDefaultPresetOffset = 35;
    bool FillPreset(int32_t index);
    static const char* PresetName(int32_t index);

    // The two texts end inside their fields (a stored record may lack the
    // NUL); true when one had to be cut.
    bool TerminateTexts();

    // Two records are the same effect when what moves the characters is
    // the same; names, delays, duration, scope and transformation aside.
    bool IsSameEffect(const TextFXParams& other) const;

    // The 288 bytes as they are stored (little-endian) and back.
    std::array<uint8_t, kRecordSize> ToBytes() const;
    // The first `count` bytes (at most 288) replace the record's.
    void FromBytes(const uint8_t* bytes, std::size_t count);
};

static_assert(sizeof(TextFXParams) == TextFXParams::kRecordSize);
static_assert(offsetof(TextFXParams, bDefined) == 52);
static_assert(offsetof(TextFXParams, nDirection) == 56);
static_assert(offsetof(TextFXParams, nKernAnchor) == 80);
static_assert(offsetof(TextFXParams, nRotateAxis) == 88);
static_assert(offsetof(TextFXParams, nApplyTo) == 104);
static_assert(offsetof(TextFXParams, nScaling) == 112);
static_assert(offsetof(TextFXParams, dScale) == 120);
static_assert(offsetof(TextFXParams, nPerRow) == 144);
static_assert(offsetof(TextFXParams, szTransform) == 148);
static_assert(offsetof(TextFXParams, bRandom) == 280);
static_assert(offsetof(TextFXParams, nZoomFrom) == 284);
