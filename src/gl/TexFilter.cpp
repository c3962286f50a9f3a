#include "gl/TexFilter.h"

#include "gl/Rounding.h"
#include "platform/egl/GLHeaders.h"

#include <algorithm>
#include <bit>
#include <cmath>

static_assert(std::endian::native == std::endian::little,
              "GetUnitByte hands out byte n of the word as the n-th byte in memory");

namespace {

constexpr int kMinShift = 0;
constexpr unsigned kMinMask = 0x7;
constexpr int kMagShift = 3;
constexpr unsigned kMagMask = 0x3;
constexpr int kAnisotropyShift = 5;
constexpr unsigned kAnisotropyMask = 0x7;

// What magnification makes of a mipmap filter: its base filter.
unsigned MagnificationEnumerant(unsigned enumerant)
{
    switch (enumerant) {
    case GL_NEAREST_MIPMAP_NEAREST:
    case GL_NEAREST_MIPMAP_LINEAR: return GL_NEAREST;
    case GL_LINEAR_MIPMAP_NEAREST:
    case GL_LINEAR_MIPMAP_LINEAR: return GL_LINEAR;
    default: return enumerant;
    }
}

void DriverTexParameteri(unsigned int target, unsigned int name, int value)
{
    glTexParameteri(target, name, value);
}

void DriverTexParameterf(unsigned int target, unsigned int name, float value)
{
    glTexParameterf(target, name, value);
}

void DriverGetFloatv(unsigned int name, float* values)
{
    glGetFloatv(name, values);
}

unsigned int DriverGetError()
{
    return glGetError();
}

} // namespace

const CTexFilter::Calls& CTexFilter::DriverCalls()
{
    static const Calls calls{DriverTexParameteri, DriverTexParameterf, DriverGetFloatv, DriverGetError};
    return calls;
}

CTexFilter::~CTexFilter() = default;

uint8_t* CTexFilter::GetUnitByte(unsigned unit)
{
    return unit < kUnitCount ? reinterpret_cast<uint8_t*>(&m_word) + unit : nullptr;
}

const uint8_t* CTexFilter::GetUnitByte(unsigned unit) const
{
    return unit < kUnitCount ? reinterpret_cast<const uint8_t*>(&m_word) + unit : nullptr;
}

unsigned CTexFilter::Field(unsigned unit, int shift, unsigned mask) const
{
    return (m_word >> (8 * unit + shift)) & mask;
}

void CTexFilter::SetField(unsigned unit, int shift, unsigned mask, unsigned value)
{
    const int at = 8 * static_cast<int>(unit) + shift;
    m_word = (m_word & ~(mask << at)) | ((value & mask) << at);
}

unsigned CTexFilter::CodeOf(unsigned enumerant)
{
    switch (enumerant) {
    case GL_NEAREST: return 1;
    case GL_LINEAR: return 2;
    case GL_NEAREST_MIPMAP_NEAREST: return 3;
    case GL_NEAREST_MIPMAP_LINEAR: return 4;
    case GL_LINEAR_MIPMAP_NEAREST: return 5;
    case GL_LINEAR_MIPMAP_LINEAR: return 6;
    default: return 0;
    }
}

unsigned CTexFilter::EnumerantOf(unsigned code)
{
    switch (code) {
    case 1: return GL_NEAREST;
    case 3: return GL_NEAREST_MIPMAP_NEAREST;
    case 4: return GL_NEAREST_MIPMAP_LINEAR;
    case 5: return GL_LINEAR_MIPMAP_NEAREST;
    case 6: return GL_LINEAR_MIPMAP_LINEAR;
    default: return GL_LINEAR;
    }
}

void CTexFilter::SetFilter(unsigned enumerant, unsigned unit)
{
    if (unit < kUnitCount)
        SetField(unit, kMinShift, kMinMask, CodeOf(enumerant));
}

unsigned CTexFilter::GetFilter(unsigned unit) const
{
    return unit < kUnitCount ? EnumerantOf(Field(unit, kMinShift, kMinMask)) : GL_LINEAR;
}

void CTexFilter::SetMagFilter(unsigned enumerant, unsigned unit)
{
    if (unit < kUnitCount)
        SetField(unit, kMagShift, kMagMask, CodeOf(enumerant));
}

unsigned CTexFilter::GetMagFilter(unsigned unit) const
{
    return unit < kUnitCount ? EnumerantOf(Field(unit, kMagShift, kMagMask)) : GL_LINEAR;
}

bool CTexFilter::IsMipmap(unsigned unit) const
{
    if (unit >= kUnitCount)
        return false;
    const unsigned code = Field(unit, kMinShift, kMinMask);
    return code >= 3 && code <= 6;
}

void CTexFilter::SetAnisotropy(float maximum, unsigned unit)
{
    if (unit >= kUnitCount || !std::isfinite(maximum) || !(maximum > 0.0f))
        return;
    const int exponent = std::clamp(RoundToInt(std::log2(static_cast<double>(maximum))), 0,
                                    static_cast<int>(kAnisotropyMask));
    SetField(unit, kAnisotropyShift, kAnisotropyMask, static_cast<unsigned>(exponent));
}

double CTexFilter::GetAnisotropy(unsigned unit) const
{
    if (unit >= kUnitCount)
        return 1.0;
    return static_cast<double>(1u << Field(unit, kAnisotropyShift, kAnisotropyMask));
}

void CTexFilter::Apply(unsigned unit) const
{
    Apply(unit, DriverCalls());
}

void CTexFilter::Apply(unsigned unit, const Calls& gl) const
{
    const bool known = unit < kUnitCount;
    const unsigned minFilter = known ? GetFilter(unit) : GL_LINEAR;
    const unsigned magFilter = known ? MagnificationEnumerant(GetMagFilter(unit)) : GL_LINEAR;
    float anisotropy = known ? static_cast<float>(GetAnisotropy(unit)) : 1.0f;

    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<int>(minFilter));
    if (gl.getError() != GL_NO_ERROR)
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<int>(magFilter));

    if (anisotropy > 1.0f) {
        float driverMaximum = 0.0f;
        gl.getFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &driverMaximum);
        if (gl.getError() != GL_NO_ERROR || !(driverMaximum >= 1.0f))
            anisotropy = 1.0f;
        else
            anisotropy = std::min(anisotropy, driverMaximum);
    }
    gl.texParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
}
