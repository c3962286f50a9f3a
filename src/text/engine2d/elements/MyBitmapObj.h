#pragma once

// CMyBitmapObj: an element that embeds an object of the program's in the text
// flow: an image (kind 1), a flipbook (9) or a movie (10). It holds the
// object's key in the window's embedded-object map and the pixel size it
// takes in the row; it sits on the row's baseline.

#include "text/engine2d/elements/MyElementObj.h"

class CMyBitmapObj : public CMyElementObj
{
public:
    CMyBitmapObj(uint8_t kind, uint16_t key, int32_t width, int32_t height);
    std::unique_ptr<CMyElementObj> Clone() const override;

    uint16_t ObjectKey() const { return Key(); }
    int32_t PixelWidth() const { return m_nPixelWidth; }
    int32_t PixelHeight() const { return m_nPixelHeight; }

private:
    CMyBitmapObj(const CMyBitmapObj& other) = default;

    int32_t m_nPixelWidth;
    int32_t m_nPixelHeight;
};
