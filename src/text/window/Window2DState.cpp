// CWindow2D's small state: the plain flags, rectangles, words and links of
// the window, which the canvas view, the layout, the playout threads and the
// records read and set.

#include "text/window/Window2D.h"
#include "text/ports/LegacyFontTable.h"
#include "text/window/Window2DPrivate.h"

// Where the last placement put the window in pixels of the drawing
// target, rows counted from the bottom: `left` and `top` hold the
// left column and the bottom row, `right` and `bottom` one past the
// right column and the top row. Empty before the first placement.
const CWindow2D::Rect32& CWindow2D::GetTargetRect() const
{
    return m_state->placement.target;
}

float CWindow2D::GetOpacity() const
{
    return m_state->opacity.load();
}

bool CWindow2D::IsScaleUnchanged() const
{
    return m_state->scaleUnchanged;
}

void CWindow2D::SetScaleUnchanged(bool unchanged)
{
    m_state->scaleUnchanged = unchanged;
}

const std::array<double, 3>& CWindow2D::GetLastScale() const
{
    return m_state->lastScale;
}

bool CWindow2D::IsGlyphBatchOpen() const
{
    return m_state->glyphBatchOpen;
}

uint32_t CWindow2D::Data::GetBoundGlyphTexture() const
{
    return boundGlyphTexture.load();
}

void CWindow2D::ResetGlyphBatchState()
{
    m_state->boundGlyphTexture = 0;
    m_state->glyphBatchOpen = false;
}

bool CWindow2D::Data::GetCullEnabled() const
{
    return cullEnabled;
}

void CWindow2D::Data::SetCullEnabled(bool on)
{
    cullEnabled = on;
}

bool CWindow2D::IsMaskInside() const
{
    return m_state->maskInside;
}

void CWindow2D::SetMaskInside(bool inside)
{
    m_state->maskInside = inside;
}

uint8_t CWindow2D::GetMaskGroup() const
{
    return m_state->maskGroup;
}

void CWindow2D::SetMaskGroup(uint8_t group)
{
    m_state->maskGroup = group;
}

int32_t CWindow2D::GetKind() const
{
    return m_state->kind;
}

bool CWindow2D::IsClockWindow() const
{
    return m_state->kind == kClock;
}

bool CWindow2D::IsTimerWindow() const
{
    return m_state->kind == kTimerUp || m_state->kind == kTimerDown;
}

CPelmar2dCGWnd& CWindow2D::LegacyWindow()
{
    return m_state->engineWindow;
}

const CPelmar2dCGWnd& CWindow2D::LegacyWindow() const
{
    return m_state->engineWindow;
}

const QString& CWindow2D::GetName() const
{
    return m_state->name;
}

void CWindow2D::SetName(const QString& name)
{
    m_state->name = name;
}

const CWindow2D::Rect32& CWindow2D::GetWindowRect() const
{
    return m_state->windowRect;
}

void CWindow2D::SetWindowRect(const Rect32& rect)
{
    m_state->windowRect = rect;
}

const CWindow2D::Rect32& CWindow2D::GetCanvasRect() const
{
    return m_state->canvasRect;
}

void CWindow2D::SetCanvasRect(const Rect32& rect)
{
    m_state->canvasRect = rect;
}

const CWindow2D::Rect32& CWindow2D::GetCaptionRect() const
{
    return m_state->captionRect;
}

void CWindow2D::SetCaptionRect(const Rect32& rect)
{
    m_state->captionRect = rect;
}

int32_t CWindow2D::GetHScrollRange() const
{
    return m_state->hScrollRange;
}

int32_t CWindow2D::GetVScrollRange() const
{
    return m_state->vScrollRange;
}

int32_t CWindow2D::GetCrawlDirection() const
{
    return m_state->crawlDirection;
}

void CWindow2D::SetCrawlDirection(int32_t direction)
{
    m_state->crawlDirection = direction;
}

int32_t CWindow2D::GetRollDirection() const
{
    return m_state->rollDirection;
}

