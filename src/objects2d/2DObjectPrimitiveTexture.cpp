// Pool attachment, release and the alpha border of a 2D image.

#include "objects2d/2DObjectPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/DdsReader.h"
#include "objects2d/PixelsPoolName.h"
#include "platform/egl/GLHeaders.h"
#include "platform/codepages/CodePage.h"
#include "render/GLObjectRelease.h"
#include "render/PixelBlock.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"

namespace {

} // namespace

bool C2DObjectPrimitive::IsContextCurrent() const
{
    CGL* gl = GL(ContextTypeCurrent);
    return gl && gl->GetCurrentContext() != nullptr;
}

void C2DObjectPrimitive::SetNamesFromPath(const QString& path)
{
    m_strPath = path;
    m_strPathA = orvia::Utf16ToCp1252(path);
    if (GetParentPrimitive())
        m_TexData.strWideName = m_strPath;
}

void C2DObjectPrimitive::SetNamesFromText(const std::string& name)
{
    SetNamesFromPath(orvia::Cp1252ToUtf16(name));
}

uint32_t C2DObjectPrimitive::PixelDepthFlag() const
{
    return m_nBytesPerPixel == 3 ? orvia::kTexBelow32Bits : 0;
}

bool C2DObjectPrimitive::GetTextureSize(int32_t* width, int32_t* height)
{
    if (m_nTexId != 0 && m_ownTextureSize[0] > 0 && m_ownTextureSize[1] > 0) {
        *width = m_ownTextureSize[0];
        *height = m_ownTextureSize[1];
        return true;
    }
    const TextureDroplet* pooled = m_strPath.isEmpty() ? nullptr : FindPoolEntry();
    if (!pooled || pooled->nTexWidth <= 0 || pooled->nTexHeight <= 0)
        return false;
    *width = pooled->nTexWidth;
    *height = pooled->nTexHeight;
    return true;
}

TextureDroplet* C2DObjectPrimitive::FindPoolEntry()
{
    const TexParams params = MakeTexParams();
    return orvia::ServiceOrDefault<CTextureManager>().FindTexture(m_strPath, PoolKeyFlags(), &params);
}

uint32_t C2DObjectPrimitive::PoolKeyFlags() const
{
    return (m_bRGBOrder ? orvia::kTexRGBOrder : 0) | (m_bNonPow2 ? orvia::kTexExactSize : 0) |
           (m_bRectTexture ? orvia::kTexRectangle : 0) | PixelDepthFlag();
}

