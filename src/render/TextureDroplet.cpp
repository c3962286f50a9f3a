#include "render/TextureDroplet.h"

#include "core/strings/StringConversions.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "render/TextureLog.h"
#include "render/PixelFrame.h"
#include "render/PooledImage.h"
#include "render/TextureFlags.h"


TextureDroplet::TextureDroplet(const QString& name, uint32_t keyFlags, const TexParams& textureParams,
                               std::shared_ptr<orvia::PooledImage> image)
    : m_image(std::move(image)), m_keyFlags(keyFlags)
{
    strWideName = name;
    TexData::strName = WideToAnsi(name);
    params = textureParams;
    pTexId = &m_texName;
    if (m_image) {
        m_displayWidth = m_image->width;
        m_displayHeight = m_image->height;
        m_layout.width = m_image->width;
        m_layout.height = m_image->height;
    }
    Describe();
}

TextureDroplet::~TextureDroplet() = default;

void TextureDroplet::Describe()
{
    const orvia::PooledImage* image = m_image.get();
    pPixels = image ? image->Block() : nullptr;
    pFrame = m_frame.get();
    nExtra = image && image->HasPixels() ? image->bytesPerPixel : 0;

    nWidth = m_displayWidth;
    nHeight = m_displayHeight;
    nTexWidth = m_layout.width;
    nTexHeight = m_layout.height;
    nLeft = image ? image->left : 0;
    nTop = image ? image->top : 0;
    nTransparency = image ? image->transparency : 0;
    nTexName = m_texName;
    nTarget = m_texName ? m_layout.target : 0;
    TexInfo::strName = image && image->isLayer ? image->layerName : strWideName;

    uint32_t flags = 0;
    if (image && image->rgbOrder)
        flags |= orvia::kTexRGBOrder;
    if (image && image->topDown)
        flags |= orvia::kTexTopDown;
    if (image && image->bytesPerPixel == 3)
        flags |= orvia::kTexBelow32Bits;
    if (m_layout.rectangle)
        flags |= orvia::kTexRectangle;
    if (m_layout.exactSize && !m_layout.rectangle)
        flags |= orvia::kTexExactSize;
    if (!m_layout.mipmaps)
        flags |= orvia::kTexNoMipmaps;
    if (m_alphaBorder)
        flags |= orvia::kTexAlphaBorder;
    flags |= m_keyFlags & orvia::kTexOddField;
    if (m_ownerFilled)
        flags = m_ownerFlags;
    nFlags = flags;
}

void TextureDroplet::SetRequestFlags(uint32_t flags)
{
    m_requestFlags = flags;
    if (m_image && m_texName == 0)
        SetLayout(orvia::TextureUploader::Plan(m_image->width, m_image->height, flags, orvia::TextureCaps::Known()));
}

void TextureDroplet::SetLayout(const orvia::TextureLayout& layout)
{
    m_layout = layout;
    Describe();
}

void TextureDroplet::SetDisplaySize(int32_t width, int32_t height)
{
    m_displayWidth = width;
    m_displayHeight = height;
    Describe();
}

void TextureDroplet::ReplaceImage(std::shared_ptr<orvia::PooledImage> image)
{
    m_image = std::move(image);
    if (m_image) {
        m_displayWidth = m_image->width;
        m_displayHeight = m_image->height;
    }
    m_frame.reset();
    m_alphaBorder = false;
    Describe();
}

uint32_t TextureDroplet::TakeTextureName()
{
    const uint32_t name = m_ownerFilled ? 0 : m_texName;
    m_texName = 0;
    Describe();
    return name;
}

void TextureDroplet::MakeOwnerFilled(uint32_t describedFlags)
{
    m_ownerFilled = true;
    m_ownerFlags = describedFlags & (orvia::kTexRGBOrder | orvia::kTexTopDown | orvia::kTexBelow32Bits |
                                     orvia::kTexExactSize | orvia::kTexNoMipmaps);
    m_layout.exactSize = (describedFlags & orvia::kTexExactSize) != 0;
    m_layout.mipmaps = false;
    Describe();
}

void TextureDroplet::SetOwnerTexture(uint32_t textureName, int32_t textureWidth, int32_t textureHeight)
{
    if (!m_ownerFilled)
        return;
    m_texName = textureName;
    m_layout.width = textureWidth;
    m_layout.height = textureHeight;
    Describe();
}

bool TextureDroplet::Upload()
{
    // The owner uploads its own frames into its texture.
    if (m_ownerFilled)
        return true;
    if (!m_image || !m_image->HasPixels()) {
        orvia::TextureLog(7, "UPLOAD %s: no pixels", TexData::strName.c_str());
        return false;
    }
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::TextureCaps caps = orvia::TextureCaps::Query(gl);
    const orvia::TextureLayout layout =
        orvia::TextureUploader::Plan(m_image->width, m_image->height, m_requestFlags, caps);
    std::string error;
    const bool ok = orvia::TextureUploader::Upload(gl, &m_texName, *m_image, layout, params, &error);
    m_layout = layout;
    m_stale = false;  // a failed upload is logged once, not retried on every request
    Describe();
    if (!ok) {
        orvia::TextureLog(7, "UPLOAD %s FAILED (texid %u, %d x %d, tgt=0x%x) - %s",
                                TexData::strName.c_str(), m_texName, layout.width, layout.height, layout.target,
                                error.c_str());
        return false;
    }
    orvia::TextureLog(1, "UPLOAD %s to texid %u (%d x %d, flip=%d, tgt=0x%x)",
                            TexData::strName.c_str(), m_texName, layout.width, layout.height,
                            m_image->topDown ? 0 : 1, layout.target);
    return true;
}

bool TextureDroplet::OwnPixels()
{
    if (!m_image)
        return false;
    if (m_image.use_count() > 1) {
        std::shared_ptr<orvia::PooledImage> copy = m_image->Clone();
        if (!copy)
            return false;
        m_image = std::move(copy);
        Describe();
    }
    return true;
}

bool TextureDroplet::ApplyAlphaBorder(bool toggle, CPixelFrame* frame)
{
    if (!m_image || !m_image->HasPixels() || m_image->bytesPerPixel != 4 || !OwnPixels())
        return false;
    const PixelBlock* block = m_image->Block();
    if (frame && frame != m_frame.get())
        m_frame.reset(frame);
    if (!m_frame)
        m_frame = std::make_unique<CPixelFrame>(block->nTexWidth, block->nTexHeight);
    if (!m_frame->Fits(block->nTexWidth, block->nTexHeight)) {
        orvia::TextureLog(7, "ALPHA BORDER wrong size (%d x %d) for texid %u (%d x %d)",
                                m_frame->Width(), m_frame->Height(), m_texName, block->nTexWidth, block->nTexHeight);
        m_frame = std::make_unique<CPixelFrame>(block->nTexWidth, block->nTexHeight);
    }
    const bool nailed = m_frame->NailTo(m_image->Block(), m_image->bytesPerPixel);
    if (nailed && toggle)
        m_alphaBorder = !m_alphaBorder;
    Describe();
    return nailed;
}

uint64_t TextureDroplet::TextureBytes() const
{
    return m_texName ? m_layout.ByteCount(m_image ? m_image->bytesPerPixel : 4) : 0;
}

uint64_t TextureDroplet::PixelBytes() const
{
    return m_image ? m_image->ByteCount() : 0;
}
