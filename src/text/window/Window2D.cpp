#include "text/window/Window2D.h"

#include "platform/threads/ThreadEvent.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/EngineGlobals.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/CrawlStrip.h"
#include "text/window/Window2DQuadSource.h"

#include <atomic>

namespace {

constexpr uint32_t kGlBack = 0x0405;            // GL_BACK
constexpr uint32_t kFlagNotTextWindow = 0x20;   // primitive flag bit cleared for text windows

std::atomic<CWindow2D::BackgroundMaker> g_backgroundMaker{nullptr};

std::unique_ptr<CPrimitive> MakeTextWindow(int32_t /*typeId*/, int32_t kind)
{
    // The scene loader asks with index 0; the record then gives the kind.
    if (kind > CWindow2D::kText && kind <= CWindow2D::kSpline)
        return std::make_unique<CWindow2D>(kind);
    return std::make_unique<CWindow2D>();
}

// Registered whenever this file is linked; the application also calls
// RegisterKinds at start-up, since a static library drops unreferenced files.
[[maybe_unused]] const bool g_registered = (CWindow2D::RegisterKinds(), true);

} // namespace

const char* const CWindow2D::kTemplateLockProperty = "Window2D Template Lock";
const char* const CWindow2D::kPauseDataProperty = "_Pause Data";
const char* const CWindow2D::kAnimationRateProperty = "_Animation Rate";
const char* const CWindow2D::kFontNamesProperty = "_2D Font Names";

const QString& CWindow2D::AnimationRatePropertyName()
{
    static const QString name = QString::fromLatin1(kAnimationRateProperty);
    return name;
}

void CWindow2D::RegisterKinds()
{
    orvia::PrimitiveFactory::Instance().Register(orvia::ptype::TextWindow, &MakeTextWindow);
}

void CWindow2D::SetBackgroundMaker(BackgroundMaker maker)
{
    g_backgroundMaker.store(maker);
}

std::unique_ptr<CPrimitive> CWindow2D::MakeRecordObject(int32_t kind) const
{
    // Kinds as the record gives them: 2 and 3 a background object, 4 and 1 an
    // image, 9 a flipbook, 10 a movie.
    switch (kind) {
    case 2:
    case 3:
        if (BackgroundMaker maker = g_backgroundMaker.load())
            return maker();
        return nullptr;
    case 1:
    case 4:
        return orvia::PrimitiveFactory::Instance().Create(orvia::ptype::Image2D);
    case 9:
        return orvia::PrimitiveFactory::Instance().Create(orvia::ptype::Flipbook);
    case 10:
        return orvia::PrimitiveFactory::Instance().Create(orvia::ptype::Media);
    default:
        return nullptr;
    }
}

CPrimitive* CWindow2D::AdoptObject(std::unique_ptr<CPrimitive> object)
{
    CPrimitive* raw = object.get();
    if (raw) {
        raw->SetParentPrimitive(this);
        m_adoptedObjects.push_back(std::move(object));
    }
    return raw;
}

void CWindow2D::ReleaseAdoptedObjects()
{
    // The engine window and its templates let go of the objects first.
    m_wnd.DeleteEmbedded(false);
    m_wnd.SetBKG(nullptr);
    m_wnd.SetBackground(nullptr, 0);
    CMyElementOL& list = m_wnd.DisplayData().ElementList();
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        if (CLegacyRowBased* rowBased = list.GetTextRegionPtr(region))
            rowBased->SetBackground(0, nullptr, nullptr);
    }
    m_adoptedObjects.clear();
}

// ---------------------------------------------------------------------------
// Construction and destruction

CWindow2D::CWindow2D()
    : CPrimitive(false)
{
    Construct(kText);
    VnxYOffsetReset(0);
    m_nWidth = m_rcWindow.Width();
    m_nHeight = m_rcWindow.Height();
}

