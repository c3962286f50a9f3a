#pragma once

// TexData: the record an object keeps of its texture-pool entry, and the first
// base of the entry itself (TextureDroplet). Copies share the pixel block, the
// texture-name pointer and the pixel frame (the pointers are copied, not their
// targets); only the names are duplicated.

#include "render/TexParams.h"

#include <QString>

#include <cstdint>
#include <string>

struct PixelBlock;
class CPixelFrame;

class TexData
{
public:
    TexData() = default;
    TexData(const TexData&) = default;
    TexData& operator=(const TexData&) = default;
    virtual ~TexData();

    // Whether the record refers to anything (pixels or a texture name).
    bool IsEmpty() const { return !pPixels && !pTexId; }
    // The GL texture name, 0 when there is none.
    uint32_t TextureName() const { return pTexId ? *pTexId : 0; }

    PixelBlock* pPixels = nullptr;   // the entry's pixels in memory
    uint32_t* pTexId = nullptr;      // the entry's GL texture name
    CPixelFrame* pFrame = nullptr;   // the entry's alpha-border frame
    std::string strName;             // narrow name (Windows-1252)
    QString strWideName;             // wide name: the key the pool is asked with
    TexParams params;
    int32_t nExtra = 0;              // bytes per pixel of the entry's pixels (0 without pixels)
};
