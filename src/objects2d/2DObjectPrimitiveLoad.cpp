// File loading of a 2D image: from a name to an object attached to its pool
// texture, and the double-buffered load of an image that is on air.

#include "objects2d/2DObjectPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/TexFilter.h"
#include "objects2d/ports/ImageHost.h"
#include "objects2d/ports/SceneBackground.h"
#include "platform/dispatch/Variant.h"
#include "platform/codepages/CodePage.h"
#include "render/Dib.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "render/TextureNames.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <string>

namespace {

// The text that a load throws when its pixels cannot be had.
struct LoadGuard
{
    orvia::IImageEffect* effect;
    bool enabled;
    CPrimitive* primitive;
    ~LoadGuard()
    {
        if (effect) {
            effect->SetPrimitive(primitive);
            effect->SetEnabled(enabled);
        }
    }
};

} // namespace

int32_t C2DObjectPrimitive::LoadImageFileA(std::string& path, uint32_t flags)
{
    QString wide = orvia::Cp1252ToUtf16(path);
    const int32_t result = LoadImageFile(wide, flags);
    path = orvia::Utf16ToCp1252(wide);
    return result;
}

int32_t C2DObjectPrimitive::LoadImageFile(QString& path, uint32_t flags)
{
    if (!GetFrameBuffer())
        return orvia::E_POINTER;
    if (!IsClearTextureName(path)) {
        const QString asPassed = path;
        if (!orvia::ImageHostResolvePath(path, QStringLiteral("IMAGES"))) {
            if (m_strFirstPath.isEmpty()) {
                if (flags & kLoadShowNotFound)
                    orvia::ImageHostMessageBox(QStringLiteral("File Not Found: %1").arg(asPassed));
                path = asPassed;
                return orvia::E_INVALIDARG;
            }
            path = m_strFirstPath;
        }
    }
    if (!SetImageFile(path, true))
        return orvia::E_FAIL;
    CSceneGraph* scene = GetSceneGraph();
    if ((flags & kLoadQueueName) && scene && GetOwnerNode())
        scene->QueueName(QString::fromStdString(GetOwnerNode()->GetDescription(true)));
    if ((flags & kLoadPrepare) && !IsUpdatePending())
        PrepareUpdate();
    if ((flags & kLoadFinish) && IsContextCurrent())
        GL(ContextTypeCurrent)->Finish();
    return orvia::S_OK;
}

bool C2DObjectPrimitive::SetImageFileA(const std::string& path, bool keepEffect)
{
    return SetImageFile(orvia::Cp1252ToUtf16(path), keepEffect);
}

bool C2DObjectPrimitive::SetImageFile(const QString& path, bool keepEffect)
{
    if (path.isEmpty())
        return false;
    if (!IsUpdatePending())
        return LoadImageKeepEffect(path, keepEffect);

    // On air: the new image goes into the double buffer and replaces this
    // object at the next frame boundary or when the scene releases its held
    // updates. The buffer is taken out while it loads, so that a swap on the
    // drawing thread never meets a half-loaded image.
    Lock();
    std::unique_ptr<C2DObjectPrimitive> clone(m_pClone);
    m_pClone = nullptr;
    m_bSwapPending = false;
    Unlock();
    if (!clone) {
        std::unique_ptr<CPrimitive> made(Clone());
        clone.reset(dynamic_cast<C2DObjectPrimitive*>(made.get()));
        if (!clone)
            return false;
        made.release();
        clone->m_strFirstPath = m_strFirstPath;
    }
    if (m_bKeepSize) {
        clone->m_dQuadWidth = m_dQuadWidth;
        clone->m_dQuadHeight = m_dQuadHeight;
        if (m_nRecordVersion > 0)
            clone->m_nRecordVersion = m_nRecordVersion;
        clone->m_rcViewport = m_rcViewport;
        clone->m_Corners = m_Corners;
    }
    clone->SetOwnerNode(GetOwnerNode());
    const bool loaded = clone->LoadImageKeepEffect(path, keepEffect);
    if (loaded && !clone->m_strPath.isEmpty())
        clone->RefreshImage(false);
    Lock();
    m_pClone = clone.release();
    m_bSwapPending = loaded;
    Unlock();
    return loaded;
}

bool C2DObjectPrimitive::LoadImageKeepEffect(const QString& path, bool keepEffect)
{
    LoadGuard guard{m_pEffect.get(), m_pEffect && m_pEffect->IsEnabled(), this};
    if (m_pEffect)
        m_pEffect->SetEnabled(false);
    if (m_nFitMode != -1)
        m_bShown = true;
    uint32_t flags = m_bKeepSize ? 0 : kLoadResize;
    if (!keepEffect)
        flags |= orvia::kTexFromLoader;
    try {
        return LoadImage(path, flags);
    } catch (const std::string&) {
        return false;
    } catch (const char*) {
        return false;
    }
}

