#pragma once

// TexInfo: the description of a texture-pool entry, as the pool fills it in
// (CTextureManager::GetTexInfo): ten 32-bit words and the entry's name.

#include <QString>

#include <cstdint>

class TexInfo
{
public:
    TexInfo() = default;
    TexInfo(const TexInfo&) = default;
    TexInfo& operator=(const TexInfo&) = default;
    virtual ~TexInfo();

    // Zero words and an empty name.
    void Clear() { *this = TexInfo{}; }
    // Whether the description names a picture (width and height above 0).
    bool HasSize() const { return nWidth > 0 && nHeight > 0; }

    int32_t nWidth = 0;        // picture size in pixels
    int32_t nHeight = 0;
    int32_t nTexWidth = 0;     // size of the texture that holds it
    int32_t nTexHeight = 0;
    int32_t nLeft = 0;         // layer of a layered file: offset in the whole picture
    int32_t nTop = 0;
    uint32_t nFlags = 0;       // texture flag word of the entry (TextureFlags.h)
    uint32_t nTexName = 0;     // the GL texture name (0: none yet)
    uint32_t nTarget = 0;      // GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE (0: none yet)
    int32_t nTransparency = 0;    // layer transparency, 0 (opaque) to 255
    QString strName;           // the entry's name
};
