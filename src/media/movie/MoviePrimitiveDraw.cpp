// The movie object's drawing: the frame for the scene frame (and its matte's
// frame, when the movie has one) uploaded into the manager's textures and
// drawn through the embedded 2D image, inside the shared program a matte or
// a 32-bit QuickTime movie needs.

#include "media/movie/MoviePrimitive.h"

#include "objects2d/2DObjectPrimitive.h"
#include "platform/log/Logger.h"
#include "render/TexData.h"
#include "render/TexInfo.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace orvia {

namespace {

// The GL pixel formats whose bytes run in RGB(A) order.
constexpr uint32_t kMovieGlRgb = 0x1907;
constexpr uint32_t kMovieGlRgba = 0x1908;
constexpr int32_t kMovieFullDepth = 32;

} // namespace

void CMoviePrimitive::EnsureImage()
{
    if (!m_image)
        m_image = std::make_unique<C2DObjectPrimitive>();
    m_image->SetOwnerNode(GetOwnerNode());
    m_image->SetParentPrimitive(this);
    if (m_fitMode >= 0)
        m_image->SetFitMode(m_fitMode);
    if (!GetName().empty())
        m_image->SetName(GetName().c_str());
    MirrorImageSwitches();
}

void CMoviePrimitive::KeepSize()
{
    int32_t width = 0;
    int32_t height = 0;
    if (m_image && m_image->GetFirstImageSize(&width, &height) && width > 0 && height > 0) {
        m_keptWidth = width;
        m_keptHeight = height;
    }
}

void CMoviePrimitive::LayOutImage()
{
    const int32_t width = m_manager->GetWidth();
    const int32_t height = m_manager->GetHeight();
    m_image->m_nWidth = width;
    m_image->m_nHeight = height;
    // A kept size shows the new movie over the old one's picture.
    if (m_keptWidth > 0 && m_keptHeight > 0)
        m_image->SetFirstImageSize(m_keptWidth, m_keptHeight);
    else
        m_image->SetFirstImageSize(width, height);
    // The image's rows run bottom row first unless told otherwise; decoded
    // frames that come top row first are drawn the other way up.
    m_image->m_bFlipRows = !m_manager->IsTopDown();
    m_image->UpdateGeometry();
    SetExtents(m_image->GetExtents().data());
}

void CMoviePrimitive::RegisterPoolTexture()
{
    ReleasePoolTexture();
    const uint32_t format = m_manager->GetPixelFormat();
    const bool exact = m_manager->UsesExactSize();
    uint32_t flags = 0;
    if (m_manager->GetBitDepth() < kMovieFullDepth)
        flags |= kTexBelow32Bits;
    if (format == kMovieGlRgb || format == kMovieGlRgba)
        flags |= kTexRGBOrder;
    if (m_manager->IsTopDown())
        flags |= kTexTopDown;
    if (exact)
        flags |= kTexExactSize;
    TexInfo info;
    info.nWidth = m_manager->GetWidth();
    info.nHeight = m_manager->GetHeight();
    const auto [textureWidth, textureHeight] = CMovieMgr::TextureSizeFor(info.nWidth, info.nHeight, exact);
    info.nTexWidth = textureWidth;
    info.nTexHeight = textureHeight;
    const QString name = MovieTextureName();
    TexData record;
    if (!orvia::ServiceOrDefault<CTextureManager>().RegisterOwnerTexture(&record, name, flags, info)) {
        CLogger::Instance().Log(7, "Movies", "The texture pool did not take %s", name.toUtf8().constData());
        return;
    }
    m_poolTextureName = name;
    m_poolTextureFlags = flags;
    m_poolTextureSlot = record.pTexId;
    m_image->m_pTexId = m_poolTextureSlot;
}

void CMoviePrimitive::ReleasePoolTexture()
{
    if (m_poolTextureName.isEmpty())
        return;
    // The slot goes with the entry.
    if (m_image && m_image->m_pTexId == m_poolTextureSlot)
        m_image->m_pTexId = nullptr;
    orvia::ServiceOrDefault<CTextureManager>().Release(m_poolTextureName, m_poolTextureFlags);
    m_poolTextureName.clear();
    m_poolTextureFlags = 0;
    m_poolTextureSlot = nullptr;
}

bool CMoviePrimitive::FillPoolTexture()
{
    if (m_poolTextureName.isEmpty())
        return false;
    const auto [textureWidth, textureHeight] =
        CMovieMgr::TextureSizeFor(m_manager->GetWidth(), m_manager->GetHeight(), m_manager->UsesExactSize());
    if (!orvia::ServiceOrDefault<CTextureManager>().FillOwnerTexture(m_poolTextureName, m_poolTextureFlags,
                                                      m_manager->GetBoundTexture(), textureWidth, textureHeight))
        return false;
    m_image->m_pTexId = m_poolTextureSlot;
    return true;
}

void CMoviePrimitive::ReleaseImage()
{
    ReleasePoolTexture();
    m_image.reset();
    m_textureReady = false;
}

bool CMoviePrimitive::HasImage()
{
    return ShowsStill() || (m_image && m_textureReady);
}

