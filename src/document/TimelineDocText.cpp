// The text of the selected text window as the document reaches it: a
// pop-on file read into the window, and the window's text (all of it, from
// the caret on, or the caret's row) copied without disturbing the operator's
// caret and selection.

#include "document/TimelineDoc.h"

#include "document/CanvasHints.h"
#include "document/ports/MessageFrame.h"
#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/window/Window2D.h"

// Reads a pop-on file into the selected text window ("Read popon file
// %s" / "Could not read popon file %s" / "Please select a 2D window
// before reading the popon file"); true when it was read.
bool CTimelineDoc::ReadPoponFile(const QString& path)
{
    CWindow2D* window = GetSelectedTextWindow();
    if (!window) {
        Frame().ShowStatusText(QStringLiteral("Please select a 2D window before reading the popon file"));
        return false;
    }
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    if (!engine.ReadPoponFile(path.toUtf8().constData())) {
        CLogger::Instance().Log(7, "Main", "Popon file %s not read: %s", path.toUtf8().constData(),
                                engine.PoponError().c_str());
        Frame().ShowStatusText(QStringLiteral("Could not read popon file %1").arg(path));
        return false;
    }
    window->MarkContentChanged();
    SetModified(true);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, window->GetOwnerNode());
    Frame().ShowStatusText(QStringLiteral("Read popon file %1").arg(path));
    return true;
}

// The selected text window's text (all, from the caret to the end, or
// the caret's row) into `text`; the window's selection and caret are
// as they were afterwards. False without a window or for another kind.
bool CTimelineDoc::CopyWindowText(int32_t kind, QString* text)
{
    CWindow2D* window = GetSelectedTextWindow();
    return window && CopyTextOf(*window, kind, text);
}

// The same for any text window (the caret and selection as they were).
bool CTimelineDoc::CopyTextOf(CWindow2D& window, int32_t kind, QString* text)
{
    if (kind < kCopyAllText || kind > kCopyCurrentRow)
        return false;
    CPelmar2dCGWnd& engine = window.LegacyWindow();
    CPelmar2dCGDLObject& list = engine.DLObject();
    if (list.GetNumberOfRows() < 1)
        return false;
    // The copy works on the free text; the caret (and a template being
    // edited) is put back afterwards.
    const orvia::engine2d::CaretState kept = list.Caret();
    list.ClearSelection();
    list.Caret().activeRegion = 0;
    switch (kind) {
    case kCopyAllText:
        list.SelAll();
        break;
    case kCopyToEnd: {
        const uint16_t row = list.Caret().row;
        const int32_t column = list.Caret().column;
        list.CtrlEndCursor();
        list.Caret().hasAnchor = true;
        list.Caret().anchorRow = row;
        list.Caret().anchorColumn = column;
        break;
    }
    default:
        list.SelectRow();
        break;
    }
    const bool copied = engine.OnEditCopy() == 1;
    if (copied && text)
        *text = engine.ClipboardText();
    list.ClearSelection();
    list.Caret() = kept;
    window.MarkContentChanged();
    return copied;
}