int32_t C2DObjectPrimitive::AttachTexture(const QString* name, uint32_t flags)
{
    m_nPictureRevision.fetch_add(1, std::memory_order_relaxed);
    if (!name && m_strPath.isEmpty())
        m_strPath = orvia::Cp1252ToUtf16(m_strPathA);
    const QString oldPath = m_strPath;
    const QString key = name ? *name : m_strPath;
    if (m_bRGBOrder)
        flags |= orvia::kTexRGBOrder;
    if (!m_bNoLoadFlag80)
        flags |= orvia::kTexNoMipmaps;
    // Re-attaching to pixels the object handed over: their depth is part of the key.
    if (!name)
        flags |= PixelDepthFlag();

    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    const TexParams params = MakeTexParams();
    // The reference held so far, given back when another entry takes its place.
    const TexData previous = m_TexData;
    const uint32_t previousFlags = (m_bRGBOrder ? orvia::kTexRGBOrder : 0) |
                                   (m_bNonPow2 ? orvia::kTexExactSize : 0) |
                                   (m_bRectTexture ? orvia::kTexRectangle : 0) | PixelDepthFlag();
    TexData record;
    pool.RetrieveTexture(&record, key, flags, &params);
    m_TexData = record;
    if (record.IsEmpty()) {
        if (m_bToggleOrder)
            m_bRGBOrder = !m_bRGBOrder;
        m_bToggleOrder = false;
        return 1;
    }
    if (!(flags & orvia::kTexFromLoader)) {
        if (!pool.FindImage(this, key, -1, -1) && oldPath != key) {
            pool.Release(key, flags, &m_TexData.params, false, false);
            m_TexData = previous;
            return 2;
        }
    }
    if (m_pPixels && oldPath.compare(key, Qt::CaseInsensitive) != 0)
        ReleaseImage(true, true);
    // Attaching again to the entry held (its texture went, or was not made
    // yet when the pixels came without a context): the object keeps the one
    // reference it has.
    const bool sameEntry = !previous.IsEmpty() && previous.pTexId == record.pTexId;
    if (!previous.IsEmpty() && !(flags & orvia::kTexNoReference)) {
        if (sameEntry)
            pool.Release(key, flags, &record.params, false, false);
        else if (previous.strWideName != record.strWideName || !(previous.params == record.params))
            pool.Release(previous.strWideName, previousFlags, &previous.params, false, CPrimitive::IsMaskObject());
    }
    m_bToggleOrder = false;
    SetNamesFromPath(key);
    // The pool's block is only borrowed through m_TexData; a block of the
    // object's own that the pool took is the pool's now.
    if (record.pPixels && record.pPixels == m_pPixels)
        m_pPixels = nullptr;
    m_pTexId = record.pTexId;

    TexInfo info;
    if (pool.GetTexInfo(&info, key, flags, &m_TexData.params)) {
        m_bFlipRows = (info.nFlags & orvia::kTexTopDown) == 0;
        m_bRectTexture = (info.nFlags & orvia::kTexRectangle) != 0;
        m_bNonPow2 = (info.nFlags & orvia::kTexExactSize) != 0;
    }
    return 0;
}

bool C2DObjectPrimitive::AddPixelsToPool(bool rectangle)
{
    uint32_t flags = (m_bRGBOrder ? orvia::kTexRGBOrder : 0) | PixelDepthFlag();
    if (rectangle) {
        flags |= orvia::kTexRectangle;
        m_bRectTexture = true;
    }
    if (m_strPathA.empty())
        SetNamesFromPath(GetObjectName());
    const TexParams params = MakeTexParams();
    bool taken = false;
    if (m_pPixels && orvia::ServiceOrDefault<CTextureManager>().AddPixels(m_strPath, m_pPixels, flags, m_nTexId, m_nOrigWidth,
                                                           m_nOrigHeight, &params, true)) {
        m_dTexU = 1.0;
        m_dTexV = 1.0;
        m_pPixels = nullptr;
        AttachTexture(nullptr, 0);
        taken = true;
    } else if (m_bRebuild) {
        EnableTexture();
    }
    const QString stored = orvia::PixelsSourceName(m_strPath);
    if (m_strFirstPath.isEmpty() && !stored.isEmpty())
        m_strFirstPath = stored;
    SetPathAndFile(stored);
    return taken;
}

void C2DObjectPrimitive::DropOwnPictureData()
{
    SetPixels(nullptr);
    SetSavedPixels(nullptr);
    m_pPreview.reset();
    m_pTexSource.reset();
}

bool C2DObjectPrimitive::ReleaseOwnPictureData()
{
    if (m_TexData.IsEmpty())
        return false;
    DropOwnPictureData();
    return true;
}