bool CMoviePrimitive::SetThumbnailImage(const QString& path)
{
    if (path.isEmpty()) {
        Lock();
        std::unique_ptr<C2DObjectPrimitive> dropped = std::move(m_still);
        Unlock();
        // The movie's picture comes back, loaded again when it never was.
        return m_textureReady || (!m_manager->GetPath().isEmpty() && AssignMovieToTexture(false));
    }
    auto still = std::make_unique<C2DObjectPrimitive>();
    still->SetOwnerNode(GetOwnerNode());
    still->SetParentPrimitive(this);
    if (!still->LoadImage(path, 0))
        return false;
    Lock();
    m_still.swap(still);
    Unlock();
    SetExtents(m_still->GetExtents().data());
    return true;
}

void CMoviePrimitive::Enable(int32_t argument)
{
    if (!m_image)
        return;
    EnsureImage();
    m_image->Enable(argument);
    SetExtents(m_image->GetExtents().data());
}

void CMoviePrimitive::Disable()
{
    if (m_image)
        m_image->Disable();
}

void CMoviePrimitive::GetTwoValues(double* first, double* second)
{
    // The movie's natural size.
    if (first)
        *first = m_manager->GetWidth();
    if (second)
        *second = m_manager->GetHeight();
}

bool CMoviePrimitive::UpdateMovieTexture(int32_t movieFrame, int32_t field)
{
    if (!m_textureReady || !m_image)
        return false;
    if (m_manager->GetMatteGrabber())
        m_manager->UpdateTexture(movieFrame, field, 0, true);
    return m_manager->UpdateTexture(movieFrame, field, 0, false) != 0;
}

bool CMoviePrimitive::DrawStill(CAnimationState* state, const int32_t* frame, int32_t field)
{
    // Under the lock a new still is swapped in with.
    Lock();
    const bool shown = m_still != nullptr;
    if (shown) {
        // The still stands in for the movie, which does not run meanwhile.
        m_still->SetOwnerNode(GetOwnerNode());
        m_still->DrawContent(state, frame, field);
        SetExtents(m_still->GetExtents().data());
    }
    Unlock();
    return shown;
}

bool CMoviePrimitive::DrawFrame(CAnimationState* state, const int32_t* frame, int32_t field)
{
    if (DrawStill(state, frame, field))
        return true;
    if (!m_image)
        return true;
    EnsureImage();
    CNode* node = GetOwnerNode();
    CSceneGraph* scene = GetSceneGraph();
    const int32_t at = frame ? *frame : GetCurrentFrame();
    const int32_t movieTime = at - (node ? node->GetStartFrame() : 0);
    const bool special = scene && scene->GetElementsStateBit1();
    if (special)
        field = 0;
    if (!UpdateMovieTexture(movieTime, field) || !m_manager->HasVideo())
        return true;
    const uint32_t remembered = m_image->m_nTexId;
    uint32_t* rememberedPointer = m_image->m_pTexId;
    if (!FillPoolTexture()) {
        m_image->m_nTexId = m_manager->GetBoundTexture();
        m_image->m_pTexId = nullptr;
    }
    const bool programBound = m_manager->BeginDraw(true);
    m_image->DrawContent(state, frame, field);
    if (programBound)
        m_manager->EndDraw();
    m_image->m_nTexId = remembered;
    m_image->m_pTexId = rememberedPointer;
    SetExtents(m_image->GetExtents().data());
    // The running frame moves once a frame: on field 0 or the second field's
    // state, never on field 1 of a field-rendered frame.
    if (!special && (field == 0 || field == 2))
        m_manager->AdvanceRunningFrame();
    return true;
}

void CMoviePrimitive::DrawInRect(CPrimitive* owner, CAnimationState* state, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t targetWidth, int32_t targetHeight)
{
    if (!m_image)
        return;
    const int32_t frame = owner ? owner->GetCurrentFrame() : GetCurrentFrame();
    if (!UpdateMovieTexture(frame, 0) || !m_manager->HasVideo())
        return;
    const uint32_t remembered = m_image->m_nTexId;
    uint32_t* rememberedPointer = m_image->m_pTexId;
    if (!FillPoolTexture()) {
        m_image->m_nTexId = m_manager->GetBoundTexture();
        m_image->m_pTexId = nullptr;
    }
    const bool programBound = m_manager->BeginDraw(true);
    // The window embeds the image for the draw; the movie again afterwards.
    m_image->DrawInRect(owner, state, left, top, right, bottom, targetWidth, targetHeight);
    m_image->SetParentPrimitive(this);
    if (programBound)
        m_manager->EndDraw();
    m_image->m_nTexId = remembered;
    m_image->m_pTexId = rememberedPointer;
}

void CMoviePrimitive::SetFitMode(int32_t mode)
{
    m_fitMode = mode;
    if (m_image)
        m_image->SetFitMode(mode);
}

void CMoviePrimitive::SetName(const char* name)
{
    C2DTextImage::SetName(name);
    if (m_image)
        m_image->SetName(GetName().c_str());
}

bool CMoviePrimitive::GetFirstImageSize(int32_t* width, int32_t* height) const
{
    if (m_image && m_textureReady)
        return m_image->GetFirstImageSize(width, height);
    return false;
}

bool CMoviePrimitive::GetTextureLayout(double* pixelAspect, double* usedWidth, double* usedHeight) const
{
    return m_image && m_textureReady && m_image->GetTextureLayout(pixelAspect, usedWidth, usedHeight);
}

void CMoviePrimitive::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    DrawFrame(state, frame, field);
}

bool CMoviePrimitive::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    return DrawFrame(state, frame, field);
}

} // namespace orvia
