// The canvas view's inserts of text windows: text, crawl, roll, type-on,
// clock, timers and spline windows each go on a new numbered node of the
// current scene ("2D Text 1", "Timer 2" ...), sized and placed in the
// safe-title area (or a default margin) of the canvas, and selected. The
// tool-bar commands record their script statement into a macro being
// recorded before the insert runs.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/ports/InputState.h"
#include "effects/paths/SplineWindow.h"
#include "mainframe/MainFrame.h"
#include "objects2d/clocks/ClockTimer.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "text/window/Window2D.h"
#include "views/LegacyModeText.h"
#include "views/ports/Templates3D.h"
#include "views/ports/TextEditPropertyPage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <optional>

namespace attr = orvia::attr;

namespace {

// What each window kind is called and recorded as (an empty statement
// records nothing).
struct InsertKindInfo
{
    const char* stem;
    const char* statement;
};

constexpr std::array<InsertKindInfo, 8> kInsertKinds = {{
    {"2D Text", "ActiveCanvas.Scene.InsertObject(otText)\r\n"},
    {"2D Crawl", "ActiveCanvas.Scene.InsertObject(otCrawl)\r\n"},
    {"2D Roll", "ActiveCanvas.Scene.InsertObject(otRoll)\r\n"},
    {"Clock", "ActiveCanvas.Scene.InsertObject(otClock)\r\n"},
    {"Timer", "ActiveCanvas.Scene.InsertObject(otTimer)\r\n"},
    {"Timer", ""},
    {"2D TypeOn", "ActiveCanvas.Scene.InsertObject(otTypeOn)\r\n"},
    {"Spline Window", ""},
}};

// The 3D template kind the Ctrl form of a text command inserts.
constexpr int32_t kTemplateOfText = 0;
constexpr int32_t kTemplateOfCrawl = 1;
constexpr int32_t kTemplateOfRoll = 2;
constexpr int32_t kTemplateOfTypeOn = 3;
// The weight from which the document's font counts as bold.
constexpr int32_t kInsertBoldWeight = 700;

constexpr double kInsertFullPercent = 100.0;
constexpr double kInsertDefaultMargin = 0.1;
constexpr int32_t kInsertLeastWidth = 200;
constexpr int32_t kInsertDefaultTabSpacing = 100;
// The scaling mode word of a window in legacy mode (the node's scale kept
// out of its layout), and of one that is not.
constexpr int32_t kLegacyScalingMode = 1;
constexpr int32_t kPlainScalingMode = 0;
// CreateNode's start at the current frame, and its default end.
constexpr int32_t kInsertAtCurrentFrame = -1;
constexpr int32_t kInsertDefaultEnd = -1;
constexpr double kInsertEffectStart = 0.0;
constexpr double kInsertEffectEnd = 100.0;
// The counter timers counting up and down share.
constexpr int32_t kInsertTimerCounter = CWindow2D::kTimerUp;

// The script type names of the 3D template kinds (any other kind records
// the plain template's).
// The text edit page's change and selection-change notifications.
constexpr uint32_t kInsertPageEventsHeld = 0x80001;
constexpr std::array<const char*, 4> kTemplateScriptNames = {"ot3DTemplate", "ot3DCrawl", "ot3DRoll", "ot3DTypeOn"};

const char* const kInsertTimerLimitText = "The maximum number of timers in a scene \n is limited to 8";

bool InsertControlDown()
{
    const orvia::IInputState* input = orvia::Service<orvia::IInputState>();
    return input && input->ControlDown();
}

void RecordInsertStatement(int32_t kind)
{
    const char* statement = kInsertKinds[static_cast<size_t>(kind)].statement;
    if (*statement && orvia::IsMacroRecording())
        orvia::RecordMacroLine(QString::fromLatin1(statement));
}

bool IsInsertTimerKind(int32_t kind)
{
    return kind == CWindow2D::kTimerUp || kind == CWindow2D::kTimerDown;
}

// The global tab spacing of new text windows: the main frame's setting, or
// its default without a main frame.
int32_t InsertTabSpacing()
{
    const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    return frame ? frame->Preferences().Get(orvia::PrefInt::GlobalTabSpacing) : kInsertDefaultTabSpacing;
}

// The version text of the program that wrote the scene's message: its
// "_VersionAndBuild" setting, else the one the loader read from the file
// (a message read keeps it there).
QString InsertWriterVersion(const CSceneGraph& scene)
{
    QString version;
    if (scene.GetVersionAndBuild(&version))
        return version;
    return scene.GetVersionAndBuild();
}

// The canvas pixels (across, down) one of the window's own covers: windows
// without a design size of their own are laid out on the frame buffer's
// layout canvas; 1 where there is none or it is the canvas itself.
std::array<double, 2> InsertWindowPixelScale(const orvia::CFrameBuffer& buffer, const CWindow2D& window,
                                             const CS& canvas)
{
    CS layout{};
    if (window.GetDesignWidth() != 0 || window.GetDesignHeight() != 0 || !buffer.GetLayoutCanvas(&layout) ||
        layout.width <= 0 || layout.height <= 0 || canvas.width <= 1 || canvas.height <= 1 ||
        (layout.width == canvas.width && layout.height == canvas.height))
        return {1.0, 1.0};
    return CWindow2D::LayoutPixelScale(layout, canvas);
}

} // namespace

