#include "render/TextureUploader.h"

#include "gl/CGL.h"
#include "gl/TextureSize.h"
#include "platform/egl/GLHeaders.h"
#include "render/PooledImage.h"
#include "render/ResizePixels.h"
#include "render/TextureFlags.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <memory>

namespace orvia {

namespace {

std::mutex g_capsLock;  // guards g_caps and g_capsKnown
TextureCaps g_caps;
bool g_capsKnown = false;

// The major and minor version of a GL_VERSION string ("4.5 (Compatibility
// Profile) Mesa ..."); 0.0 when it cannot be read.
void ParseVersion(const unsigned char* text, int* major, int* minor)
{
    *major = *minor = 0;
    if (text)
        std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", major, minor);
}

// Halves a side, not below 1.
int32_t Half(int32_t side)
{
    return std::max(1, side / 2);
}

// Reduces the layout until each side fits `maxSide`, keeping the shape.
void FitSides(TextureLayout* layout, int32_t maxSide)
{
    if (maxSide < 1)
        return;
    const int32_t largest = std::max(layout->width, layout->height);
    if (largest <= maxSide)
        return;
    if (layout->exactSize || layout->rectangle) {
        const double scale = static_cast<double>(maxSide) / largest;
        layout->width = std::max(1, static_cast<int32_t>(layout->width * scale));
        layout->height = std::max(1, static_cast<int32_t>(layout->height * scale));
    } else {
        while (std::max(layout->width, layout->height) > maxSide) {
            layout->width = layout->width > maxSide ? Half(layout->width) : layout->width;
            layout->height = layout->height > maxSide ? Half(layout->height) : layout->height;
        }
    }
    layout->reduced = true;
}

// Halves the layout until it fits the byte budget.
void FitBudget(TextureLayout* layout)
{
    while (uint64_t{4} * static_cast<uint64_t>(layout->width) * static_cast<uint64_t>(layout->height) >
           TextureUploader::kMaxTextureBytes) {
        layout->width = Half(layout->width);
        layout->height = Half(layout->height);
        layout->reduced = true;
    }
}

uint32_t PixelFormat(const PooledImage& image)
{
    if (image.bytesPerPixel == 3)
        return image.rgbOrder ? GL_RGB : GL_BGR;
    return image.rgbOrder ? GL_RGBA : GL_BGRA;
}

void ApplySampling(CGL* gl, const TextureLayout& layout, const TexParams& params, const TextureCaps& caps)
{
    const int wrap = layout.rectangle ? GL_CLAMP_TO_EDGE : static_cast<int>(params.wrap);
    gl->TexParameteri(layout.target, GL_TEXTURE_WRAP_S, wrap);
    gl->TexParameteri(layout.target, GL_TEXTURE_WRAP_T, wrap);
    const uint32_t minFilter = layout.mipmaps ? params.minFilter : TextureUploader::WithoutMipmaps(params.minFilter);
    gl->TexParameteri(layout.target, GL_TEXTURE_MIN_FILTER, static_cast<int>(minFilter));
    gl->TexParameteri(layout.target, GL_TEXTURE_MAG_FILTER,
                      static_cast<int>(TextureUploader::WithoutMipmaps(params.magFilter)));
    if (!layout.rectangle)
        gl->TexParameteri(layout.target, GL_GENERATE_MIPMAP, layout.mipmaps ? GL_TRUE : GL_FALSE);
    if (caps.anisotropic && params.maxAnisotropy > 1.0f)
        gl->TexParameteri(layout.target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<int>(params.maxAnisotropy));
}

} // namespace

TextureCaps TextureCaps::Query(CGL* gl)
{
    std::lock_guard<std::mutex> lock(g_capsLock);
    if (g_capsKnown || !gl)
        return g_caps;
    int major = 0;
    int minor = 0;
    ParseVersion(gl->GetString(GL_VERSION), &major, &minor);
    if (major == 0)
        return g_caps;  // no context answers: keep the defaults, ask again next time
    TextureCaps caps;
    caps.nonPowerOfTwo = major >= 2 || gl->HasExtension("GL_ARB_texture_non_power_of_two");
    caps.rectangle = major > 3 || (major == 3 && minor >= 1) || gl->HasExtension("GL_ARB_texture_rectangle") ||
                     gl->HasExtension("GL_NV_texture_rectangle") || gl->HasExtension("GL_EXT_texture_rectangle");
    caps.anisotropic = gl->HasExtension("GL_EXT_texture_filter_anisotropic") ||
                       gl->HasExtension("GL_ARB_texture_filter_anisotropic");
    int value = 0;
    gl->GetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    caps.maxSide = value > 0 ? value : 1024;  // a driver that cannot say gets the smallest GL maximum
    value = 0;
    if (caps.rectangle)
        gl->GetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE, &value);
    caps.maxRectangleSide = value > 0 ? value : caps.maxSide;
    gl->GetError();  // a query the driver did not know leaves no error behind
    g_caps = caps;
    g_capsKnown = true;
    return g_caps;
}

