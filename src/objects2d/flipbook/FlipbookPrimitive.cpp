// CFlipbookPrimitive: frames to images, drawing and options.

#include "objects2d/flipbook/FlipbookPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLCapabilities.h"
#include "gl/GLSelect.h"
#include "objects2d/BorrowedViewContext.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/codepages/CodePage.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

std::unique_ptr<CPrimitive> MakeFlipbook(int32_t, int32_t)
{
    return std::make_unique<CFlipbookPrimitive>();
}

constexpr uint32_t kFlipbookFlags = 0x7;  // flag bits 0, 1 and 2 of the base
constexpr const char* kNonPowerOfTwoExtension = "GL_ARB_texture_non_power_of_two";

} // namespace

const char* const CFlipbookPrimitive::kPathProperty = "_Flipbook Path";
const char* const CFlipbookPrimitive::kFilesProperty = "_Flipbook Files";

CFlipbookPrimitive::CFlipbookPrimitive() : CPrimitive(false)
{
    SetTypeId(orvia::ptype::Flipbook);
    SetFlagsWord(GetFlags() | kFlipbookFlags);
    // Pictures show their own colours: no lighting; drawn over what is there.
    SetLighting(false);
    SetDepthTest(false);
    SetDepthWrite(true);
    m_bNonPowerOfTwo = GLHasNonPowerOfTwo();
}

bool CFlipbookPrimitive::GLHasNonPowerOfTwo()
{
    // The current context's extension, with the canvas view's context
    // borrowed while the thread has none; without any context, the driver's
    // answer as the process's first context read it (false before any).
    const orvia::BorrowedViewContext context(nullptr);
    CGL* gl = GL(ContextTypeCurrent);
    if (context.IsCurrent() && gl)
        return gl->HasExtension(kNonPowerOfTwoExtension);
    return orvia::Capabilities().textureNonPowerOfTwo;
}

CFlipbookPrimitive::~CFlipbookPrimitive()
{
    ReleaseImages();
}

void CFlipbookPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Flipbook, &MakeFlipbook);
}

QString CFlipbookPrimitive::GetTypeName() const
{
    return QStringLiteral("Flipbook");
}

C2DObjectPrimitive* CFlipbookPrimitive::ImageByKey(int32_t key) const
{
    const auto found = m_images.find(key);
    return found == m_images.end() ? nullptr : found->second.get();
}

C2DObjectPrimitive* CFlipbookPrimitive::PageImage(int32_t index) const
{
    if (index < 0)
        return nullptr;
    for (const auto& [key, image] : m_images) {
        if (image && index-- == 0)
            return image.get();
    }
    return nullptr;
}

int32_t CFlipbookPrimitive::PageCount() const
{
    int32_t count = 0;
    for (const auto& [key, image] : m_images)
        count += image ? 1 : 0;
    return count;
}

void CFlipbookPrimitive::ReleaseImages()
{
    m_images.clear();
}

void CFlipbookPrimitive::Adopt(C2DObjectPrimitive& image)
{
    image.SetOwnerNode(GetOwnerNode());
    image.SetParentPrimitive(this);
}

// ---------------------------------------------------------------------------
// Frames to images

int32_t CFlipbookPrimitive::FrameToImageIndex(int32_t frame) const
{
    const int64_t n = m_nFrameCount;
    int64_t r = frame;
    if (!(m_bIgnorePauses && m_fCounter >= 0.0f)) {
        const CNode* node = GetOwnerNode();
        r = node ? static_cast<int64_t>(frame) - node->GetStartFrame() : frame;
    }
    if (!m_bLoop && r >= n)
        return static_cast<int32_t>(n - 1);
    if (n <= 0)
        return 0;
    // The sign of r stays: a frame before the start matches no image.
    return static_cast<int32_t>(r % n);
}

C2DObjectPrimitive* CFlipbookPrimitive::GetImageAtIndex(int32_t frame) const
{
    return ImageByKey(FrameToImageIndex(frame));
}

C2DObjectPrimitive* CFlipbookPrimitive::GetFrameImage(int32_t frame, bool useCounter) const
{
    if (useCounter && m_bIgnorePauses && m_fCounter >= 0.0f) {
        if (C2DObjectPrimitive* image = ImageByKey(FrameToImageIndex(static_cast<int32_t>(m_fCounter))))
            return image;
    }
    return ImageByKey(FrameToImageIndex(frame));
}