// A new text window's share of margin on each side of the canvas and its
// size: a tenth of the width, or with the safe title on (100 - its width
// percentage) x 0.005, shrunk so that the window is at least 200 pixels
// wide; half the height.
CMfcglView::TextWindowPlacement CMfcglView::ComputeTextWindowPlacement(int32_t availableWidth,
                                                                       int32_t availableHeight, bool safeTitle,
                                                                       double widthPercent)
{
    TextWindowPlacement placement;
    placement.margin = safeTitle ? (kInsertFullPercent - widthPercent) * 0.005 : kInsertDefaultMargin;
    // The margin shrinks so that a window is never narrower than 200 pixels.
    const double available = availableWidth;
    if (available > 0.0 && 2.0 * placement.margin * available >= available - kInsertLeastWidth)
        placement.margin = (available - kInsertLeastWidth) * 0.5 / available;
    placement.width = static_cast<int32_t>(available * (1.0 - 2.0 * placement.margin));
    placement.height = availableHeight / 2;
    return placement;
}

bool CMfcglView::Data::PlaceTextWindow(CWindow2D* window, CSceneGraph* scene, CNode* node, bool keepSelection)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!buffer || !document || !window || !scene || !node || !owner.m_pContext)
        return false;
    // The window is sized in canvas pixels: the canvas standard's raster.
    const CS canvas = owner.GetCanvasCS();
    const int32_t availableWidth = canvas.width > 1 ? canvas.width : owner.width();
    const int32_t availableHeight = canvas.height > 1 ? canvas.height : owner.height();
    const double aspect = canvas.aspectDenominator != 0 ? canvas.GetPixelAspect() : 1.0;
    // A camera that changed since the last placement is read again first.
    ResetCursorDepth(true);

    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    orvia::CMainFrame::SafeTitleArea area = frame ? frame->GetSafeTitleArea() : orvia::CMainFrame::SafeTitleArea{};
    const bool safeTitle = frame && frame->IsSafeTitleEnabled();
    if (safeTitle && area.widthPercent <= 0.0f) {
        // The safe area as the view shows it, then read again.
        owner.GetSafeAreaRect(QRect(0, 0, availableWidth, availableHeight));
        area = frame->GetSafeTitleArea();
    }
    const TextWindowPlacement placement =
        owner.ComputeTextWindowPlacement(availableWidth, availableHeight, safeTitle, area.widthPercent);
    // A window's own pixels are those of the canvas the program lays its
    // windows out on, which the canvas raster may show larger or smaller:
    // the placement is in canvas pixels, the window's size in its own.
    const std::array<double, 2> scale = InsertWindowPixelScale(*buffer, *window, canvas);
    const bool newWindow = node->GetScene() == nullptr;
    if (newWindow) {
        const auto width = static_cast<int32_t>(std::lround(placement.width / scale[0]));
        const auto height = static_cast<int32_t>(std::lround(placement.height / scale[1]));
        window->SetWindowRect({0, 0, width, height});
        window->SetSize(width, height);
        window->LegacyWindow().Resize({0, 0, width, height});
    }
    const int32_t ownWidth = window->GetWindowRect().Width();
    const int32_t ownHeight = window->GetWindowRect().Height();
    const double windowWidth = ownWidth * scale[0];
    const double windowHeight = ownHeight * scale[1];

    // The window's lower left corner, canvas pixels from the top-left:
    // centred on the canvas, or at the safe area's left and centred in its
    // height.
    double x = availableWidth / 2 - windowWidth / 2.0;
    double y = availableHeight / 2 + 0.5 * windowHeight;
    if (safeTitle && area.width > 0.0f) {
        double left = area.left;
        double top = area.top;
        double height = area.height;
        const CS standard = frame->GetCanvasStandard();
        if (standard.width > 0 && standard.height > 0 &&
            (standard.width != canvas.width || standard.height != canvas.height)) {
            left *= static_cast<double>(canvas.width) / standard.width;
            top *= static_cast<double>(canvas.height) / standard.height;
            height *= static_cast<double>(canvas.height) / standard.height;
        }
        x = left * aspect;
        y = top + 0.5 * height + 0.5 * windowHeight;
    }
    owner.ScreenToInsertPoint(x, y);

    const int32_t current = owner.GetCurrentFrame();
    double xPosition = insertPoint[0];
    if (CTransformation* defaults = node->FindTransformation(QStringLiteral("Default"));
        defaults && defaults->HasKeyTrack(attr::XPosition)) {
        if (CAnimationState* state = node->GetAnimationState(current, 0))
            xPosition = state->GetAttribute(attr::XPosition, false);
    }
    const double halfWidth = 0.5 * ownWidth;
    const double halfHeight = 0.5 * ownHeight;
    const double quaternions = scene->UsesQuaternions() ? 1.0 : 0.0;
    const std::pair<int32_t, double> keys[] = {
        {attr::XPosition, xPosition},         {attr::YPosition, insertPoint[1]},
        {attr::ZPosition, kInsertDepth},      {attr::XScale, 1.0},
        {attr::YScale, 1.0},                  {attr::ZScale, 1.0},
        {attr::XRotation, 0.0},               {attr::YRotation, 0.0},
        {attr::ZRotation, 0.0},               {attr::XCenter, halfWidth},
        {attr::YCenter, halfHeight},          {attr::ZCenter, 0.0},
        {attr::QuaternionRotation, quaternions}, {attr::QuaternionRotationX, 0.0},
        {attr::QuaternionRotationY, 0.0},     {attr::QuaternionRotationZ, 0.0},
        {attr::QuaternionRotationW, 1.0},     {attr::QuaternionSpins, 0.0},
    };
    for (const auto& [id, value] : keys)
        node->SetKeyFrame(id, current, value, -1, 1, nullptr, false);

    if (owner.IsCanvasPlaybackRunning())
        StopPlay(true);
    if (newWindow) {
        node->AddRef();
        const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
        if (added && !keepSelection)
            document->RecordNodeAdded(node);
        node->Release();
        if (!added)
            return false;
    }
    if (!keepSelection)
        UpdateEndFrame();
    CLogger::Instance().Log(1, "Main", "Position of text window at (%f, %f) or (%f, %f) wh=%dx%d", insertPoint[0],
                            insertPoint[1], x, y, ownWidth, ownHeight);
    if (!keepSelection) {
        document->SelectNode(node, true, false, false, scene);
        ApplyInsertOffsets(node);
    }
    return true;
}

