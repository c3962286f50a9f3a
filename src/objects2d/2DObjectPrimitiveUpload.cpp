// The own texture of a 2D image: uploading the object's pixel block (pixels
// not handed to the pool, pasted or imported DIBs, stills, frame captures),
// the DDS image of old records, and the binding and flip matrix that other
// drawers use.

#include "objects2d/2DObjectPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/TexFilter.h"
#include "objects2d/DdsReader.h"
#include "objects2d/PixelBlockPtr.h"
#include "objects2d/ScalePixels.h"
#include "platform/egl/GLHeaders.h"
#include "render/PixelBlock.h"
#include "render/TextureLog.h"
#include "render/TextureManager.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<int32_t> g_textureSizeCap{1024};

} // namespace

int32_t C2DObjectPrimitive::GetTextureSizeCap()
{
    return g_textureSizeCap.load();
}

void C2DObjectPrimitive::ResetTextureSizeCapForTesting()
{
    g_textureSizeCap.store(1024);
}

void C2DObjectPrimitive::LogUpload(bool ok, uint32_t name, int32_t width, int32_t height, uint32_t error)
{
    if (ok)
        orvia::TextureLog(1, "UPLOAD %s to texid %d (%d x %d, flip=%d, tgt=%d)", m_strPathA.c_str(),
                          static_cast<int>(name), width, height, m_bFlipRows ? 1 : 0,
                          static_cast<int>(GetTextureTarget()));
    else
        orvia::TextureLog(7, "UPLOAD %s FAILED (texid %d, %d x %d, tgt=%d) - error 0x%x", m_strPathA.c_str(),
                          static_cast<int>(name), width, height, static_cast<int>(GetTextureTarget()), error);
}

bool C2DObjectPrimitive::UploadPixels(bool keepSize)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !m_pPixels || !m_pPixels->pBits || m_pPixels->nTexWidth < 1 || m_pPixels->nTexHeight < 1)
        return false;
    uint32_t format = 0;
    if (m_nBytesPerPixel == 3)
        format = m_bRGBOrder ? GL_RGB : GL_BGR;
    else if (m_nBytesPerPixel == 4)
        format = m_bRGBOrder ? GL_RGBA : GL_BGRA;
    else
        return false;
    if (!keepSize) {
        if (!CreateOwnTexture(gl))
            return false;
    } else if (m_nTexId != 0) {
        gl->BindTexture(GL_TEXTURE_2D, m_nTexId);
    }

    int32_t width = m_pPixels->nTexWidth;
    int32_t height = m_pPixels->nTexHeight;
    if (!keepSize)
        ComputeTextureSize(&width, &height, static_cast<float>(m_nWidth), static_cast<float>(m_nHeight), false);
    if (width < 1 || height < 1) {
        width = m_pPixels->nTexWidth;
        height = m_pPixels->nTexHeight;
    }

    int maximum = 0;
    gl->GetIntegerv(m_bRectTexture ? GL_MAX_RECTANGLE_TEXTURE_SIZE : GL_MAX_TEXTURE_SIZE, &maximum);
    int32_t cap = g_textureSizeCap.load();
    if (maximum <= 0) {
        maximum = cap;
    } else if (maximum < cap) {
        g_textureSizeCap.store(maximum);
        cap = maximum;
    }
    int32_t internalFormat = m_nBytesPerPixel;
    if (m_bCompressed && gl->HasExtension("GL_ARB_texture_compression"))
        internalFormat = static_cast<int32_t>(m_nBytesPerPixel == 3 ? GL_COMPRESSED_RGB : GL_COMPRESSED_RGBA);

    // Downscale until both sides fit the driver. An integer factor below 2
    // (a side between the maximum and twice the cap) would never shrink the
    // image: such sides are halved instead.
    bool downscaled = false;
    const auto shrink = [&]() {
        int32_t factor = std::max(width, height) / std::max(cap, 1);
        if (factor < 2)
            factor = 2;
        width = std::max(width / factor, 1);
        height = std::max(height / factor, 1);
        downscaled = true;
    };
    while (width > maximum)
        shrink();
    while (height > maximum)
        shrink();

    bool ok = true;
    if (width == m_pPixels->nTexWidth && height == m_pPixels->nTexHeight) {
        if (!keepSize) {
            gl->ClearErrorStack(10);
            gl->Build2DMipmaps(GL_TEXTURE_2D, m_nBytesPerPixel, width, height, format, GL_UNSIGNED_BYTE,
                               m_pPixels->pBits);
            const uint32_t error = gl->GetError();
            LogUpload(error == 0, m_nTexId, width, height, error);
            if (error != 0)
                return false;
            m_ownTextureSize = {width, height};
            gl->Disable(GetTextureTarget(), nullptr);
        }
    } else {
        ok = UploadScaled(gl, width, height, internalFormat, format, downscaled, keepSize);
    }
    if (!ok)
        return false;
    if (m_rcViewport[2] != 0 && m_rcViewport[3] != 0 && m_bRebuild) {
        DrawQuad(&m_displayList, true, nullptr);
        m_bRebuild = false;
    }
    return true;
}

