// The canvas view's commands on the edited text window: select all, the
// current colour and font, tab navigation, word wrap and the row-shift
// lock; rows and tabs inserted, deleted, squeezed and expanded;
// justification; row shifts, swaps and priorities; stepping through the
// windows; and the alignment of templates or of several selected windows
// by their edges. Each edit becomes one text edit event of the history and,
// while a macro is recorded, the command's line.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/ports/WindowEdges.h"
#include "document/undo/UndoAlignSize.h"
#include "document/undo/UndoEditText.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoModKF.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/elements/RowTab.h"
#include "text/window/Window2D.h"
#include "views/ports/RowTabProperties.h"
#include "views/ports/Templates3D.h"
#include "views/ports/TextEntryFrame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace orvia::cmd;

// The row shifts share their ids with the canvas transport's fast forward
// and reverse and the key-frame file commands: without a text window the
// document takes those.
constexpr uint32_t kShiftRowRight = ID_CANVAS_FAST_FORWARD;
constexpr uint32_t kShiftRowLeft = ID_CANVAS_FAST_REVERSE;
constexpr uint32_t kSuperShiftRowRight = ID_SAVE_KEYFRAME_FILE;
constexpr uint32_t kSuperShiftRowUp = ID_LOAD_KEYFRAME_FILE;

// Edit codes of the text edit events (their names in the history).
constexpr int32_t kEditModify = CUndoEditText::kEditModifyText;
constexpr int32_t kEditColor = 5;
constexpr int32_t kEditAddRow = 19;
constexpr int32_t kEditDeleteRow = 20;
constexpr int32_t kEditShiftRow = 33;
constexpr int32_t kEditExpandRow = 41;
constexpr int32_t kEditSqueezeRow = 42;
constexpr int32_t kEditSqueezeWordRight = 43;
constexpr int32_t kEditSqueezeWordLeft = 44;
constexpr int32_t kEditRowSwap = 45;
constexpr int32_t kEditAlignTemplatesLeft = 47;
constexpr int32_t kEditInsertRowTab = 52;
// The edit codes of what the row and tab dialogs change: a tab, or a row's
// justification (left, centre, right; none counts as left).
constexpr int32_t kEditRowTabProperties = 53;
constexpr int32_t kEditJustifyRowLeft = 55;
constexpr int32_t kEditJustifyRowRight = 56;
constexpr int32_t kEditJustifyRowCentre = 57;

int32_t RowJustifyEditCode(int32_t justification)
{
    constexpr int32_t kRowCentre = 2;
    constexpr int32_t kRowRight = 3;
    if (justification == kRowCentre)
        return kEditJustifyRowCentre;
    return justification == kRowRight ? kEditJustifyRowRight : kEditJustifyRowLeft;
}
constexpr int32_t kEditTabKey = 59;
constexpr int32_t kEditSwapPriorities = 63;

// A row command: the engine's operation on the edited window, whether its
// false answer stops the rest, and the event's edit code.
using RowOperation = bool (*)(CPelmar2dCGWnd& engine);
struct RowCommand
{
    uint32_t command;
    RowOperation operation;
    bool gating;
    int32_t editCode;
};

