#pragma once

// TextFXParams: one advanced text effect (the in or the out effect of a 3D
// text or a text window), a plain record of exactly 288 bytes written byte
// for byte into message files and ".tfx" files, so its layout, padding and
// reserved bytes included, is a file format (docs/formats/textfx.md). All
// integers are 32-bit little-endian signed.
//
// In the presets and in a cleared record -1 in the character delay, row
// delay, duration, apply-to, side, each-row and random fields means: keep
// what the dialog shows when the record is loaded into it.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace orvia::effects {

#pragma pack(push, 1)
struct TextFXParams
{
    enum Direction : int32_t
    {
        kStatic = 0,
        kLeftToRight = 1,
        kRightToLeft = 2,
        kTopToBottom = 3,
        kBottomToTop = 4,
        kFarToNear = 5,
        kNearToFar = 6,
    };
    enum Anchor : int32_t
    {
        kAnchorLeft = 0,
        kAnchorRight = 1,
        kAnchorCentre = 2,
    };
    enum Axis : int32_t
    {
        kAxisX = 0,
        kAxisY = 1,
        kAxisZ = 2,
    };
    enum ApplyTo : int32_t
    {
        kCurrentRow = 0,
        kCurrentTemplate = 1,
        kAllElements = 2,
    };
    enum Side : int32_t
    {
        kSideNotSet = -1,
        kSideIn = 0,
        kSideOut = 1,
    };
    enum Scaling : int32_t
    {
        kNoScaling = 0,
        kToVertical = 1,
        kFromVertical = 2,
        kToHorizontal = 3,
        kFromHorizontal = 4,
        kToBoth = 5,
        kFromBoth = 6,
    };
    static constexpr size_t kNameBytes = 51;
    static constexpr size_t kTransformationBytes = 129;
    static constexpr int32_t kKeepShown = -1;

    char name[kNameBytes];
    uint8_t padding1;
    int32_t valid;
    int32_t direction;
    int32_t offset;      // tenths of a scene unit
    int32_t blurH;
    int32_t blurV;
    int32_t fadeRate;    // percent of the duration
    int32_t kernRate;    // tenths of a unit per character from the anchor
    int32_t kernAnchor;
    int32_t rotation;    // degrees
    int32_t rotationAxis;
    int32_t charDelay;   // frames
    int32_t rowDelay;    // frames
    int32_t duration;    // frames
    int32_t applyTo;
    int32_t side;
    int32_t scaling;
    uint8_t padding2[4];
    double scale;
    uint8_t reserved[16];
    int32_t eachRow;
    char transformation[kTransformationBytes];
    uint8_t padding3[3];
    int32_t random;
    int32_t zoomAnchor;

    // A fresh record: all zero but rotation axis Z, apply to all elements,
    // side not set, scale 1.0 and the centre zoom anchor.
    void Reset();
    bool IsValid() const { return valid != 0; }
    // The name and the transformation, each cut at its field's end when the
    // field holds no NUL.
    QString Name() const;
    QString Transformation() const;
    void SetName(const QString& text);
    void SetTransformation(const QString& text);
    bool operator==(const TextFXParams& other) const;

    // The built-in presets 0 "None" ... 10 "Zoom Out": the record zeroed,
    // -1 in the keep fields, valid, and the preset's settings; the slides,
    // kerns and zooms travel `defaultOffset`. False for another number.
    static constexpr int32_t kPresetCount = 11;
    static bool SetPreset(int32_t preset, TextFXParams* record, int32_t defaultOffset);
    // The same settings seen from the out side: the kerns' anchors swap.
    static bool SetOutPreset(int32_t preset, TextFXParams* record, int32_t defaultOffset);
    // The default travel: 35 on a 720-pixel-wide canvas, 45 on any other.
    static int32_t DefaultOffset(int32_t canvasWidth);

    // Frames the effect needs for rows of at most `maxChars` characters;
    // 0 for a missing or invalid record. Adjusts the record's duration as
    // the generator uses it.
    static int32_t GetRequiredFrames(TextFXParams* record, int32_t maxChars, int32_t rows);
};
#pragma pack(pop)

static_assert(sizeof(TextFXParams) == 288, "a text effect is a 288-byte stored record");
static_assert(offsetof(TextFXParams, valid) == 52 && offsetof(TextFXParams, applyTo) == 104 &&
                  offsetof(TextFXParams, scale) == 120 && offsetof(TextFXParams, eachRow) == 144 &&
                  offsetof(TextFXParams, transformation) == 148 && offsetof(TextFXParams, random) == 280 &&
                  offsetof(TextFXParams, zoomAnchor) == 284,
              "text effect fields sit at their stored offsets");

} // namespace orvia::effects