TextureCaps TextureCaps::Known()
{
    std::lock_guard<std::mutex> lock(g_capsLock);
    return g_caps;
}

void TextureCaps::ResetForTesting()
{
    std::lock_guard<std::mutex> lock(g_capsLock);
    g_caps = TextureCaps{};
    g_capsKnown = false;
}

uint64_t TextureLayout::ByteCount(int32_t bytesPerPixel) const
{
    const uint64_t base = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                          static_cast<uint64_t>(bytesPerPixel == 3 ? 4 : bytesPerPixel);
    return mipmaps ? base + base / 3 : base;
}

uint32_t TextureUploader::WithoutMipmaps(uint32_t filter)
{
    switch (filter) {
    case GL_NEAREST_MIPMAP_NEAREST:
    case GL_NEAREST_MIPMAP_LINEAR:
        return GL_NEAREST;
    case GL_LINEAR_MIPMAP_NEAREST:
    case GL_LINEAR_MIPMAP_LINEAR:
        return GL_LINEAR;
    default:
        return filter;
    }
}

bool TextureUploader::IsMipmapFilter(uint32_t filter)
{
    return WithoutMipmaps(filter) != filter;
}

TextureLayout TextureUploader::Plan(int32_t width, int32_t height, uint32_t flags, const TextureCaps& caps)
{
    TextureLayout layout;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if ((flags & kTexRectangle) && caps.rectangle) {
        layout.rectangle = layout.exactSize = true;
        layout.target = GL_TEXTURE_RECTANGLE;
        layout.width = width;
        layout.height = height;
        FitSides(&layout, caps.maxRectangleSide);
    } else if ((flags & kTexExactSize) && caps.nonPowerOfTwo) {
        layout.exactSize = true;
        layout.width = width;
        layout.height = height;
        FitSides(&layout, caps.maxSide);
    } else {
        const STextureSize size = PowerOfTwoSize(width, height, 1);
        layout.width = size.width;
        layout.height = size.height;
        FitSides(&layout, caps.maxSide);
    }
    FitBudget(&layout);
    layout.mipmaps = !layout.rectangle && !(flags & kTexNoMipmaps);
    return layout;
}

bool TextureUploader::Upload(CGL* gl, uint32_t* name, const PooledImage& image, const TextureLayout& layout,
                             const TexParams& params, std::string* error)
{
    const PixelBlock* block = image.Block();
    if (!gl || !block || !block->pBits || image.width < 1 || image.height < 1 ||
        image.width > block->nTexWidth || image.height > block->nTexHeight) {
        *error = "no pixels";
        return false;
    }
    if (*name == 0)
        gl->GenTextures(1, name);
    if (*name == 0) {
        *error = "no texture name";
        return false;
    }

    // The picture at the texture's size: as it is, or rescaled.
    const int32_t bpp = image.bytesPerPixel;
    const uint8_t* pixels = block->pBits;
    std::unique_ptr<uint8_t[]> scaled;
    const bool packed = image.width == block->nTexWidth;
    if (layout.width != image.width || layout.height != image.height || !packed) {
        const size_t bytes = static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) *
                             static_cast<size_t>(bpp);
        scaled.reset(new (std::nothrow) uint8_t[bytes]);
        if (!scaled) {
            *error = "out of memory for the rescaled picture";
            return false;
        }
        const int sourceStride = block->nTexWidth * bpp;
        if (layout.width == image.width && layout.height == image.height) {
            const size_t row = static_cast<size_t>(image.width) * static_cast<size_t>(bpp);
            for (int32_t y = 0; y < image.height; ++y)
                std::memcpy(scaled.get() + static_cast<size_t>(y) * row,
                            block->pBits + static_cast<size_t>(y) * static_cast<size_t>(sourceStride), row);
        } else if (ResizePixels(scaled.get(), layout.width, layout.height, layout.width * bpp, block->pBits,
                                image.width, image.height, sourceStride, bpp) != kResizeOk) {
            *error = "the picture cannot be rescaled";
            return false;
        }
        pixels = scaled.get();
    }

    const TextureCaps caps = TextureCaps::Query(gl);
    const uint32_t binding = layout.rectangle ? GL_TEXTURE_BINDING_RECTANGLE : GL_TEXTURE_BINDING_2D;
    int previous = 0;
    gl->GetIntegerv(binding, &previous);
    gl->ClearErrorStack(10);
    gl->BindTexture(layout.target, *name);
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, bpp == 4 ? 4 : 1);
    ApplySampling(gl, layout, params, caps);
    gl->TexImage2D(layout.target, 0, bpp == 3 ? GL_RGB8 : GL_RGBA8, layout.width, layout.height, 0,
                   PixelFormat(image), GL_UNSIGNED_BYTE, pixels);
    const unsigned int glError = gl->GetError();
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->BindTexture(layout.target, static_cast<unsigned int>(previous));
    if (glError != GL_NO_ERROR) {
        char text[64];
        std::snprintf(text, sizeof text, "error 0x%x", glError);
        *error = text;
        return false;
    }
    return true;
}

} // namespace orvia