const RowCommand kRowCommands[] = {
    {ID_INSERT_ROW, [](CPelmar2dCGWnd& e) { return e.OnEditInsertRow(); }, true, kEditAddRow},
    {ID_DELETE_ROW, [](CPelmar2dCGWnd& e) { return e.OnEditDeleteRow(); }, true, kEditDeleteRow},
    {ID_DELETE_TO_END_OF_ROW, [](CPelmar2dCGWnd& e) { return e.DLObject().DeleteToEndOfRow(); }, false, kEditModify},
    {ID_CTRL_TAB, [](CPelmar2dCGWnd& e) { return e.InsertTabKey(); }, false, kEditTabKey},
    {ID_INSERT_ROW_TAB, [](CPelmar2dCGWnd& e) { return e.InsertRowTab(); }, false, kEditInsertRowTab},
    {ID_EXPAND_ROW, [](CPelmar2dCGWnd& e) { return e.ExpandRow(); }, false, kEditExpandRow},
    {ID_EXPAND_WORD, [](CPelmar2dCGWnd& e) { return e.SqueezeWordRight(); }, false, kEditSqueezeWordRight},
    {ID_SQUEEZE_ROW, [](CPelmar2dCGWnd& e) { return e.SqueezeRow(); }, false, kEditSqueezeRow},
    {ID_SQUEEZE_WORD, [](CPelmar2dCGWnd& e) { return e.SqueezeWordLeft(); }, false, kEditSqueezeWordLeft},
    // The row shifts (the caret's row moves by the engine's steps).
    {kShiftRowRight, [](CPelmar2dCGWnd& e) { return e.OnShiftRowRight(); }, false, kEditShiftRow},
    {kShiftRowLeft, [](CPelmar2dCGWnd& e) { return e.OnShiftRowLeft(); }, false, kEditShiftRow},
    {ID_SHIFT_ROW_UP, [](CPelmar2dCGWnd& e) { return e.OnShiftRowUp(); }, false, kEditShiftRow},
    {ID_SHIFT_ROW_DOWN, [](CPelmar2dCGWnd& e) { return e.OnShiftRowDown(); }, false, kEditShiftRow},
    {kSuperShiftRowRight, [](CPelmar2dCGWnd& e) { return e.OnSuperShiftRowRight(); }, false, kEditShiftRow},
    {kSuperShiftRowUp, [](CPelmar2dCGWnd& e) { return e.OnSuperShiftRowUp(); }, false, kEditShiftRow},
    {ID_SUPER_SHIFT_ROW_LEFT, [](CPelmar2dCGWnd& e) { return e.OnSuperShiftRowLeft(); }, false, kEditShiftRow},
    {ID_SUPER_SHIFT_ROW_DOWN, [](CPelmar2dCGWnd& e) { return e.OnSuperShiftRowDown(); }, false, kEditShiftRow},
};

// The direction a row shift moves a 3D template's caret line in (the far
// directions go ten times as far); 0 for any other command.
constexpr int32_t kTemplateShiftLeft = 1;
constexpr int32_t kTemplateShiftRight = 2;
constexpr int32_t kTemplateShiftUp = 3;
constexpr int32_t kTemplateShiftDown = 4;
constexpr int32_t kTemplateShiftFarLeft = 10;
constexpr int32_t kTemplateShiftFarRight = 11;
constexpr int32_t kTemplateShiftFarUp = 12;
constexpr int32_t kTemplateShiftFarDown = 13;

struct TemplateRowShift
{
    uint32_t command;
    int32_t direction;
};
const TemplateRowShift kTemplateRowShifts[] = {
    {kShiftRowRight, kTemplateShiftRight},       {kShiftRowLeft, kTemplateShiftLeft},
    {ID_SHIFT_ROW_UP, kTemplateShiftUp},         {ID_SHIFT_ROW_DOWN, kTemplateShiftDown},
    {kSuperShiftRowRight, kTemplateShiftFarRight}, {kSuperShiftRowUp, kTemplateShiftFarUp},
    {ID_SUPER_SHIFT_ROW_LEFT, kTemplateShiftFarLeft}, {ID_SUPER_SHIFT_ROW_DOWN, kTemplateShiftFarDown},
};

int32_t TemplateShiftDirection(uint32_t command)
{
    for (const TemplateRowShift& shift : kTemplateRowShifts) {
        if (shift.command == command)
            return shift.direction;
    }
    return 0;
}

bool IsRowShift(uint32_t command)
{
    return TemplateShiftDirection(command) != 0;
}

// Justification codes of the justify commands and their events' codes.
struct JustifyCommand
{
    uint32_t command;
    int32_t code;
    int32_t editCode;
};
const JustifyCommand kJustifyCommands[] = {
    {ID_LEFT_JUSTIFY, 1, 55},     {ID_CENTER_JUSTIFY, 2, 57}, {ID_CENTER_JUSTIFY_KEY, 2, 57},
    {ID_RIGHT_JUSTIFY, 3, 56},    {ID_VERTICAL_CENTER, 4, 58}, {ID_CENTER_PAGE, 4, 58},
};

// The script name of the justify commands that share one.
uint32_t RecordedJustify(uint32_t command)
{
    if (command == ID_CENTER_JUSTIFY)
        return ID_CENTER_JUSTIFY_KEY;
    if (command == ID_VERTICAL_CENTER)
        return ID_CENTER_PAGE;
    return command;
}