bool C2DObjectPrimitive::LoadImage(const QString& path, uint32_t flags)
{
    m_nPixelState = -1;
    if (m_strPath.isEmpty() && !m_strPathA.empty())
        m_strPath = orvia::Cp1252ToUtf16(m_strPathA);
    const QString previous = m_strPath;
    if (m_bRGBOrder)
        m_bToggleOrder = true;
    m_bRGBOrder = false;
    const CTexFilter filter(static_cast<unsigned>(GetIntProperty(false)));
    if (filter.IsMipmap(0))
        m_bNonPow2 = false;

    flags = TextureTargetFlags(flags);
    if (flags & orvia::kTexNoMipmaps)
        m_bNoLoadFlag80 = false;
    const bool resize = (flags & kLoadResize) != 0;
    flags &= ~kLoadResize;
    flags |= SameFileFlag(path, previous, flags);

    Lock();
    if (IsClearTextureName(path)) {
        ReleaseImage(true, true);
        m_strPath.clear();
        m_strPathA.clear();
        Unlock();
        return true;
    }
    if (AttachTexture(&path, flags) != 0) {
        ShowLoadError(path);
        if (m_pPixels)
            SetNamesFromPath(previous);
        Unlock();
        return false;
    }
    TakeLoadedSize(flags, resize);
    TextureDroplet* entry = FindPoolEntry();
    const bool border = SyncAlphaBorderState(!(flags & orvia::kTexNoReference), true, entry);
    if (!border && m_bAlphaBorder && !CPrimitive::IsMaskObject())
        ApplyAlphaBorder(true, false, entry);
    else
        UpdateMaskUse(false, entry);
    Unlock();
    AfterLoadUnlocked();
    return true;
}

bool C2DObjectPrimitive::LoadImageA(const std::string& path, int32_t, int32_t, bool resize, bool releasePixels,
                                    int32_t, uint32_t flags)
{
    m_nPixelState = -1;
    const std::string previous = m_strPathA;
    if (m_bRGBOrder)
        m_bToggleOrder = true;
    m_bRGBOrder = false;
    flags = TextureTargetFlags(flags);
    const QString wide = orvia::Cp1252ToUtf16(path);
    flags |= SameFileFlag(wide, orvia::Cp1252ToUtf16(previous), flags);

    Lock();
    if (AttachTexture(&wide, flags) != 0) {
        ShowLoadError(wide);
        SetNamesFromText(previous);
        Unlock();
        return false;
    }
    const bool resized = resize || m_nOrigWidth == 0;
    TakeLoadedSize(flags, resized);
    if (resized && releasePixels && m_pPixels)
        ReleaseImage(true, false);
    const bool border = SyncAlphaBorderState(!(flags & orvia::kTexNoReference), true, nullptr);
    if (!border && m_bAlphaBorder && !CPrimitive::IsMaskObject())
        ApplyAlphaBorder(true, false, nullptr);
    else
        UpdateMaskUse(false, nullptr);
    Unlock();
    AfterLoadUnlocked();
    return true;
}

uint32_t C2DObjectPrimitive::TextureTargetFlags(uint32_t flags) const
{
    if (m_bRectTexture)
        return flags | orvia::kTexRectangle;
    return m_bNonPow2 ? flags | orvia::kTexExactSize : flags;
}

// The load asks for no new reference when the pool entry of the same file
// already holds this object's own pixel block.
uint32_t C2DObjectPrimitive::SameFileFlag(const QString& path, const QString& previous, uint32_t flags)
{
    if (!m_pPixels || path.compare(previous, Qt::CaseInsensitive) != 0)
        return 0;
    const TexParams params = MakeTexParams();
    TexData record;
    const bool own = orvia::ServiceOrDefault<CTextureManager>().RetrieveTexture(&record, path, flags | orvia::kTexNoReference, &params)
                     && record.pPixels == m_pPixels;
    return own ? orvia::kTexNoReference : 0;
}

// After the pool attached the file: its sizes, the path, the stale display
// lists and, with `resize`, the displayed size.
void C2DObjectPrimitive::TakeLoadedSize(uint32_t flags, bool resize)
{
    const TexParams params = MakeTexParams();
    TexInfo info;
    orvia::ServiceOrDefault<CTextureManager>().GetTexInfo(&info, m_strPath, flags, &params);
    if (info.nTexWidth > 0 && info.nTexHeight > 0) {
        m_dTexU = 1.0;
        m_dTexV = 1.0;
    }
    m_nWidth = info.nWidth;
    m_nHeight = info.nHeight;
    m_nBytesPerPixel = 4;
    if (m_nOrigWidth == 0)
        resize = true;
    SetPathAndFile(m_strPath);
    // Both display lists of the object are made again.
    m_bRebuild = true;
    SetGenZarnDL(true);
    m_bRectTexture = (info.nFlags & orvia::kTexRectangle) != 0;
    m_bNonPow2 = (info.nFlags & orvia::kTexExactSize) != 0;
    FitToSize(m_nWidth, m_nHeight, m_nWidth, m_nHeight, info.nTexWidth, info.nTexHeight);
    if (resize) {
        m_nOrigWidth = m_nWidth;
        m_nOrigHeight = m_nHeight;
        UpdateGeometry();
    }
    m_nPixelState = 1;
}