void CWindow2D::SetRollDirection(int32_t direction)
{
    m_state->rollDirection = direction;
}

const LOGFONTA& CWindow2D::GetFontData() const
{
    return m_state->fontData;
}

const EFFPAR& CWindow2D::GetEffectData() const
{
    return m_state->effectData;
}

int32_t CWindow2D::GetLoadedVersion() const
{
    return m_state->loadedVersion;
}

int32_t CWindow2D::Data::GetTemplateLock() const
{
    return templateLock;
}

void CWindow2D::Data::SetTemplateLock(int32_t lock)
{
    templateLock = lock;
}

bool CWindow2D::IsEnabledInCG() const
{
    return m_state->enabledInCG.load();
}

float CWindow2D::GetTextScale() const
{
    return m_state->textScale.load();
}

void CWindow2D::SetTextScale(float scale)
{
    m_state->textScale.store(scale);
}

bool CWindow2D::GetUseSceneCamera() const
{
    return m_state->useSceneCamera;
}

bool CWindow2D::GetShowEffectProgress() const
{
    return m_state->showEffectProgress;
}

void CWindow2D::SetShowEffectProgress(bool on)
{
    m_state->showEffectProgress = on;
}

// The pick flag is the window's own scene-camera flag: a window under the
// scene camera is picked in the render pass, one under its own camera by
// its rectangle; after a draw that switched it to the scene camera the
// render pass gives it back this flag.
bool CWindow2D::GetPickFlag() const
{
    return m_state->useSceneCamera;
}

bool CWindow2D::GetApplyNodeScale() const
{
    return m_state->applyNodeScale;
}

void CWindow2D::SetApplyNodeScale(bool on)
{
    m_state->applyNodeScale = on;
}

bool CWindow2D::GetShowScrollBars() const
{
    return m_state->showScrollBars;
}

bool CWindow2D::GetScaleToView() const
{
    return m_state->scaleToView;
}

void CWindow2D::SetScaleToView(bool on)
{
    m_state->scaleToView = on;
}

bool CWindow2D::IsJustLoaded() const
{
    return m_state->justLoaded.load();
}

// Takes the just-loaded mark (the next enable consumes it).
bool CWindow2D::Data::TakeJustLoaded()
{
    return justLoaded.exchange(false);
}

bool CWindow2D::IsObjectTexture() const
{
    return m_state->objectTexture.load();
}

void CWindow2D::SetObjectTexture(bool on)
{
    m_state->objectTexture.store(on);
}

bool CWindow2D::GetAdvancedTextFX() const
{
    return m_state->advancedTextFX.load();
}

void CWindow2D::SetAdvancedTextFX(bool on)
{
    m_state->advancedTextFX.store(on);
}

bool CWindow2D::Data::GetTypeOnOption1() const
{
    return typeOnOption1;
}

bool CWindow2D::GetTypeOnOption1() const
{
    return m_state->typeOnOption1;
}

void CWindow2D::SetTypeOnOption1(bool on)
{
    m_state->typeOnOption1 = on;
}

bool CWindow2D::Data::GetRandomTypeOn() const
{
    return randomTypeOn;
}

bool CWindow2D::GetRandomTypeOn() const
{
    return m_state->randomTypeOn;
}

void CWindow2D::SetRandomTypeOn(bool on)
{
    m_state->randomTypeOn = on;
}

int32_t CWindow2D::GetRandomSeed() const
{
    return m_state->randomSeed;
}

void CWindow2D::SetRandomSeed(int32_t seed)
{
    m_state->randomSeed = seed;
}

int32_t CWindow2D::GetWidth() const
{
    return m_state->width;
}

int32_t CWindow2D::GetHeight() const
{
    return m_state->height;
}

void CWindow2D::SetSize(int32_t width, int32_t height)
{
    m_state->width = width;
    m_state->height = height;
}

const CWindow2D::Rect32& CWindow2D::GetTextRect() const
{
    return m_state->textRect;
}

void CWindow2D::SetTextRect(const Rect32& rect)
{
    m_state->textRect = rect;
}