// The other commands OnTextWindowCommand takes (the cases of its switch).
constexpr uint32_t kOtherTextCommands[] = {
    ID_SELECT_ALL_TEXT,      ID_APPLY_COLOR_FONT,   ID_NEXT_ROW_TAB,        ID_PREV_ROW_TAB,
    ID_SELECT_ROW_TAB,       ID_PICKUP_COLOR_FONT,  ID_RENUMBER_TEMPLATES,  ID_ROW_TAB_PROPERTIES,
    ID_ELEMENT_PROPERTIES,   ID_TOGGLE_WORD_WRAP,   ID_ROW_SHIFT_LOCK,      ID_SWAP_ROW_UP,
    ID_SWAP_ROW_DOWN,        ID_SWAP_ROW_PRIORITIES_UP, ID_SWAP_ROW_PRIORITIES_DOWN, ID_SELECT_NEXT_WINDOW,
    ID_SELECT_PREV_WINDOW,   ID_ALIGN_LEFT,         ID_ALIGN_RIGHT,         ID_ALIGN_TOP,
    ID_ALIGN_BOTTOM,         ID_MAKE_SAME_WIDTH,    ID_TEMPLATE_PROPERTIES, ID_INSERT_SPACE_AT_CARET,
};

} // namespace

// A row shift on the 3D template under edit; false without one (the
// command is then the document's).
bool CMfcglView::ShiftTemplateRow(uint32_t command)
{
    C3DTemplate* active = GetActiveTemplate();
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    if (!active || !templates)
        return false;
    // The row-shift lock takes the lines after the caret's along. Nothing
    // is recorded: the template's line offset keeps the shift.
    EnsureContextCurrent();
    const bool moved = templates->ShiftTemplateRow(*active, TemplateShiftDirection(command), m_state->textEntry.rowShiftLocked);
    ReleaseContext(false);
    if (moved)
        m_state->InvalidateWhole();
    return true;
}

// Whether the id is one of those commands (the main window keeps their
// buttons, menu items and keys live).
bool CMfcglView::HandlesTextWindowCommand(uint32_t command)
{
    return std::any_of(std::begin(kRowCommands), std::end(kRowCommands),
                       [command](const RowCommand& row) { return row.command == command; }) ||
           std::any_of(std::begin(kJustifyCommands), std::end(kJustifyCommands),
                       [command](const JustifyCommand& row) { return row.command == command; }) ||
           std::find(std::begin(kOtherTextCommands), std::end(kOtherTextCommands), command) !=
               std::end(kOtherTextCommands);
}

void CMfcglView::Data::RecordTextCommand(uint32_t command)
{
    orvia::cmd::RecordCommand(command);
}

