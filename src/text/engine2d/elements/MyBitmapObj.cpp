#include "text/engine2d/elements/MyBitmapObj.h"

#include <algorithm>

CMyBitmapObj::CMyBitmapObj(uint8_t kind, uint16_t key, int32_t width, int32_t height)
    : CMyElementObj(kind), m_nPixelWidth(std::max(width, 0)), m_nPixelHeight(std::max(height, 0))
{
    SetKey(key);
    SetSize(m_nPixelWidth, m_nPixelHeight);
}

std::unique_ptr<CMyElementObj> CMyBitmapObj::Clone() const
{
    return std::unique_ptr<CMyElementObj>(new CMyBitmapObj(*this));
}