CWindow2D::CWindow2D(int32_t kind)
    : CPrimitive(false)
{
    Construct(kind);
    m_fontData.lfUnderline = 1;
    if (kind == kCrawl)
        m_nHScrollRange = kScrollRange;
    if (kind == kRoll)
        m_nVScrollRange = kScrollRange;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    const int32_t outputWidth = host ? host->OutputWidth(*this) : 0;
    m_rcWindow = outputWidth >= kWideOutputWidth ? Rect32{0, 0, 500, 250} : Rect32{0, 0, 200, 100};
    // The size at scale 1 starts as the rectangle's, so that a record of a new
    // window reads back with its rectangle.
    m_nWidth = m_rcWindow.Width();
    m_nHeight = m_rcWindow.Height();
    SetCullMode(kGlBack);
    SetLighting(false);
    SetDepthTest(true);
    SetDepthWrite(false);
}

void CWindow2D::Construct(int32_t kind)
{
    SetTypeId(orvia::ptype::TextWindow);
    SetRenderPassMask(orvia::ptype::kMaskTextWindow);
    SetFlagsWord(GetFlags() & ~kFlagNotTextWindow);

    m_nKind = kind;
    m_nCrawlDirection = KeyboardLTR() ? 1 : 0;
    CMyElementObj::SetTriggerChainReleaser(&orvia::RtfEvent::DeleteChain);
    m_wnd.SetOwner(this);
    m_wnd.SetKind(kind);
    m_fontData = m_wnd.DefaultFont();
    m_effpar = m_wnd.DefaultEffects();

    EnsureTextBlocks();
    m_pTemplateUpdateEvent = std::make_unique<orvia::ThreadEvent>(orvia::ThreadEvent::ResetMode::Automatic, false);
    EnsureTextMgr();
    m_itRowReplay = m_lstRowReplay.end();
    m_nTypeOnRandomState = 0;
    SetLegacyPixelAspect();
}

CWindow2D::~CWindow2D()
{
    // The elements give back their character nodes (Window2DCharNodes.cpp).
    ReleaseCharNodes(0);
    m_pVScrollBar.reset();
    m_pHScrollBar.reset();
    for (auto& region : m_aRgn)
        region.clear();
    m_pTextBlocks.reset();
    m_pOwnAnimState.reset();
    ClearTextFX();
    m_pTemplateUpdateEvent.reset();
    m_pTextMgr.reset();
    orvia::RtfEvent::DeleteChain(m_pTriggerList);
    m_pTriggerList = nullptr;
    ReleaseAdoptedObjects();
    m_wnd.SetOwner(nullptr);
}

// ---------------------------------------------------------------------------
// Kinds and plain state

bool CWindow2D::IsValidKind(int32_t kind)
{
    return kind >= kText && kind <= kSpline;
}

bool CWindow2D::SetKind(int32_t kind)
{
    if (!IsValidKind(kind))
        return false;
    m_nKind = kind;
    m_wnd.SetKind(kind);
    return true;
}

bool CWindow2D::IsScrollingKind() const
{
    return m_nKind == kCrawl || m_nKind == kRoll || m_nKind == kTypeOn;
}

QString CWindow2D::KindName(int32_t kind)
{
    switch (kind) {
    case kCrawl:
        return QStringLiteral("Crawl Window");
    case kRoll:
        return QStringLiteral("Roll Window");
    case kClock:
        return QStringLiteral("Clock Window");
    case kTimerUp:
    case kTimerDown:
        return QStringLiteral("Timer Window");
    case kTypeOn:
        return QStringLiteral("TypeOn Window");
    case kSpline:
        return QStringLiteral("Spline Window");
    default:
        return QStringLiteral("Text Window");
    }
}

QString CWindow2D::GetTypeName() const
{
    return KindName(m_nKind);
}

orvia::RtfEvent* CWindow2D::TakeTriggerList()
{
    orvia::RtfEvent* chain = m_pTriggerList;
    m_pTriggerList = nullptr;
    return chain;
}

const uint32_t* CWindow2D::GetLegacyPalette() const
{
    return m_pLegacyPalette;
}

void CWindow2D::SetTypeOnProgress(int32_t position, int32_t total)
{
    m_nTypeOnPos.store(position);
    m_nTypeOnTotal.store(total);
}
