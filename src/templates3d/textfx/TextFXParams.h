#pragma once

// TextFXParams: the parameters of one advanced text effect (an effect in or
// an effect out): how the characters of a text travel, blur, fade, kern,
// rotate or zoom as they come on or go off, one after the other. The record
// is a file format of exactly 288 bytes, stored byte for byte in ".tfx"
// files and in 3D templates and text windows (docs/formats/text-fx.md), so
// its members lie at fixed offsets. -1 in the fields marked "or -1" means
// "not given": the effect dialog keeps its own value for them.

#include <QString>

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
    static constexpr int32_t kAxisX = 0;
    static constexpr int32_t kAxisY = 1;
    static constexpr int32_t kAxisZ = 2;
    // Scopes of nApplyTo.
    static constexpr int32_t kCurrentRow = 0;
    static constexpr int32_t kCurrentTemplate = 1;
    static constexpr int32_t kApplyToAllElements = 2;
    // Sides of nInOut (or kNotGiven).
    static constexpr int32_t kSideIn = 0;
    static constexpr int32_t kSideOut = 1;
    // Scalings of nScaling.
    static constexpr int32_t kNoScaling = 0;
    static constexpr int32_t kToVertical = 1;
    static constexpr int32_t kFromVertical = 2;
    static constexpr int32_t kToHorizontal = 3;
    static constexpr int32_t kFromHorizontal = 4;
    static constexpr int32_t kToBoth = 5;
    static constexpr int32_t kFromBoth = 6;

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

    // Every byte to its reset default: all 0 (padding included) but
    // nRotateAxis Z, nApplyTo all elements, nInOut not given, dScale 1.0
    // and nZoomFrom centre.
    TextFXParams& Reset();
    // A record at its reset defaults.
    static TextFXParams Defaults();

    bool IsValid() const { return bDefined != 0; }

    // The built-in presets 0 ("None") to 10 ("Zoom Out"): the record is
    // cleared, its delays, duration, scope, direction of play, per-row and
    // random fields not given, it is defined and takes the preset's fields;
    // the slides, kerns and zooms travel `offset`. The name stays empty.
    // False, with the record as it was, for another index.
    static constexpr int32_t kPresetCount = 11;
    static constexpr int32_t kDefaultPresetOffset = 35;
    bool FillPreset(int32_t index, int32_t offset = kDefaultPresetOffset);
    // The same preset seen from the out side: the kerns' anchors swap.
    bool FillOutPreset(int32_t index, int32_t offset = kDefaultPresetOffset);
    static const char* PresetName(int32_t index);
    // The presets' travel: 35 on a 720-pixel-wide canvas, 45 on any other.
    static int32_t DefaultOffset(int32_t canvasWidth);

    // The name and the transformation, each cut at its field's end when the
    // field holds no NUL; set, cut to fit with the NUL.
    QString Name() const;
    QString Transformation() const;
    void SetName(const QString& text);
    void SetTransformation(const QString& text);

    // The two texts end inside their fields (a stored record may lack the
    // NUL); true when one had to be cut.
    bool TerminateTexts();

    // Two records are the same effect when what moves the characters is
    // the same; names, delays, duration, scope and transformation aside.
    bool IsSameEffect(const TextFXParams& other) const;
    // Byte for byte the same record.
    bool operator==(const TextFXParams& other) const;

    // Frames the effect needs for rows of at most `maxChars` characters;
    // 0 for a missing or undefined record. Lengthens the record's duration
    // to what the characters need, as the generator uses it.
    static int32_t GetRequiredFrames(TextFXParams* record, int32_t maxChars, int32_t rows);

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