// An image whose file carries metadata changes what the scene's templates
// show: the nodes of an externally loaded scene take their object textures
// again; otherwise the canvas view, when it is the render context, sets the
// scene's template up again with its background record.
void C2DObjectPrimitive::AfterLoadUnlocked()
{
    // The metadata follows the file just loaded, not the one before it.
    AssignXmp();
    CSceneGraph* scene = GetSceneGraph();
    if (!m_bHasXmp || !scene)
        return;
    if (m_bExternalLoad) {
        scene->ForEachNodeSetFlag();
        return;
    }
    orvia::SceneBackgroundRecord background;
    if (orvia::FindSceneBackground(scene->GetDocument(), scene, &background))
        orvia::ImageHostEnableTemplate(*scene, background);
}

void C2DObjectPrimitive::ShowLoadError(const QString& path)
{
    const QString error = CDib::M_sLastImageMagickErr();
    if (error.isEmpty())
        return;
    orvia::ImageHostMessageBox(QStringLiteral("Error Loading File %1").arg(path) + QStringLiteral("\n\n") + error);
}

bool C2DObjectPrimitive::RefreshImage(bool releasePixels)
{
    if (m_nRecordVersion >= 0 && m_nRecordVersion < 23) {
        orvia::Variant meta;
        if (GetNamedValue(QStringLiteral("Meta Data XML"), &meta) && meta.Type() == orvia::VT_BSTR &&
            !meta.String().isEmpty())
            SetXmpRules(meta.String());
    }
    SetPixelAspect(GetPixelAspect());
    const bool fileBased = !IsEmbedded() || GetSourceKind() == 3;
    const CTexFilter filter(static_cast<unsigned>(GetIntProperty(false)));
    if (filter.IsMipmap(0) && m_bNonPow2)
        SetIntProperty(GetIntProperty(false), true, 0);

    if (fileBased) {
        const QString path = GetPathAndFile();
        uint32_t flags = 0;
        if (TextureNameInUse() != 0 && path == m_strPath)
            flags |= orvia::kTexNoReference;
        if (m_bRGBOrder)
            flags |= orvia::kTexRGBOrder;
        if (m_bNonPow2)
            flags |= orvia::kTexExactSize;
        if (!m_bNoLoadFlag80)
            flags |= orvia::kTexNoMipmaps;
        if (AttachTexture(&path, flags) == 0) {
            SetNamesFromPath(path);
            if (!m_bKeepSize) {
                TexInfo info;
                const TexParams params = MakeTexParams();
                if (orvia::ServiceOrDefault<CTextureManager>().GetTexInfo(&info, m_strPath, flags, &params) && info.HasSize()) {
                    m_nOrigWidth = info.nWidth;
                    m_nOrigHeight = info.nHeight;
                    m_dQuadWidth = 0.0;
                    m_dQuadHeight = 0.0;
                }
            }
        } else {
            AttachTexture(nullptr, flags);
        }
        AssignXmp();
    }
    if (m_dQuadWidth == 0.0 || m_dQuadHeight == 0.0)
        UpdateGeometry();
    const float w = static_cast<float>(GetDisplayWidth());
    const float h = static_cast<float>(m_dQuadHeight);
    const float extents[6] = {-w / 2, w / 2, -h / 2, h / 2, 0.005f, 0.005f};
    SetExtents(extents);

    bool result = fileBased;
    if (m_pEffect)
        result = m_pEffect->Refresh() || result;
    if (!m_bAnimatedColour && GetOwnerNode()) {
        double colour = 16777215.0;
        if (GetDoubleValue(kPropColour, 0, &colour))
            GetOwnerNode()->SetAttributeAt(orvia::attr::RGBADiffuse, colour, GetCurrentFrame(), 0);
    }
    if (releasePixels && m_pPixels)
        ReleaseImage(true, false);
    return result;
}

void C2DObjectPrimitive::PrepareUpdate()
{
    RefreshImage(false);
}

void C2DObjectPrimitive::ReloadFromPath()
{
    if (!m_strPath.isEmpty())
        LoadImage(m_strPath, 0);
}

void C2DObjectPrimitive::Refresh()
{
    CPrimitive::Refresh();
    SetPixelAspect(GetPixelAspect());
    const QString path = GetPathAndFile();
    if (!path.isEmpty() && path != m_strPath) {
        SetImageFile(path, true);
        PrepareUpdate();
    }
    if (m_strFirstPath.isEmpty())
        m_strFirstPath = path;
}

bool C2DObjectPrimitive::SetValueText(int32_t, const QString& input)
{
    if (!GetFrameBuffer())
        return false;
    QString text = input;
    if (text.startsWith(QLatin1Char('[')) && !IsClearTextureName(text))
        text = text.mid(1, text.size() - 2);
    if (text.size() < 2) {
        if (text.isEmpty() || text == QStringLiteral("\r") || text == QStringLiteral(" "))
            return true;
        if (text == QStringLiteral("-")) {
            m_bShown = false;
            return true;
        }
    }
    return LoadImageFile(text, kLoadQueueName | kLoadPrepare | kLoadFinish) >= 0;
}