// A text window of `kind` (CWindow2D::Kind) on a new node of the current
// scene, named by its kind and the document's next number of the kind
// ("2D Text 1"; timers counting up and down share one count), or
// " Temp" when effect or font data is given (then the history and the
// selection are left alone). Crawls, rolls and type-ons run their
// effect from 0 at the current frame to 100 at the node's end. The
// window is placed by PlaceTextWindow and selected. Null, nothing
// added, without a frame buffer, scene or render context, while the
// scene runs or renders fields, and for a ninth timer (the message box
// says so).
CPrimitive* CMfcglView::InsertObject(int32_t kind, const EFFPAR* effects, const LOGFONTA* font, uint32_t flags)
{
    if (!CWindow2D::IsValidKind(kind))
        return nullptr;
    CSceneGraph* scene = GetCurrentScene();
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!m_state->document || !buffer || !scene)
        return nullptr;
    if (scene->IsRunning(false, false) || scene->UsesFieldRendering())
        return nullptr;
    if (IsInsertTimerKind(kind) && scene->CountTimerWindows(false) >= kMaxTimers) {
        orvia::PromptRequest request;
        request.text = QString::fromLatin1(kInsertTimerLimitText);
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return nullptr;
    }
    const bool temporary = effects || font;
    const int32_t counter = IsInsertTimerKind(kind) ? kInsertTimerCounter : kind;
    const QString suffix = temporary ? QStringLiteral(" Temp")
                                     : QStringLiteral(" %1").arg(m_state->document->NextObjectNumber(counter));
    if (!m_pContext)
        return nullptr;
    const bool wasCurrent = IsContextCurrent();
    m_state->ResetCursorDepth(true);
    EnsureContextCurrent();

    std::unique_ptr<CWindow2D> window;
    try {
        if (kind == CWindow2D::kClock || IsInsertTimerKind(kind))
            window = std::make_unique<CClockTimer>(kind);
        else if (kind == CWindow2D::kSpline)
            window = std::make_unique<CSplineWindow>();
        else
            window = std::make_unique<CWindow2D>(kind);
    } catch (const std::bad_alloc&) {
        CLogger::Instance().Log(15, "Main", "Out of Memory creating text window");
        return nullptr;
    }
    window->SetParentView(this);
    // A window inserted into an old message follows that message's rules.
    if (const std::optional<bool> legacy = orvia::views::LegacyModeOfVersionText(InsertWriterVersion(*scene)))
        window->SetScalingMode(*legacy ? kLegacyScalingMode : kPlainScalingMode);
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    engine.SetEffectData(effects ? *effects : m_state->document->GetCurrentTextEffects());
    if (font)
        engine.SetFontData(*font);
    else if (m_state->document->GetCurrentTextFont().lfFaceName[0] != '\0')
        engine.SetFontData(m_state->document->GetCurrentTextFont());
    engine.SetGlobalTabSpacing(InsertTabSpacing());

    const int32_t current = GetCurrentFrame();
    CNode* node = new CNode(window.get(), nullptr, true);
    CWindow2D* raw = window.release(); // the node's now
    node->SetStartFrame(current, true);
    node->SetName(QString::fromLatin1(kInsertKinds[static_cast<size_t>(kind)].stem) + suffix);
    if (raw->IsScrollingKind()) {
        // The crawl, roll or type-on runs from the current frame to the node's end.
        node->SetKeyFrame(attr::EffectPct, current, kInsertEffectStart, -1, 1, nullptr, false);
        node->SetKeyFrame(attr::EffectPct, node->GetEndFrame(), kInsertEffectEnd, -1, 1, nullptr, false);
    }
    if (!m_state->PlaceTextWindow(raw, scene, node, temporary)) {
        node->Release();
        if (!wasCurrent)
            ReleaseContext(true);
        return nullptr;
    }
    // A clock or timer made here has its window from this view (the window
    // made for a read one is where it gets its default format): it gets its
    // default format now, or it would show nothing, on the canvas as on air.
    if (kind == CWindow2D::kClock || IsInsertTimerKind(kind)) {
        auto* clock = static_cast<CClockTimer*>(raw);
        if (clock->Value().Format().GetPattern().empty())
            clock->SetDefaultFormat();
    }
    // A clock of the time of day inserted by the operator shows and runs at
    // once, on the canvas as on air (a clock read from a file waits for its
    // show action).
    if (kind == CWindow2D::kClock && !temporary) {
        auto* clock = static_cast<CClockTimer*>(raw);
        clock->Show(true);
        clock->Start(0.0);
    }
    if (flags & kInsertStartTyping) {
        ActivateTextWindow(raw, false);
        setFocus();
    }
    if (!wasCurrent)
        ReleaseContext(true);
    if (!temporary)
        m_state->InvalidateWhole();
    return raw;
}