const std::array<int32_t, 4>& CWindow2D::GetScissor() const
{
    return m_state->scissor;
}

void CWindow2D::SetScissor(const std::array<int32_t, 4>& box)
{
    m_state->scissor = box;
}

const std::array<int32_t, 2>& CWindow2D::Data::GetSpare() const
{
    return spare;
}

void CWindow2D::SetSpare(const std::array<int32_t, 2>& spare)
{
    m_state->spare = spare;
}

uint16_t CWindow2D::GetChangeCount() const
{
    return m_state->changeCount.load();
}

orvia::ITextWindowView* CWindow2D::GetParentView() const
{
    return m_state->parentView;
}

void CWindow2D::SetParentView(orvia::ITextWindowView* view)
{
    m_state->parentView = view;
}

CPrimitive* CWindow2D::GetLastMedia() const
{
    return m_state->lastMedia;
}

orvia::RtfEvent* CWindow2D::GetTriggerList() const
{
    return m_state->triggerList;
}

bool CWindow2D::HasLegacyFonts() const
{
    return m_state->legacyFonts;
}

void CWindow2D::AttachLegacyFonts(orvia::ILegacyFontTable* table)
{
    m_state->legacyFontTable = table;
    m_state->legacyFonts = table != nullptr;
    m_state->ownLegacyPalette.reset();
    m_state->legacyPalette = table ? table->Palette().data() : nullptr;
    for (int32_t i = 0; table && i < orvia::ILegacyFontTable::kFontCount; ++i)
        m_state->legacyFontNames[static_cast<size_t>(i)] = table->FontName(i).toStdString();
}

const std::array<std::string, 16>& CWindow2D::GetLegacyFontNames() const
{
    return m_state->legacyFontNames;
}

int32_t CWindow2D::GetTypeOnPos() const
{
    return m_state->typeOnPos.load();
}

int32_t CWindow2D::GetTypeOnTotal() const
{
    return m_state->typeOnTotal.load();
}

int32_t CWindow2D::GetLastTypeOnPos() const
{
    return m_state->lastTypeOnPos.load();
}

void CWindow2D::SetLastTypeOnPos(int32_t key)
{
    m_state->lastTypeOnPos.store(key);
}

int32_t CWindow2D::GetPauseFrame() const
{
    return m_state->pauseFrame;
}

CTextBlockMap* CWindow2D::GetTextBlocks() const
{
    return m_state->textBlocks.get();
}

const std::array<float, 4>& CWindow2D::GetProjectionRect() const
{
    return m_state->projectionRect;
}

C2DTextMgr* CWindow2D::GetTextMgr() const
{
    return m_state->textMgr.get();
}

void CWindow2D::SetEditDecorationsShown(bool shown)
{
    m_state->decorationsShown = shown;
}

// The editing scroll bars (a roll's vertical, a crawl's horizontal one;
// null before the legacy window is made) and their shown states (-1 not
// known yet, 0 hidden, 1 shown).
CGDIScroll* CWindow2D::GetHScrollBar() const
{
    return m_state->hScrollBar.get();
}

CGDIScroll* CWindow2D::GetVScrollBar() const
{
    return m_state->vScrollBar.get();
}

int32_t CWindow2D::GetHScrollShown() const
{
    return m_state->hScrollShown;
}

int32_t CWindow2D::GetVScrollShown() const
{
    return m_state->vScrollShown;
}

int32_t CWindow2D::GetRowHandleMode() const
{
    return m_state->rowHandleMode;
}

void CWindow2D::SetSelectMode(int32_t mode)
{
    m_state->selectMode = mode;
}

int32_t CWindow2D::GetSelectMode() const
{
    return m_state->selectMode;
}

int32_t CWindow2D::GetEditState() const
{
    return m_state->editState;
}

void CWindow2D::SetEditState(int32_t state)
{
    m_state->editState = state;
}

bool CWindow2D::IsRotated() const
{
    return m_state->rotated;
}

