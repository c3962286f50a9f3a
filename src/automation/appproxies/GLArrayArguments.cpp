// The OpenGL proxy's array arguments, sized by the call.

#include "automation/appproxies/GLArrayArguments.h"

#include "platform/dispatch/DispatchException.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace orvia::automation {

namespace {

constexpr uint16_t kErrNotEnoughValues = 0xF106;
constexpr uint16_t kErrInvalidArgument = 0xF105;

bool IsGLNumberKind(VARTYPE kind)
{
    switch (kind) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
    case VT_INT: case VT_UINT: case VT_I8: case VT_UI8: case VT_R4: case VT_R8: case VT_BOOL:
        return true;
    default:
        return false;
    }
}

int GLElementBytes(VARTYPE kind)
{
    switch (kind) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: return 4;
    case VT_I8: case VT_UI8: case VT_R8: return 8;
    default: return 0;
    }
}

// The array behind the argument (a reference is followed), checked to hold
// numbers only and at least `count` of them.
Variant GLNumberArray(const Variant& argument, size_t count)
{
    Variant array;
    if (Failed(argument.CopyDeref(&array)) || !array.IsArray())
        CGLArrayArguments::InvalidArgument();
    for (const Variant& element : array.Array()) {
        Variant value;
        if (Failed(element.CopyDeref(&value)) || !IsGLNumberKind(value.Type()))
            CGLArrayArguments::InvalidArgument();
    }
    if (array.Array().size() < count)
        CGLArrayArguments::NotEnoughValues();
    return array;
}

double GLNumberOf(const Variant& element)
{
    Variant value;
    element.CopyDeref(&value);
    if (value.Type() == VT_R4 || value.Type() == VT_R8)
        return value.Real();
    if (value.Type() == VT_UI8)
        return static_cast<double>(value.UInt64());
    return static_cast<double>(value.Int64());
}

} // namespace

void CGLArrayArguments::NotEnoughValues()
{
    ThrowMacroError(kErrNotEnoughValues, QStringLiteral("Not enough values in the array"));
}

void CGLArrayArguments::InvalidArgument()
{
    ThrowMacroError(kErrInvalidArgument, QStringLiteral("Invalid argument"));
}

std::vector<float> CGLArrayArguments::Floats(const Variant& argument, size_t count)
{
    const Variant array = GLNumberArray(argument, count);
    std::vector<float> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(static_cast<float>(GLNumberOf(array.Array()[i])));
    return values;
}

std::vector<double> CGLArrayArguments::Doubles(const Variant& argument, size_t count)
{
    const Variant array = GLNumberArray(argument, count);
    std::vector<double> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(GLNumberOf(array.Array()[i]));
    return values;
}

std::vector<int32_t> CGLArrayArguments::Integers(const Variant& argument, size_t count)
{
    const Variant array = GLNumberArray(argument, count);
    std::vector<int32_t> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(static_cast<int32_t>(static_cast<int64_t>(GLNumberOf(array.Array()[i]))));
    return values;
}

std::vector<uint8_t> CGLArrayArguments::Bytes(const Variant& argument)
{
    const Variant array = GLNumberArray(argument, 0);
    const int size = GLElementBytes(array.BaseType());
    if (size == 0) // an array of variants has no storage of numbers
        InvalidArgument();
    std::vector<uint8_t> bytes;
    bytes.reserve(array.Array().size() * static_cast<size_t>(size));
    for (const Variant& element : array.Array()) {
        uint64_t bits = element.UInt64();
        if (array.BaseType() == VT_R4) {
            const float value = static_cast<float>(element.Real());
            uint32_t word = 0;
            std::memcpy(&word, &value, sizeof word);
            bits = word;
        } else if (array.BaseType() == VT_R8) {
            const double value = element.Real();
            std::memcpy(&bits, &value, sizeof bits);
        }
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>((bits >> (8 * i)) & 0xFF));
    }
    return bytes;
}

size_t CGLArrayArguments::MaterialValues(uint32_t pname)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE: return 4;
    case GL_COLOR_INDEXES: return 3;
    case GL_SHININESS: return 1;
    default: return 0;
    }
}

int32_t CGLArrayArguments::FormatComponents(uint32_t format)
{
    switch (format) {
    case GL_RED: case GL_GREEN: case GL_BLUE: case GL_ALPHA: case GL_LUMINANCE:
    case GL_DEPTH_COMPONENT: case GL_STENCIL_INDEX: case GL_COLOR_INDEX: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB: case GL_BGR: return 3;
    case GL_RGBA: case GL_BGRA: return 4;
    default: return 0;
    }
}

int32_t CGLArrayArguments::TypeBytes(uint32_t type)
{
    switch (type) {
    case GL_UNSIGNED_BYTE: case GL_BYTE: return 1;
    case GL_UNSIGNED_SHORT: case GL_SHORT: return 2;
    case GL_UNSIGNED_INT: case GL_INT: case GL_FLOAT: return 4;
    default: return 0;
    }
}

size_t CGLArrayArguments::RowBytes(int32_t width, uint32_t format, uint32_t type)
{
    return static_cast<size_t>(width) * static_cast<size_t>(FormatComponents(format))
           * static_cast<size_t>(TypeBytes(type));
}

size_t CGLArrayArguments::PictureBytes(int32_t width, int32_t height, uint32_t format, uint32_t type,
                                       int32_t alignment)
{
    if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide
        || FormatComponents(format) == 0 || TypeBytes(type) == 0)
        InvalidArgument();
    if (width == 0 || height == 0)
        return 0;
    const size_t align = alignment == 1 || alignment == 2 || alignment == 4 || alignment == 8
                             ? static_cast<size_t>(alignment)
                             : 4;
    const size_t row = RowBytes(width, format, type);
    const size_t stride = (row + align - 1) / align * align;
    return stride * static_cast<size_t>(height - 1) + row;
}

} // namespace orvia::automation