bool C2DObjectPrimitive::UploadScaled(CGL* gl, int32_t width, int32_t height, int32_t internalFormat,
                                      uint32_t format, bool downscaled, bool keepSize)
{
    gl->ClearErrorStack(10);
    PixelBlock* source = m_pPixels;
    orvia::PixelBlockPtr scaled;
    const uint8_t* pixels = nullptr;
    if (m_pSavedPixels && m_pSavedPixels->pBits && m_pSavedPixels->nTexWidth == width &&
        m_pSavedPixels->nTexHeight == height) {
        pixels = m_pSavedPixels->pBits;
    } else {
        scaled.reset(PixelBlock::Create(width, height, m_nBytesPerPixel));
        if (!scaled) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            return false;
        }
        const int rowOut = width * m_nBytesPerPixel;
        const int rowIn = source->nTexWidth * m_nBytesPerPixel;
        if (!orvia::ScalePixels(scaled->pBits, width, height, rowOut, source->pBits, source->nTexWidth,
                                source->nTexHeight, rowIn, m_nBytesPerPixel)) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            return false;
        }
        orvia::TextureLog(3, "SCALED IMAGE FROM (%d x %d) to (%d x %d)", source->nTexWidth, source->nTexHeight,
                          width, height);
        pixels = scaled->pBits;
    }

    gl->GetError();
    gl->TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    const uint32_t error = gl->GetError();
    LogUpload(error == 0, m_nTexId, width, height, error);
    if (error != 0) {
        // The driver refused the texture: the object keeps its pixels as
        // they were and the caller learns of the failure.
        if (!keepSize)
            gl->Disable(GetTextureTarget(), nullptr);
        return false;
    }
    m_ownTextureSize = {width, height};
    if (scaled) {
        if (!downscaled) {
            const int32_t oldWidth = source->nTexWidth;
            const int32_t oldHeight = source->nTexHeight;
            SetPixels(scaled.release());
            m_dTexU = static_cast<double>(oldWidth) / width;
            m_dTexV = static_cast<double>(oldHeight) / height;
        } else {
            SetSavedPixels(scaled.release());
        }
    }
    if (!keepSize)
        gl->Disable(GetTextureTarget(), nullptr);
    return true;
}

bool C2DObjectPrimitive::RefreshTexture(bool keepSize)
{
    if (!IsContextCurrent())
        return false;
    if (m_bAlphaBorder == m_bAlphaBorderAbsent) {
        ApplyAlphaBorder(true, false, nullptr);
        m_bAlphaBorderAbsent = !m_bAlphaBorderAbsent;
    }
    bool ok = false;
    bool own = false;
    if (m_pTexSource) {
        ok = UploadOwnTexture(keepSize);
        own = true;
    } else if (m_pPixels) {
        ok = UploadPixels(keepSize);
        own = true;
    } else {
        TexInfo info;
        ok = orvia::ServiceOrDefault<CTextureManager>().GetTexInfoDefault(&info, m_strPath) && info.nWidth > 0;
    }
    CNode* node = GetOwnerNode();
    if (own && node && node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == orvia::ptype::Flipbook)
        ReleaseImage(true, false);
    return ok;
}

bool C2DObjectPrimitive::UploadOwnTexture(bool exists)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !m_pTexSource || !m_pTexSource->IsValid())
        return false;
    if (!exists && !CreateOwnTexture(gl))
        return false;
    // Levels are handed over decoded: the rendering interface has no
    // compressed upload of its own.
    orvia::DdsReader::Upload upload;
    bool ok = m_pTexSource->PrepareUpload(0, false, &upload);
    if (ok) {
        gl->ClearErrorStack(10);
        gl->TexImage2D(GL_TEXTURE_2D, 0, static_cast<int>(GL_RGBA8), upload.width, upload.height, 0, upload.format,
                       upload.type, upload.Bytes().data());
        const uint32_t error = gl->GetError();
        LogUpload(error == 0, TextureNameInUse(), upload.width, upload.height, error);
        ok = error == 0;
        if (ok)
            m_ownTextureSize = {upload.width, upload.height};
    }
    if (!exists)
        gl->Disable(GetTextureTarget(), nullptr);
    return ok;
}

bool C2DObjectPrimitive::DecompressTextureObject(const orvia::DdsReader& dds)
{
    if (!dds.IsValid())
        return false;
    std::vector<uint8_t> decoded;
    if (!dds.DecompressLevel(0, &decoded))
        return false;
    orvia::PixelBlockPtr block(PixelBlock::Create(dds.Width(), dds.Height(), 4));
    if (!block)
        return false;
    std::memcpy(block->pBits, decoded.data(), std::min(decoded.size(), PixelBlock::ByteCount(dds.Width(), dds.Height(), 4)));
    SetPixels(block.release());
    m_nBytesPerPixel = 4;
    m_bRGBOrder = true;
    return true;
}

bool C2DObjectPrimitive::DecompressAndDropTextureObject()
{
    if (!m_pTexSource)
        return false;
    const bool ok = DecompressTextureObject(*m_pTexSource);
    m_pTexSource.reset();
    return ok;
}

bool C2DObjectPrimitive::BindTexture()
{
    UpdateGeometry();
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return false;
    gl->Enable(GetTextureTarget(), nullptr);
    const uint32_t name = TextureNameInUse();
    if (name != 0)
        gl->BindTexture(GetTextureTarget(), name);
    ApplyImageFilter(gl);
    return name != 0;
}

bool C2DObjectPrimitive::BeginFlipMatrix(bool begin)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return false;
    if (!begin) {
        gl->MatrixMode(GL_TEXTURE);
        gl->PopMatrix();
        gl->MatrixMode(GL_MODELVIEW);
        return true;
    }
    if (!NeedsRowFlip())
        return false;
    SetTextureMatrix(true);
    return true;
}

void C2DObjectPrimitive::SetTextureMatrix(bool push)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    gl->MatrixMode(GL_TEXTURE);
    if (push) {
        gl->PushMatrix();
        gl->LoadIdentity();
        if (!m_bNoTexFlip) {
            gl->Scalef(1.0f, -1.0f, 1.0f);
            gl->Translatef(0.0f, static_cast<float>(-m_dTexV), 0.0f);
        }
    } else {
        gl->PopMatrix();
    }
    gl->MatrixMode(GL_MODELVIEW);
}