bool CMfcglView::Data::OnTextWindowCommand(uint32_t command)
{
    auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false));
    for (const RowCommand& row : kRowCommands) {
        if (row.command != command)
            continue;
        if (!window || !window->IsTextEditable()) {
            // A 3D template under edit shifts its own rows; without either
            // the shared ids are the document's.
            return IsRowShift(command) ? owner.ShiftTemplateRow(command) : true;
        }
        owner.EnsureContextCurrent();
        const bool done = row.operation(window->LegacyWindow());
        owner.ReleaseContext(false);
        if (row.gating && !done)
            return true;
        RecordTextCommand(command);
        RecordWindowEdit(window, row.editCode);
        if (command == ID_CTRL_TAB) {
            orvia::engine2d::Point32 caret = window->LegacyWindow().DLObject()._GetCaret();
            window->LegacyWindow().MyClientToScreen(caret);
            owner.SetCursorFromPoint(QPoint(caret.x, caret.y));
        }
        InvalidateWhole();
        return true;
    }
    for (const JustifyCommand& justify : kJustifyCommands) {
        if (justify.command != command)
            continue;
        if (window) {
            window->SetJustify(justify.code);
            RecordWindowEdit(window, justify.editCode);
            RecordTextCommand(RecordedJustify(command));
            InvalidateWhole();
        }
        return true;
    }
    switch (command) {
    case ID_SELECT_ALL_TEXT:
        if (window && window->IsTextEditable()) {
            window->LegacyWindow().SelectAllChar();
            RecordTextCommand(command);
            InvalidateWhole();
        }
        return true;
    case ID_APPLY_COLOR_FONT:
        if (window) {
            orvia::engine2d::Rect32 changed{};
            window->LegacyWindow().DLObject().SetColorFontProperties(&changed);
            RecordWindowEdit(window, kEditColor);
            RecordTextCommand(command);
            InvalidateWhole();
        }
        return true;
    case ID_NEXT_ROW_TAB:
    case ID_PREV_ROW_TAB:
    case ID_SELECT_ROW_TAB:
        if (window) {
            CPelmar2dCGWnd& engine = window->LegacyWindow();
            if (command == ID_NEXT_ROW_TAB)
                engine.OnRowTab();
            else if (command == ID_PREV_ROW_TAB)
                engine.OnReverseRowTab();
            else
                engine.SelectRowTab({0, 0}, true);
            RecordTextCommand(command);
            owner.ShowPositionText(owner.rect(), window);
            InvalidateWhole();
        }
        return true;
    case ID_PICKUP_COLOR_FONT:
        // The caret character's font and colours become the ones Apply
        // gives; a 3D template under edit takes its own without this.
        if (window || owner.GetActiveTemplate()) {
            if (window)
                window->LegacyWindow().DLObject().PickupColorFontProperties();
            RecordTextCommand(command);
            if (document)
                document->UpdateAllViews(nullptr, orvia::hint::kFontChosen, nullptr);
        }
        return true;
    case ID_RENUMBER_TEMPLATES:
        owner.RenumberTemplates();
        return true;
    case ID_ROW_TAB_PROPERTIES:
    case ID_ELEMENT_PROPERTIES:
        if (window && window->IsTextEditable())
            EditRowOrTabProperties(*window, command == ID_ROW_TAB_PROPERTIES);
        return true;
    case ID_TOGGLE_WORD_WRAP:
        // One switch for every 2D text window.
        CPelmar2dCGWnd::M_bWordWrap = !CPelmar2dCGWnd::M_bWordWrap.load();
        InvalidateWhole();
        return true;
    case ID_ROW_SHIFT_LOCK:
        textEntry.rowShiftLocked = !textEntry.rowShiftLocked;
        CPelmar2dCGWnd::M_bRowShiftLock = textEntry.rowShiftLocked;
        if (auto* frame = orvia::Service<orvia::views::ITextEntryFrame>())
            frame->EnableLockPane(textEntry.rowShiftLocked);
        orvia::cmd::RecordToggle(command, textEntry.rowShiftLocked);
        return true;
    case ID_SWAP_ROW_UP:
    case ID_SWAP_ROW_DOWN:
        // The engine counts -1 as the row above.
        if (window && window->SwapRows(command == ID_SWAP_ROW_UP ? -1 : 1)) {
            RecordWindowEdit(window, kEditRowSwap);
            InvalidateWhole();
        }
        return true;
    case ID_SWAP_ROW_PRIORITIES_UP:
    case ID_SWAP_ROW_PRIORITIES_DOWN:
        SwapRowPriority(command == ID_SWAP_ROW_PRIORITIES_UP);
        return true;
    case ID_SELECT_NEXT_WINDOW:
    case ID_SELECT_PREV_WINDOW:
        SelectNextTextWindow(command == ID_SELECT_PREV_WINDOW);
        RecordTextCommand(command);
        return true;
    case ID_ALIGN_LEFT:
    case ID_ALIGN_RIGHT:
    case ID_ALIGN_TOP:
    case ID_ALIGN_BOTTOM:
    case ID_MAKE_SAME_WIDTH:
        AlignSelection(command);
        return true;
    case ID_TEMPLATE_PROPERTIES:
        OnTemplateProperties();
        return true;
    case ID_INSERT_SPACE_AT_CARET:
        InsertSpaceAtCaret();
        return true;
    default:
        return false;
    }
}

bool CMfcglView::Data::SwapRowPriority(bool up)
{
    auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false));
    if (!window)
        return false;
    CPelmar2dCGDLObject& dl = window->LegacyWindow().DLObject();
    if (!dl.DisplayData().GetRow(dl.CurrentRow()))
        return false;
    // The other neighbour when there is none that way.
    const int32_t direction = up ? -1 : 1;
    const bool swapped = dl.SwapRowPriorities(direction) || dl.SwapRowPriorities(-direction);
    if (swapped) {
        RecordWindowEdit(window, kEditSwapPriorities);
        InvalidateWhole();
    }
    return swapped;
}