// A new 3D text template (made by the 3D text subsystem for `kind`: 0
// text, 1 crawl, 2 roll, 3 type-on) goes on a node "3D Template N" (the
// document's next template number) keyed at the insert point, into the
// current scene with its undo event; it is selected, the 3D template bar
// follows it and a macro being recorded gets its statement. A play of the
// current buffer ends first. The property bar shows its template page and
// the text edit page edits the new template. False, the template deleted,
// without a document or scene. `active` is the same object as the
// template it edits.
bool CMfcglView::InsertTemplateObject(std::unique_ptr<CPrimitive> owned, C3DTemplate* active, int32_t kind)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!owned || !m_state->document || !scene)
        return false;
    m_state->EnsureFrameBufferContext(true);
    orvia::views::ITextEditPropertyPage* page = orvia::Service<orvia::views::ITextEditPropertyPage>();
    const QString name = QStringLiteral("3D Template %1").arg(m_state->document->NextTemplateNumber());
    CNode* node = CreateNode(owned.get(), name, m_state->insertPoint[0], m_state->insertPoint[1], 1.0, 1.0, false,
                             kInsertAtCurrentFrame, kInsertDefaultEnd);
    if (!node)
        return false;
    owned.release(); // the node's now
    node->AddRef();
    // The text edit page hears nothing of the node going in.
    const uint32_t pageEvents = page ? page->ModifyEventMask(kInsertPageEventsHeld) : 0;
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added)
        m_state->document->RecordNodeAdded(node);
    if (page)
        page->SetEventMask(pageEvents);
    if (added) {
        // The template takes the characters its own set-up makes until it
        // is the selection.
        SetTemplateOverride(active);
        // A view without a current font makes the pending font of the last
        // font edit its current one: the font of characters made without one.
        if (!CMfcglViewCommands::CurrentFont(*this)) {
            const bool bold = m_state->document->GetCurrentTextFont().lfWeight >= kInsertBoldWeight;
            if (CFontData* font = CMfcglViewCommands::GetPendingFont(*this, bold))
                CMfcglViewCommands::SetCurrentFont(*this, font);
        }
        const char* type = kind >= 0 && kind < static_cast<int32_t>(kTemplateScriptNames.size())
            ? kTemplateScriptNames[static_cast<size_t>(kind)]
            : kTemplateScriptNames[0];
        if (orvia::IsMacroRecording())
            orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.InsertObject(%1)\r\n").arg(QLatin1String(type)));
        m_state->UpdateEndFrame();
        m_state->document->SelectNode(node, true, false, false, scene);
        SetTemplateBarTarget();
        ShowPropertyPage();
        if (page && active)
            page->LoadTemplate(*active, false);
        SetTemplateOverride(nullptr);
        m_state->InvalidateWhole();
    }
    node->Release();
    return added;
}