bool C2DObjectPrimitive::ReleaseImage(bool freeMemory, bool freeGL)
{
    m_nPictureRevision.fetch_add(1, std::memory_order_relaxed);
    uint32_t flags = (m_bRGBOrder != m_bToggleOrder) ? orvia::kTexRGBOrder : 0;
    m_bToggleOrder = false;
    if (m_bNonPow2)
        flags |= orvia::kTexExactSize;
    if (m_bRectTexture)
        flags |= orvia::kTexRectangle;
    flags |= PixelDepthFlag();

    bool poolKept = false;
    const bool attachedToPool = !m_TexData.IsEmpty();
    if (attachedToPool) {
        if (m_strPath.isEmpty())
            m_strPath = orvia::Cp1252ToUtf16(m_strPathA);
        const QString name = m_TexData.strWideName.isEmpty() ? m_strPath : m_TexData.strWideName;
        poolKept = orvia::ServiceOrDefault<CTextureManager>().Release(name, flags, &m_TexData.params, freeMemory && !freeGL,
                                                       CPrimitive::IsMaskObject());
        m_TexData = TexData{};
        if (m_pTexId != &m_nTexId)
            m_pTexId = nullptr;
    }
    if (freeMemory)
        DropOwnPictureData();
    if (freeGL && (m_nTexId != 0 || m_displayList != 0)) {
        CGL* gl = IsContextCurrent() ? GL(ContextTypeCurrent) : nullptr;
        if (gl) {
            if (m_nTexId != 0 && gl->IsTexture(m_nTexId))
                gl->DeleteTextures(1, &m_nTexId);
            if (m_displayList != 0 && gl->IsList(m_displayList))
                gl->DeleteLists(m_displayList, 1);
        } else {
            // No context of the share group here: the next holder deletes
            // the texture and the display list.
            if (m_nTexId != 0)
                orvia::ReleaseTextureName(m_nTexId);
            if (m_displayList != 0)
                orvia::ReleaseDisplayListsOf(orvia::GLObjectMaker::Of(GL(ContextTypeCurrent)), m_displayList, 1);
        }
        m_nTexId = 0;
        if (m_pTexId == &m_nTexId)
            m_pTexId = nullptr;
        m_displayList = 0;
        m_bRebuild = true;
    }
    if (m_pEffect && m_pEffect->IsEnabled())
        m_pEffect.reset();
    return poolKept;
}

bool C2DObjectPrimitive::ApplyAlphaBorder(bool toggle, bool useOwnFrame, TextureDroplet* entry)
{
    if (!entry)
        entry = FindPoolEntry();
    if (!entry)
        return false;
    CPixelFrame* frame = nullptr;
    if (useOwnFrame) {
        if (entry->nRefCount.load() > 1)
            return false;
        if (m_pAlphaBorderFrame && !m_pAlphaBorderFrame->IsEmpty() && !entry->pFrame)
            frame = m_pAlphaBorderFrame.release();
    }
    if (!entry->ApplyAlphaBorder(toggle, frame))
        return false;
    if (!useOwnFrame && entry->pFrame && m_pAlphaBorderFrame)
        m_pAlphaBorderFrame.reset();
    if (IsContextCurrent())
        return entry->Upload();
    return true;
}

bool C2DObjectPrimitive::HandOverAlphaBorder(bool, TextureDroplet* entry)
{
    if (!entry)
        entry = FindPoolEntry();
    if (!entry)
        return false;
    if (entry->pFrame && m_pAlphaBorderFrame)
        m_pAlphaBorderFrame.reset();
    const bool carries = (entry->nFlags & orvia::kTexAlphaBorder) != 0;
    if (carries != m_bAlphaBorder)
        entry->ApplyAlphaBorder(true, nullptr);
    return true;
}

bool C2DObjectPrimitive::SyncAlphaBorderState(bool onlyWhenShared, bool, TextureDroplet* entry)
{
    if (!entry)
        entry = FindPoolEntry();
    if (!entry)
        return false;
    if (entry->pFrame && m_pAlphaBorderFrame)
        m_pAlphaBorderFrame.reset();
    if (onlyWhenShared && entry->nRefCount.load() <= 1)
        return false;
    const bool carries = (entry->nFlags & orvia::kTexAlphaBorder) != 0;
    m_bAlphaBorder = carries;
    m_bAlphaBorderOff = !carries;
    m_bAlphaBorderAbsent = !carries;
    return true;
}

