// The canvas view's two answers to the document's Delete command: whether
// the view holds the keyboard focus, and the Delete key pressed in it. With
// the focus in the view, Delete is the view's key, not the document's
// deletion of the selected nodes.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace {

constexpr uint32_t kDeleteKeyCode = 46;

} // namespace

// The focus window is the view or the frame it sits in.
bool CMfcglView::HasKeyboardFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (focus == this)
        return true;
    // The frame the view sits in: its parents up to the child window that
    // holds it, never the main window around them.
    for (const QWidget* frame = parentWidget(); frame && !frame->isWindow(); frame = frame->parentWidget()) {
        if (focus == frame)
            return true;
        if (qobject_cast<const QMdiSubWindow*>(frame))
            break;
    }
    return false;
}

// The Delete key pressed in the view (MfcglViewDeleteKey.cpp): in the
// selected text window it deletes there; otherwise it moves nothing and
// the selection is announced again. Always taken (false without a document).
bool CMfcglView::OnDeleteKey()
{
    if (!m_state->document)
        return false;
    if (auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false))) {
        m_state->DeleteKeyInTextWindow(*window);
        return true;
    }
    // Without a text window the key moves none of the selected nodes (its
    // step is 0): the view is drawn again and the selected node's attributes
    // announced, as after every key for the selection.
    update();
    m_state->document->UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, m_state->document->GetSelectedNode());
    return true;
}

// The text window's own Delete key, as the key pressed in the view: the
// character after the caret, or the selected text, leaves the window as one
// step of the history, and the message counts as changed.
void CMfcglView::Data::DeleteKeyInTextWindow(CWindow2D& window)
{
    KeyDownInTextWindow(window, kDeleteKeyCode, 0, 0);
}