bool CMfcglView::Data::InsertTextCommand(int32_t kind, int32_t templateKind)
{
    if (templateKind >= 0 && InsertControlDown()) {
        // Ctrl: a 3D text template of the kind instead, recorded as such.
        orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
        CSceneGraph* scene = owner.GetCurrentScene();
        return templates && scene && templates->InsertTemplate(owner, *scene, templateKind);
    }
    RecordInsertStatement(kind);
    return owner.InsertObject(kind, nullptr, nullptr, 0) != nullptr;
}

// The tool-bar inserts: each records its script statement while a macro
// is recorded, then inserts its kind; with Ctrl held the text, crawl,
// roll and type-on commands insert a 3D text template instead and
// record nothing. Clock and timer bring up the clock/timer dialog.
void CMfcglView::OnInsertTextWindow()
{
    m_state->InsertTextCommand(CWindow2D::kText, kTemplateOfText);
}

void CMfcglView::OnInsertCrawl()
{
    m_state->InsertTextCommand(CWindow2D::kCrawl, kTemplateOfCrawl);
}

void CMfcglView::OnInsertRoll()
{
    m_state->InsertTextCommand(CWindow2D::kRoll, kTemplateOfRoll);
}

void CMfcglView::OnInsertTypeOn()
{
    m_state->InsertTextCommand(CWindow2D::kTypeOn, kTemplateOfTypeOn);
}

void CMfcglViewCommands::OnInsertSplineWindow(CMfcglView& view)
{
    view.InsertObject(CWindow2D::kSpline, nullptr, nullptr, 0);
}

void CMfcglViewCommands::OnInsertClock(CMfcglView& view)
{
    view.SetClockTimerDlg(true);
    view.m_state->InsertTextCommand(CWindow2D::kClock, -1);
    view.setFocus();
}

void CMfcglViewCommands::OnInsertTimer(CMfcglView& view)
{
    view.SetClockTimerDlg(true);
    view.m_state->InsertTextCommand(CWindow2D::kTimerUp, -1);
    view.setFocus();
}
