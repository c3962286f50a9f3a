#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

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

const QString& CWindow2D::Data::AnimationRatePropertyName()
{
    static const QString name = QString::fromLatin1(kAnimationRateProperty);
    return name;
}

void CWindow2D::RegisterKinds()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::TextWindow, &MakeTextWindow);
}

void CWindow2D::SetBackgroundMaker(BackgroundMaker maker)
{
    g_backgroundMaker.store(maker);
}

std::unique_ptr<CPrimitive> CWindow2D::Data::MakeRecordObject(int32_t kind) const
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
        return orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Image2D);
    case 9:
        return orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Flipbook);
    case 10:
        return orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Media);
    default:
        return nullptr;
    }
}

CPrimitive* CWindow2D::Data::AdoptObject(std::unique_ptr<CPrimitive> object)
{
    CPrimitive* raw = object.get();
    if (raw) {
        raw->SetParentPrimitive(&owner);
        adoptedObjects.push_back(std::move(object));
    }
    return raw;
}

void CWindow2D::Data::ReleaseAdoptedObjects()
{
    // The engine window and its templates let go of the objects first.
    engineWindow.DeleteEmbedded(false);
    engineWindow.SetBKG(nullptr);
    engineWindow.SetBackground(nullptr, 0);
    CMyElementOL& list = engineWindow.DisplayData().ElementList();
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        if (CLegacyRowBased* rowBased = list.GetTextRegionPtr(region))
            rowBased->SetBackground(0, nullptr, nullptr);
    }
    adoptedObjects.clear();
}

// ---------------------------------------------------------------------------
// Construction and destruction

CWindow2D::Data::Data(CWindow2D& window)
    : owner(window)
{
}

CWindow2D::Data::~Data() = default;

CWindow2D::CWindow2D()
    : CPrimitive(false),
      m_state(std::make_unique<Data>(*this))
{
    m_state->Construct(kText);
    VnxYOffsetReset(0);
    m_state->width = m_state->windowRect.Width();
    m_state->height = m_state->windowRect.Height();
}

CWindow2D::CWindow2D(int32_t kind)
    : CPrimitive(false),
      m_state(std::make_unique<Data>(*this))
{
    m_state->Construct(kind);
    m_state->fontData.lfUnderline = 1;
    if (kind == kCrawl)
        m_state->hScrollRange = kScrollRange;
    if (kind == kRoll)
        m_state->vScrollRange = kScrollRange;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    const int32_t outputWidth = host ? host->OutputWidth(*this) : 0;
    m_state->windowRect = outputWidth >= kWindowWideOutputWidth ? Rect32{0, 0, 500, 250} : Rect32{0, 0, 200, 100};
    // The size at scale 1 starts as the rectangle's, so that a record of a new
    // window reads back with its rectangle.
    m_state->width = m_state->windowRect.Width();
    m_state->height = m_state->windowRect.Height();
    SetCullMode(kGlBack);
    SetLighting(false);
    SetDepthTest(true);
    SetDepthWrite(false);
}

void CWindow2D::Data::Construct(int32_t kind)
{
    owner.SetTypeId(orvia::ptype::TextWindow);
    owner.SetRenderPassMask(orvia::ptype::kMaskTextWindow);
    owner.SetFlagsWord(owner.GetFlags() & ~kFlagNotTextWindow);

    this->kind = kind;
    crawlDirection = KeyboardLTR() ? 1 : 0;
    CMyElementObj::SetTriggerChainReleaser(&orvia::RtfEvent::DeleteChain);
    engineWindow.SetOwner(&owner);
    engineWindow.SetKind(kind);
    fontData = engineWindow.DefaultFont();
    effectData = engineWindow.DefaultEffects();

    owner.EnsureTextBlocks();
    templateUpdateEvent = std::make_unique<orvia::ThreadEvent>(orvia::ThreadEvent::ResetMode::Automatic, false);
    owner.EnsureTextMgr();
    rowReplayNext = rowReplay.end();
    typeOnRandomState = 0;
    owner.SetLegacyPixelAspect();
}

CWindow2D::~CWindow2D()
{
    // The elements give back their character nodes (Window2DCharNodes.cpp).
    ReleaseCharNodes(0);
    m_state->vScrollBar.reset();
    m_state->hScrollBar.reset();
    for (auto& region : m_state->handleRegions)
        region.clear();
    m_state->textBlocks.reset();
    m_state->ownAnimState.reset();
    ClearTextFX();
    m_state->templateUpdateEvent.reset();
    m_state->textMgr.reset();
    orvia::RtfEvent::DeleteChain(m_state->triggerList);
    m_state->triggerList = nullptr;
    m_state->ReleaseAdoptedObjects();
    m_state->engineWindow.SetOwner(nullptr);
}

// ---------------------------------------------------------------------------
// Kinds and plain state

bool CWindow2D::IsValidKind(int32_t kind)
{
    return kind >= kText && kind <= kSpline;
}

// Sets the kind here and in the engine window; false (nothing changes)
// for a value outside 0..7.
bool CWindow2D::SetKind(int32_t kind)
{
    if (!IsValidKind(kind))
        return false;
    m_state->kind = kind;
    m_state->engineWindow.SetKind(kind);
    return true;
}

bool CWindow2D::IsScrollingKind() const
{
    return m_state->kind == kCrawl || m_state->kind == kRoll || m_state->kind == kTypeOn;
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
    return KindName(m_state->kind);
}

// Takes the chain of triggers not bound to an element (the caller owns it).
orvia::RtfEvent* CWindow2D::Data::TakeTriggerList()
{
    orvia::RtfEvent* chain = triggerList;
    triggerList = nullptr;
    return chain;
}

const uint32_t* CWindow2D::GetLegacyPalette() const
{
    return m_state->legacyPalette;
}

void CWindow2D::SetTypeOnProgress(int32_t position, int32_t total)
{
    m_state->typeOnPos.store(position);
    m_state->typeOnTotal.store(total);
}