// ---- alignment ----

std::vector<CNode*> CMfcglView::Data::SelectedTextWindows() const
{
    std::vector<CNode*> windows;
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene)
        return windows;
    // Only the windows on the timeline at the current frame count.
    const int32_t frame = owner.GetCurrentFrame();
    for (CNode* node = document->GetNextTimelineNode(nullptr, scene); node;
         node = document->GetNextTimelineNode(node, scene)) {
        if (dynamic_cast<CWindow2D*>(node->GetPrimitive()) && node->IsFrameInRange(frame))
            windows.push_back(node);
    }
    return windows;
}

void CMfcglView::Data::AlignSelection(uint32_t command)
{
    auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(true));
    if (!window || !document)
        return;
    CPelmar2dCGDLObject& dl = window->LegacyWindow().DLObject();
    if (dl.IsTemplatesSelected()) {
        bool aligned = false;
        switch (command) {
        case ID_ALIGN_LEFT: aligned = dl.AlignTemplatesLeft(); break;
        case ID_ALIGN_RIGHT: aligned = dl.AlignTemplatesRight(); break;
        case ID_ALIGN_TOP: aligned = dl.AlignTemplatesTop(); break;
        case ID_ALIGN_BOTTOM: aligned = dl.AlignTemplatesBottom(); break;
        default: aligned = dl.ResizeTemplatesWidth(); break;
        }
        if (aligned)
            RecordWindowEdit(window, kEditAlignTemplatesLeft + static_cast<int32_t>(command - ID_ALIGN_LEFT));
        RecordTextCommand(command);
        InvalidateWhole();
        return;
    }
    if (SelectedTextWindows().size() < 2)
        return;
    switch (command) {
    case ID_ALIGN_LEFT: AlignLeft(); break;
    case ID_ALIGN_RIGHT: AlignRight(); break;
    case ID_ALIGN_TOP: AlignTop(); break;
    case ID_ALIGN_BOTTOM: AlignBottom(); break;
    default: MakeSameWidth(); break;
    }
    RecordTextCommand(command);
    InvalidateWhole();
}

bool CMfcglView::Data::MeasureWindowEdge(CNode* node, bool top, double* position, double* edge)
{
    auto* window = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    CAnimationState* state = window ? node->GetAnimationState(owner.GetCurrentFrame(), 0, false) : nullptr;
    if (!state || !buffer || !owner.EnsureContextCurrent())
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    const double scene[3] = {state->GetAttribute(orvia::attr::XPosition, true),
                             state->GetAttribute(orvia::attr::YPosition, true),
                             state->GetAttribute(orvia::attr::ZPosition, true)};
    double point[3] = {0.0, 0.0, 0.0};
    if (!gl || !angle.Project(*gl, scene, point))
        return false;
    // The window's size in canvas pixels, scaled to the view.
    const CS canvas = owner.GetCanvasCS();
    const orvia::engine2d::Rect32& frame = window->GetWindowRect();
    if (top)
        point[1] += frame.Height() * (canvas.height > 0 ? static_cast<double>(owner.height()) / canvas.height : 1.0);
    else
        point[0] += frame.Width() * (canvas.width > 0 ? static_cast<double>(owner.width()) / canvas.width : 1.0);
    double moved[3] = {0.0, 0.0, 0.0};
    if (!angle.Unproject(*gl, point, moved))
        return false;
    *position = top ? scene[1] : scene[0];
    *edge = top ? moved[1] : moved[0];
    return true;
}

bool CMfcglView::Data::MeasureWindowSize(CNode* node, double* w, double* h) const
{
    auto* window = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    if (!window)
        return false;
    const CS canvas = owner.GetCanvasCS();
    const orvia::engine2d::Rect32& frame = window->GetWindowRect();
    *w = frame.Width() * (canvas.width > 0 ? static_cast<double>(owner.width()) / canvas.width : 1.0);
    *h = frame.Height() * (canvas.height > 0 ? static_cast<double>(owner.height()) / canvas.height : 1.0);
    return true;
}

