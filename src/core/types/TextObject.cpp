#include "core/types/TextObject.h"

#include <atomic>
#include <cmath>

ORVIA_IMPLEMENT_DYNAMIC(CTextObject, CMeshObject)

namespace {
std::atomic<bool> g_saveMeshes{true};
}

CTextObject::CTextObject() = default;

CTextObject::~CTextObject() = default;

std::unique_ptr<CNamedObject> CTextObject::Duplicate() const
{
    return std::make_unique<CTextObject>(*this);
}

bool CTextObject::SetCornerDepth(float depth)
{
    if (!std::isfinite(depth) || depth < 0.0f)
        return false;
    if (depth != m_fCornerDepth) {
        m_fCornerDepth = depth;
        SetGeometryInvalid();
    }
    return true;
}

bool CTextObject::SetCornerLocation(int32_t location)
{
    if (location < kFrontFaceOnly || location > kBothFaces)
        return false;
    if (location != m_nCornerLocation) {
        m_nCornerLocation = location;
        SetGeometryInvalid();
    }
    return true;
}

bool CTextObject::SetCornerStyle(int32_t style)
{
    if (style < kSquare || style > kStepUp)
        return false;
    if (style != m_nCornerStyle) {
        m_nCornerStyle = style;
        SetGeometryInvalid();
    }
    return true;
}

bool CTextObject::SetCurveSmoothness(uint32_t smoothness)
{
    if (smoothness == 0)
        return false;
    if (smoothness != m_nCurveSmoothness) {
        m_nCurveSmoothness = smoothness;
        SetGeometryInvalid();
    }
    return true;
}

void CTextObject::SetFontData(CFontData* font)
{
    m_pFontData = font;
    SetGeometryInvalid();
}

ExtrusionData CTextObject::GetExtrusionData() const
{
    ExtrusionData data;
    data.SetCornerDepth(m_fCornerDepth);
    data.SetCornerLocation(m_nCornerLocation);
    data.SetCornerStyle(m_nCornerStyle);
    data.SetCurveSmoothness(m_nCurveSmoothness);
    data.SetDepth(m_vScale.z);
    if (ShouldScaleCorners())
        data.SetScaleCorners();
    return data;
}

void CTextObject::SetSaveMeshes(bool save)
{
    g_saveMeshes.store(save, std::memory_order_relaxed);
}

bool CTextObject::GetSaveMeshes()
{
    return g_saveMeshes.load(std::memory_order_relaxed);
}
