#pragma once

// CFlipboardParams: the Flipboard tiles (rows and columns, 1 to 40 each),
// where the flip front starts (0 LTop ... 8 RBottom, 9 all tiles at once),
// the axis the tiles turn about (0 vertical, 1 horizontal, 2 each at
// random), whether they turn at one rate, and the back of the tiles: none
// (0), a graphic file (1) or an object of the scene (2), with its picture
// (pixel rows of 3 or 4 bytes, its GL format and texture extent) and the
// file or node name it came from.
//
// Record: version 1, rows, columns, flip from, orientation, synchronized,
// back image, back texture right and top (doubles), format, components,
// the source name, the picture's width and height and its pixel rows.
// A stored grid is kept within 1 to 40 each; a picture whose format,
// bytes per pixel or size the record cannot hold is refused.

#include "effects/image/EffectParams2D.h"

#include <QString>

#include <memory>
#include <vector>

namespace orvia {

// The back picture's pixels: rows one after another, top row first as the
// grab hands them over.
struct CEffectPicture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

class CFlipboardParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    static constexpr int32_t kMaxCount = 40;
    static constexpr int32_t kBackNone = 0;
    static constexpr int32_t kBackGraphic = 1;
    static constexpr int32_t kBackObject = 2;
    static constexpr int32_t kFlipAllAtOnce = 9;
    static constexpr int32_t kFormatRGB = 0x1907;
    static constexpr int32_t kFormatRGBA = 0x1908;
    static constexpr int32_t kFormatBGR = 0x80E0; // not a command id
    static constexpr int32_t kFormatBGRA = 0x80E1; // not a command id

    CFlipboardParams() = default;
    CFlipboardParams(const CFlipboardParams& other);
    CFlipboardParams& operator=(const CFlipboardParams& other);
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CFlipboardParams>(*this); }

    // Every field and a deep copy of the picture (the texture name stays:
    // it belongs to the record that uploaded it).
    void CopyFrom(const CFlipboardParams& other);
    // The picture replaced by a copy of `picture` (none: dropped).
    void SetPicture(const CEffectPicture* picture);
    void FreePicture() { m_pBackPicture.reset(); }
    // Whether the pixels match the format: 3 or 4 bytes per pixel and
    // width x height x bytes of them.
    bool HasValidPicture() const;

    int32_t m_nFlipFrom = 3;
    int32_t m_nRows = 10;
    int32_t m_nColumns = 10;
    int32_t m_nOrientation = 0;
    int32_t m_bSynchronized = 1;
    int32_t m_nBackImage = kBackNone;
    uint32_t m_nBackTexture = 0; // uploaded back picture; not stored
    double m_dBackTexRight = 0.0;
    double m_dBackTexTop = 0.0;
    std::unique_ptr<CEffectPicture> m_pBackPicture;
    int32_t m_nBackFormat = kFormatRGB;
    int32_t m_nBackComponents = 4;
    QString m_strBackSource;
    int32_t m_bBackFromObject = 0;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