namespace {

// The window edges the document's aligners ask for, measured through the
// view's projection (the view's MeasureWindowEdge).
class MfcglWindowEdges : public orvia::IWindowEdges
{
public:
    using Measure = std::function<bool(CNode*, bool top, double* position, double* edge)>;
    explicit MfcglWindowEdges(Measure measure) : m_measure(std::move(measure)) {}
    bool GetWindowVerticalEdges(CNode* node, double* far, double* current) override
    {
        return m_measure(node, true, current, far);
    }
    bool GetWindowHorizontalEdges(CNode* node, double* far, double* current) override
    {
        double right = 0.0;
        if (!m_measure(node, false, current, &right))
            return false;
        // The X that would put the right edge where the window's X is now.
        *far = *current - (right - *current);
        return true;
    }

private:
    Measure m_measure;
};

} // namespace

void CMfcglView::Data::RunWindowAlignment(const std::function<void()>& align)
{
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    // The selected windows' keys before the change make the one step.
    const int32_t frame = owner.GetCurrentFrame();
    auto compound = std::make_unique<CUndoList>();
    for (CNode* node : SelectedTextWindows())
        compound->Add(new CUndoModKF(node, frame));
    align();
    document->RecordUndoEvent(std::move(compound));
}

void CMfcglView::Data::AlignTop()
{
    CNode* reference = document ? document->GetSelectedNode() : nullptr;
    double value = 0.0;
    double edge = 0.0;
    if (!MeasureWindowEdge(reference, true, &value, &edge))
        return;
    // Every window's top goes where the reference's is.
    MfcglWindowEdges edges([this](CNode* node, bool top, double* position, double* edge) {
        return MeasureWindowEdge(node, top, position, edge);
    });
    RunWindowAlignment([&] {
        document->AlignSelectedWindowsVertically(orvia::attr::YPosition, owner.GetCurrentFrame(), value, edge, edges,
                                                 &owner);
    });
    owner.ReleaseContext(false);
}

void CMfcglView::Data::AlignRight()
{
    CNode* reference = document ? document->GetSelectedNode() : nullptr;
    double value = 0.0;
    double edge = 0.0;
    if (!MeasureWindowEdge(reference, false, &value, &edge))
        return;
    MfcglWindowEdges edges([this](CNode* node, bool top, double* position, double* edge) {
        return MeasureWindowEdge(node, top, position, edge);
    });
    RunWindowAlignment([&] {
        document->AlignSelectedWindowsHorizontally(orvia::attr::XPosition, owner.GetCurrentFrame(), value, edge,
                                                   edges, &owner);
    });
    owner.ReleaseContext(false);
}

void CMfcglView::Data::AlignBottom()
{
    CNode* reference = document ? document->GetSelectedNode() : nullptr;
    CAnimationState* state = reference ? reference->GetAnimationState(owner.GetCurrentFrame(), 0, false) : nullptr;
    if (!state)
        return;
    const double value = state->GetAttribute(orvia::attr::YPosition, true);
    RunWindowAlignment(
        [&] { document->SetSelectedWindowsKey(orvia::attr::YPosition, owner.GetCurrentFrame(), value, &owner); });
}

void CMfcglView::Data::AlignLeft()
{
    CNode* reference = document ? document->GetSelectedNode() : nullptr;
    CAnimationState* state = reference ? reference->GetAnimationState(owner.GetCurrentFrame(), 0, false) : nullptr;
    if (!state)
        return;
    const double value = state->GetAttribute(orvia::attr::XPosition, true);
    RunWindowAlignment(
        [&] { document->SetSelectedWindowsKey(orvia::attr::XPosition, owner.GetCurrentFrame(), value, &owner); });
}

// The selected windows take the reference's size, as one undo step that
// puts back the rectangle of every text window of the scene.
void CMfcglView::Data::MakeSameWidth()
{
    CNode* reference = document ? document->GetSelectedNode() : nullptr;
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    double w = 0.0;
    double h = 0.0;
    if (!scene || !MeasureWindowSize(reference, &w, &h))
        return;
    const std::vector<CNode*> windows = SelectedTextWindows();
    auto event = std::make_unique<CUndoAlignSize>();
    for (CNode* node : windows)
        event->RecordBefore(node);
    // The document has the view place every selected window (the
    // reference already has the size); windows that already had it make no
    // step.
    if (document->PlaceSelectedWindows(orvia::attr::XScale, owner.GetCurrentFrame(), w, h, owner, &owner) == 0)
        return;
    for (CNode* node : windows)
        event->RecordAfter(node);
    document->RecordUndoEvent(std::move(event));
}