void C2DObjectPrimitive::UpdateMaskUse(bool adding, TextureDroplet* entry)
{
    if (!entry)
        entry = FindPoolEntry();
    if (!entry)
        return;
    const bool carries = (entry->nFlags & orvia::kTexAlphaBorder) != 0;
    const bool mask = CPrimitive::IsMaskObject();
    if (adding) {
        if (carries && mask) {
            m_bAlphaBorder = false;
            m_bAlphaBorderOff = true;
            m_bAlphaBorderAbsent = false;
            ApplyAlphaBorder(true, false, entry);
            m_bAlphaBorderAbsent = !m_bAlphaBorderAbsent;
        }
        if (mask)
            entry->nMaskCount.fetch_add(1);
        else if (entry->nMaskCount.load() > 0)
            entry->nMaskCount.fetch_sub(1);
        return;
    }
    if (entry->nRefCount.load() > 1) {
        if (carries)
            SetMaskObject(false);
        return;
    }
    if (mask)
        entry->nMaskCount.fetch_add(1);
}

int32_t C2DObjectPrimitive::ToggleAlphaBorder(bool force)
{
    const bool outOfStep = m_bAlphaBorder == m_bAlphaBorderAbsent;
    if (!outOfStep && !force)
        return 0;
    const bool ok = ApplyAlphaBorder(true, false, nullptr);
    if (outOfStep)
        m_bAlphaBorderAbsent = !m_bAlphaBorderAbsent;
    return ok ? 1 : 0;
}

bool C2DObjectPrimitive::ToggleTextureBorder(bool toggle, bool onlySingleUse, const TexParams* params)
{
    const TexParams own = MakeTexParams();
    if (!params)
        params = &own;
    TextureDroplet* entry = orvia::ServiceOrDefault<CTextureManager>().FindTexture(m_strPath, PoolKeyFlags(), params);
    if (!entry)
        return false;
    if (onlySingleUse && entry->nRefCount.load() > 1)
        return false;
    if (!entry->ApplyAlphaBorder(toggle, nullptr))
        return false;
    if (IsContextCurrent())
        return entry->Upload();
    return true;
}

bool C2DObjectPrimitive::CreateOwnTexture(CGL* gl)
{
    if (!gl)
        gl = GL(ContextTypeCurrent);
    if (!gl)
        return false;
    const unsigned target = GetTextureTarget();
    gl->Enable(target, nullptr);
    gl->GenTextures(1, &m_nTexId);
    if (m_nTexId == 0)
        return false;
    m_pTexId = &m_nTexId;
    gl->BindTexture(target, m_nTexId);
    gl->ClearErrorStack(10);
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int wrap = static_cast<int>(target == GL_TEXTURE_RECTANGLE ? GL_CLAMP_TO_BORDER : GL_REPEAT);
    gl->TexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    gl->TexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<int>(GL_MODULATE));
    gl->TexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<int>(GL_LINEAR));
    gl->TexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<int>(GL_LINEAR));
    return true;
}

bool C2DObjectPrimitive::IsInPool()
{
    if (TextureNameInUse() != 0)
        return true;
    TexInfo info;
    orvia::ServiceOrDefault<CTextureManager>().GetTexInfoDefault(&info, m_strPath, m_bRGBOrder ? orvia::kTexRGBOrder : 0);
    return info.nWidth > 0;
}

void C2DObjectPrimitive::ReloadImage()
{
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    const TexParams params = MakeTexParams();
    const uint32_t rgb = m_bRGBOrder ? orvia::kTexRGBOrder : 0;
    TexInfo info;
    pool.GetTexInfo(&info, m_strPath, rgb, &params);
    const uint32_t flags = info.nFlags;
    Lock();
    pool.Purge(m_strPath);
    pool.FindImage(this, m_strPath, -1, -1);
    if (!m_bKeepSize) {
        TexInfo fresh;
        if (pool.GetTexInfo(&fresh, m_strPath, flags | orvia::kTexNoReference, &params) && fresh.HasSize()) {
            m_nOrigWidth = fresh.nWidth;
            m_nOrigHeight = fresh.nHeight;
            m_dQuadWidth = 0.0;
            m_dQuadHeight = 0.0;
        }
    }
    SetRebuildFlag(true);
    Unlock();
    AssignXmp();
}
