// The canvas view's caret and the depth of its 3D cursor. A plug-in asks
// the view for a caret of a size at a position (UWM_VIEW_CREATE_CARET); the
// view keeps it as its caret, where the input method places its composition
// window, and passes its size and position on to the view's event
// subscribers. After the camera changed (a message arrived or left, a camera
// was edited) the 3D cursor goes back to the depth new objects stand at
// before the next object is placed.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/dispatch/DispatchTypes.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "views/ports/CanvasEventClients.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace {

// The event numbers of the view's event interface.
constexpr orvia::DISPID kCursorEvent = 2;
constexpr orvia::DISPID kCaretSizeEvent = 3;
constexpr orvia::DISPID kCaretPositionEvent = 4;
// The render category of cameras.
constexpr int32_t kCursorCameraCategory = 4;

// The signed low and high 16-bit halves of a message parameter.
int32_t CaretLowHalf(uintptr_t value) { return static_cast<int16_t>(value & 0xFFFFu); }
int32_t CaretHighHalf(uintptr_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFFu); }

orvia::HRESULT FireCaretToSinks(orvia::DISPID event, std::initializer_list<int32_t> values)
{
    const orvia::views::ICanvasEventClients* clients = orvia::Service<orvia::views::ICanvasEventClients>();
    if (!clients)
        return orvia::E_NOTIMPL;
    std::vector<orvia::Variant> arguments;
    for (const int32_t value : values)
        arguments.push_back(orvia::Variant::FromI4(value));
    orvia::HRESULT result = orvia::E_NOTIMPL;
    for (orvia::CDispatchObject* sink : clients->Sinks()) {
        if (!sink)
            continue;
        sink->AddRef();
        result = sink->Invoke(event, orvia::DISPATCH_METHOD, arguments, nullptr);
        sink->Release();
    }
    return result;
}

bool IsCursorCameraNode(const void* object)
{
    const auto* node = static_cast<const CNode*>(object);
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && primitive->GetRenderPassMask() == kCursorCameraCategory;
}

} // namespace

intptr_t CMfcglView::Data::OnCreateCaret(uintptr_t size, intptr_t position)
{
    const orvia::views::ICanvasEventClients* clients = orvia::Service<orvia::views::ICanvasEventClients>();
    const bool caretEvents = clients && clients->CaretEventsOn();
    if (!owner.HasKeyboardFocus() && !caretEvents)
        return 0;
    const auto where = static_cast<uintptr_t>(position);
    caretRect = QRect(CaretLowHalf(where), CaretHighHalf(where), CaretLowHalf(size), CaretHighHalf(size));
    // The input method's composition window stands at the caret.
    if (owner.hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    const std::vector<orvia::CDispatchObject*> sinks = clients ? clients->Sinks() : std::vector<orvia::CDispatchObject*>{};
    if (!owner.rect().isEmpty() && caretEvents && !sinks.empty()) {
        CLogger::Instance().Log(1, "PluginEvent", "Firing CreateCaret to server (%d connections)",
                                static_cast<int32_t>(sinks.size()));
        owner.FireCaretEvent3(caretRect.width(), caretRect.height(), owner.width(), owner.height());
        FireCaretEvent4(caretRect.x(), caretRect.y(), owner.width(), owner.height());
    }
    return 1;
}

// The caret events to every subscriber's sink (events 3 and 4 of the
// view's event interface, four 32-bit arguments each); the last sink's
// answer, E_NOTIMPL without one.
orvia::HRESULT CMfcglView::FireCaretEvent3(int32_t caretWidth, int32_t caretHeight, int32_t clientWidth,
                                           int32_t clientHeight)
{
    return FireCaretToSinks(kCaretSizeEvent, {caretWidth, caretHeight, clientWidth, clientHeight});
}

orvia::HRESULT CMfcglViewCommands::FireSetCursor(CMfcglView& view, int32_t cursor)
{
    return FireCaretToSinks(kCursorEvent, {cursor});
}

orvia::HRESULT CMfcglView::Data::FireCaretEvent4(int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight)
{
    return FireCaretToSinks(kCaretPositionEvent, {x, y, clientWidth, clientHeight});
}

// The caret's rectangle for the input method's composition window.
QVariant CMfcglView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle && !m_state->caretRect.isNull())
        return m_state->caretRect;
    return CFBView::inputMethodQuery(query);
}

void CMfcglView::Data::NoteCameraChange(uint32_t hint, void* object)
{
    switch (orvia::hint::Code(hint)) {
    case orvia::hint::kStereoChanged:
    case orvia::hint::kUpdatesSuspended:
        // The insert point keeps its x and y.
        insertPoint[2] = kInsertDepth;
        cursorResetPending = true;
        break;
    case orvia::hint::kUpdatesResumed:
        insertPoint = {0.0, 0.0, kInsertDepth};
        cursorResetPending = true;
        break;
    case orvia::hint::kChannelPicked:
    case orvia::hint::kAttributeChanged:
        // Only an edit of a camera moves what the cursor is seen through.
        if (object)
            cursorResetPending = IsCursorCameraNode(object);
        break;
    default:
        break;
    }
}

bool CMfcglView::Data::ResetCursorDepth(bool refresh)
{
    if (!cursorResetPending)
        return false;
    orvia::views::Cursor3D& cursor = mouse.cursor;
    cursor.scene[2] = kInsertDepth;
    // The window depth is taken anew from the placement depth.
    cursor.hasDepth = false;
    cursorResetPending = false;
    if (refresh && owner.EnsureContextCurrent()) {
        // One drawing reads the view angles' matrices of the scene's
        // camera at the current frame.
        owner.RenderView(false);
        cursor.scene[2] = kInsertDepth;
    }
    SyncCursor(false);
    if (document)
        document->UpdateAllViews(&owner, orvia::hint::kRefresh, nullptr);
    return true;
}