void CWindow2D::SetRotated(bool rotated)
{
    m_state->rotated = rotated;
}

bool CWindow2D::GetFixedScrollPos() const
{
    return m_state->fixedScrollPos.load();
}

void CWindow2D::SetFixedScrollPos(bool fixed)
{
    m_state->fixedScrollPos.store(fixed);
}

void CWindow2D::SetProjectionRect(const std::array<float, 4>& rect)
{
    m_state->projectionRect = rect;
}

void CWindow2D::SetViewport(const std::array<int32_t, 4>& viewport)
{
    m_state->viewport = viewport;
}

int32_t CWindow2D::GetFirstFieldPickName() const
{
    return m_state->firstFieldPickName;
}

int32_t CWindow2D::GetFieldPickNameCount() const
{
    return m_state->fieldPickNameCount;
}

void CWindow2D::SetRowHandleMode(int32_t mode)
{
    m_state->rowHandleMode = mode;
}

bool CWindow2D::IsFieldSelected() const
{
    return m_state->fieldSelected;
}

// The full-screen mark: set while the window is expanded over the whole
// canvas (the canvas view's "Make Full Screen").
bool CWindow2D::IsFullScreen() const
{
    return m_state->fullScreen;
}

void CWindow2D::SetFullScreen(bool on)
{
    m_state->fullScreen = on;
}

// Display data for the next render (another thread's update).
void CWindow2D::SetPendingTlsData(std::shared_ptr<const CDioTlsData> data)
{
    m_state->pendingTlsData.store(std::move(data));
}

// Whether the last ComputeLayout laid the window out (false: it stopped
// for want of a view, a state or a depth, and set no projection).
bool CWindow2D::IsLaidOut() const
{
    return m_state->laidOut;
}

const std::array<float, 2>& CWindow2D::GetSubPixelOffset() const
{
    return m_state->subPixelOffset;
}

const std::array<int32_t, 4>& CWindow2D::GetViewport() const
{
    return m_state->viewport;
}

std::array<float, 4> CWindow2D::GetViewScales() const
{
    return {m_state->viewScaleX, m_state->viewScaleY, m_state->viewScale2X, m_state->viewScale2Y};
}

const std::multimap<int32_t, int32_t>& CWindow2D::GetEvents() const
{
    return m_state->frameEvents;
}

// Set by the first enable of a play run, cleared by an enable while not playing.
bool CWindow2D::IsPlayEnabled() const
{
    return m_state->playEnabled.load();
}

void CWindow2D::SetJustLoaded(bool on)
{
    m_state->justLoaded.store(on);
}

// The legacy window's report on its positions: they lie in the old depth
// until the window's position keys were moved to the flat depth once
// (ResetEffects), so that no reset moves them twice.
bool CWindow2D::LegacyPositionsInOldDepth() const
{
    return !m_state->positionsAtFlatDepth;
}

// The shown state of the horizontal or vertical editing scroll bar
// (-1 not yet known, 0 hidden, 1 shown).
int32_t CWindow2D::GetScrollBarShown(bool horizontal) const
{
    return horizontal ? m_state->hScrollShown : m_state->vScrollShown;
}

void CWindow2D::SetScrollBarShown(bool horizontal, int32_t shown)
{
    (horizontal ? m_state->hScrollShown : m_state->vScrollShown) = shown;
}

bool CWindow2D::UsesAdvancedEffects() const
{
    return m_state->advancedTextFX.load();
}

CPelmar2dCGDLObject& CWindow2D::Data::DL() const
{
    return const_cast<CPelmar2dCGWnd&>(engineWindow).DLObject();
}

void CWindow2D::SetFieldPickNames(int32_t first, int32_t count)
{
    m_state->firstFieldPickName = first;
    m_state->fieldPickNameCount = count;
}

// Output pixels per window unit, as a layout for the view computes them
// (UpdateViewScale); set directly by a caller that knows them.
void CWindow2D::SetViewScales(float x, float y)
{
    m_state->viewScaleX = x;
    m_state->viewScaleY = y;
}