// The window's bottom-right corner moves so that it is `width` by
// `height` view pixels at the current frame; true when it changed.
bool CMfcglView::PlaceWindow(CNode* node, double width, double height)
{
    return m_state->ResizeWindowTo(node, width, height);
}

bool CMfcglView::Data::ResizeWindowTo(CNode* node, double w, double h)
{
    auto* window = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    double own = 0.0;
    double ownHeight = 0.0;
    const int32_t frame = owner.GetCurrentFrame();
    if (!window || !node->GetAnimationState(frame, 0, false) || !MeasureWindowSize(node, &own, &ownHeight))
        return false;
    const auto dx = static_cast<int32_t>(w - own);
    const auto dy = static_cast<int32_t>(h - ownHeight);
    if (dx == 0 && dy == 0)
        return false;
    // The bottom-right corner moves: the width grows right, the height down.
    constexpr int32_t kBottomRightHandle = 4;
    const int32_t handle = window->GetRowHandleMode();
    window->SetRowHandleMode(kBottomRightHandle);
    owner.EnsureContextCurrent();
    window->ResizeByHandle(dx, -dy, frame);
    window->SetRowHandleMode(handle);
    owner.ReleaseContext(false);
    return true;
}

bool CMfcglView::Data::EditRowOrTabProperties(CWindow2D& window, bool atContextPoint)
{
    auto* dialogs = orvia::Service<orvia::views::IRowTabDialogs>();
    if (!dialogs || CMfcglViewCommands::IsTextEditLocked(owner))
        return false;
    CPelmar2dCGWnd& engine = window.LegacyWindow();
    CPelmar2dCGDLObject& dl = engine.DLObject();
    // The tab under the point the context menu was opened at, else the
    // row's selected tab; none: the row itself.
    int32_t tab = engine.GetRowTab();
    if (atContextPoint) {
        orvia::engine2d::Point32 point{mouse.contextPoint.x(), mouse.contextPoint.y()};
        engine.MyScreenToClient(point);
        tab = engine.SelectRowTab(point, false) - 1;
    }
    CMyElementRow* row = engine.DisplayData().GetRow(dl.CurrentRow());
    if (!row)
        return false;
    const uint64_t before = dl.UndoList().PushCount();
    owner.EnsureContextCurrent();
    // The row as it was: a confirmed change is one step of the history.
    dl.CreateUndoModel();
    bool changed = false;
    int32_t editCode = kEditRowTabProperties;
    if (tab < 0) {
        const int32_t justification = row->Justification();
        changed = dialogs->EditRow(*row) && row->Justification() != justification;
        if (changed) {
            dl.CheckRowJustify(row, 1);
            engine.DrawResult();
            editCode = RowJustifyEditCode(row->Justification());
        }
    } else if (CRowTab* record = engine.GetRowTabRecord()) {
        const CRowTab was = *record;
        changed = dialogs->EditRowTab(*record) && !(*record == was);
        if (changed) {
            engine.AlignOnRowTab(tab, row, 1);
            engine.DrawResult();
        }
    }
    if (changed)
        dl.BuildUndoEntry(editCode);
    else
        dl.DestroyUndoModel();
    owner.ReleaseContext(false);
    if (!changed)
        return false;
    window.MarkContentChanged();
    if (document)
        document->SetModified(true);
    RecordEngineEdits(window, before, editCode, editCode);
    InvalidateWhole();
    return true;
}

// "Re&number Templates": the template fields of the current scene's
// text windows numbered again from 0 in node order; the field count
// answered (-1 without a scene). 3D templates keep their numbers.
int32_t CMfcglView::RenumberTemplates()
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return -1;
    // The fields of the scene's text windows in node order, numbered from 0.
    int32_t next = 0;
    for (CNode* node = GetSceneNode(nullptr); node; node = GetSceneNode(node)) {
        if (auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive())) {
            next = window->LegacyWindow().RenumberTemplate(next);
            window->MarkContentChanged();
        }
    }
    m_state->textEntry.templateFieldCount = next;
    if (m_state->document)
        m_state->document->SetModified(true);
    m_state->RecordTextCommand(ID_RENUMBER_TEMPLATES);
    if (auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false)))
        ActivateTextWindow(window, false);
    SetTemplateBarTarget();
    m_state->InvalidateWhole();
    return next;
}