C2DObjectPrimitive* CFlipbookPrimitive::GetFieldImage(int32_t frame, int32_t field) const
{
    const int32_t n = static_cast<int32_t>(m_images.size());
    if (n == 0)
        return nullptr;
    // One image serves every field (and there is no n - 1 to divide by).
    if (n == 1)
        return ImageByKey(0);
    const int64_t f = (m_bIgnorePauses && m_fCounter >= 0.0f) ? static_cast<int64_t>(m_fCounter) : frame;
    const int32_t d = static_cast<int32_t>(std::clamp<int64_t>(2 * f, INT32_MIN, INT32_MAX));
    int32_t offset = field;
    if (const CNode* node = GetOwnerNode()) {
        const CTransformation* transformation = node->GetActiveTransformation();
        if (transformation && transformation->GetFieldMode())
            offset = 0;
    }
    const auto shifted = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(d) + offset, INT32_MIN, INT32_MAX));
    return ImageByKey(d % (n - 1) != 0 ? FrameToImageIndex(shifted) : FrameToImageIndex(d));
}

void CFlipbookPrimitive::AdvanceCounter(int32_t frame, int32_t field)
{
    if (m_bIgnorePauses && m_fCounter >= 0.0f && m_bRunning && !IsFinished(frame) && (field == 0 || field == 1))
        m_fCounter += 1.0f;
}

bool CFlipbookPrimitive::IsFinished(int32_t frame) const
{
    const CNode* node = GetOwnerNode();
    if (!node)
        return true;
    int64_t end = node->GetEndFrame();
    // The scene's timeline ends the flipbook no later than its own end.
    if (const CSceneGraph* scene = GetSceneGraph()) {
        if (const CNode* timeline = scene->GetNextTimelineNode(nullptr))
            end = std::min<int64_t>(end, timeline->GetEndFrame());
    }
    const int64_t n = m_nFrameCount;
    if (m_bIgnorePauses && !m_bLoop) {
        const int64_t k = static_cast<int64_t>(m_fCounter) + 1;
        if (m_bPlayToEnd)
            return (m_bFieldMode ? 2 * k : k) > n - 1;
        return k > end;
    }
    if (m_bPlayToEnd)
        return (m_bFieldMode ? 2 * static_cast<int64_t>(frame) : frame) > n - 1;
    return frame > end;
}

// ---------------------------------------------------------------------------
// Drawing

int32_t CFlipbookPrimitive::ImageField(int32_t field)
{
    // The second field comes first in the image's numbering; the first
    // stays; later fields move down by one.
    if (field == 2)
        return 0;
    return field > 2 ? field - 1 : field;
}

C2DObjectPrimitive* CFlipbookPrimitive::CurrentImage(int32_t frame, int32_t field) const
{
    return m_bFieldMode ? GetFieldImage(frame, field) : GetFrameImage(frame, true);
}

void CFlipbookPrimitive::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    const int32_t at = frame ? *frame : GetCurrentFrame();
    if (C2DObjectPrimitive* image = CurrentImage(at, field))
        image->Render(state, frame, field);
    AdvanceCounter(at, field);
}

bool CFlipbookPrimitive::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    const int32_t at = frame ? *frame : GetCurrentFrame();
    if (C2DObjectPrimitive* image = CurrentImage(at, field)) {
        Adopt(*image);
        image->DrawContent(state, frame, m_bFieldMode ? ImageField(field) : field);
        // The flipbook covers what its image covers, flat.
        const std::array<float, 6>& covered = image->GetExtents();
        const float extents[6] = {covered[0], covered[1], covered[2], covered[3], 0.0f, 0.0f};
        SetExtents(extents);
    }
    AdvanceCounter(at, field);
    // Drawn here, image or none: the draw path must not render it again
    // (that would advance the counter twice).
    return true;
}

void CFlipbookPrimitive::Enable(int32_t argument)
{
    for (auto& [key, image] : m_images) {
        Adopt(*image);
        image->Enable(argument);
    }
}

void CFlipbookPrimitive::GetTwoValues(double* first, double* second)
{
    if (m_images.empty()) {
        CPrimitive::GetTwoValues(first, second);
        return;
    }
    m_images.begin()->second->GetTwoValues(first, second);
}

void CFlipbookPrimitive::OnLeavingScene(bool releaseMedia, bool)
{
    if (releaseMedia)
        ReleaseImages();
}

void CFlipbookPrimitive::GetFileNames(std::list<std::string>& names)
{
    if (!IsEmbedImageData())
        return;
    for (auto& [key, image] : m_images) {
        image->SetEmbedded(true);
        image->GetFileNames(names);
    }
}

void CFlipbookPrimitive::DrawInRect(CPrimitive* owner, CAnimationState* state, int32_t left, int32_t top,
                                    int32_t right, int32_t bottom, int32_t targetWidth, int32_t targetHeight)
{
    const int32_t frame = owner ? owner->GetCurrentFrame() : GetCurrentFrame();
    const int32_t field = owner ? owner->GetCurrentField() : GetCurrentField();
    C2DObjectPrimitive* image = (m_bIgnorePauses && m_fCounter >= 0.0f)
        ? ImageByKey(FrameToImageIndex(static_cast<int32_t>(m_fCounter)))
        : GetImageAtIndex(frame);
    if (image)
        image->DrawInRect(owner, state, left, top, right, bottom, targetWidth, targetHeight);
    AdvanceCounter(frame, field);
}

void CFlipbookPrimitive::SetFitMode(int32_t mode)
{
    for (auto& [key, image] : m_images)
        image->SetFitMode(mode);
}

void CFlipbookPrimitive::SetName(const char* name)
{
    C2DTextImage::SetName(name);
    for (auto& [key, image] : m_images)
        image->SetName(name);
}

bool CFlipbookPrimitive::GetFirstImageSize(int32_t* width, int32_t* height) const
{
    *width = 0;
    *height = 0;
    if (m_images.empty() || !m_images.begin()->second->m_pPixels)
        return false;
    *width = m_images.begin()->second->m_nWidth;
    *height = m_images.begin()->second->m_nHeight;
    return true;
}

// ---------------------------------------------------------------------------
// Options and state

uint32_t CFlipbookPrimitive::GetOptionBits() const
{
    uint32_t bits = 0;
    bits |= IsMaskObject() ? kOptMaskObject : 0;
    bits |= IsAlphaTrimOn() ? kOptAlphaTrim : 0;
    bits |= m_bIgnorePauses ? kOptIgnorePauses : 0;
    bits |= IsSecondMask() ? kOptSoftMask : 0;
    bits |= m_bPlayToEnd ? kOptPlayToEnd : 0;
    bits |= m_bNonPowerOfTwo ? kOptNonPowerOfTwo : 0;
    bits |= m_bCompress ? kOptCompress : 0;
    bits |= m_bFieldMode ? kOptFieldMode : 0;
    return bits;
}

void CFlipbookPrimitive::SetOptionBits(uint32_t bits)
{
    SetMaskObject((bits & kOptMaskObject) != 0);
    SetAlphaTrimOn((bits & kOptAlphaTrim) != 0);
    m_bIgnorePauses = (bits & kOptIgnorePauses) != 0;
    SetSecondMask((bits & kOptSoftMask) != 0);
    m_bPlayToEnd = (bits & kOptPlayToEnd) != 0;
    // Exact-size textures only where the GL has them.
    m_bNonPowerOfTwo = (bits & kOptNonPowerOfTwo) != 0 && GLHasNonPowerOfTwo();
    m_bCompress = (bits & kOptCompress) != 0;
    m_bFieldMode = (bits & kOptFieldMode) != 0;
}

bool CFlipbookPrimitive::ToggleMaskObject()
{
    return !ToggleMatte();
}

bool CFlipbookPrimitive::SetRunning(bool running)
{
    m_bRunning = running;
    return true;
}

bool CFlipbookPrimitive::TakeMediaFrame(int32_t frame)
{
    if (!m_bRunning)
        return false;
    m_fCounter = static_cast<float>(frame);
    return true;
}

void CFlipbookPrimitive::SetCompressImageData(bool compress)
{
    for (auto& [key, image] : m_images)
        image->SetCompressed(compress);
    m_bCompress = compress;
}

void CFlipbookPrimitive::CollectTextureNames(QStringList* names) const
{
    for (const auto& [key, image] : m_images)
        image->CollectTextureNames(names);
}

void CFlipbookPrimitive::SetImageName(const QString& name)
{
    C2DTextImage::SetName(orvia::Utf16ToCp1252(name, nullptr).c_str());
}

std::string CFlipbookPrimitive::GetTextureKeyList() const
{
    std::string list;
    for (const auto& [key, image] : m_images)
        list += image->GetPathA() + "\t";
    return list;
}
