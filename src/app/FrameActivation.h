#pragma once

// Bringing a window of the window table forward by its key name, as a
// controlling client asks for it ("ActivateFrame"). An entry without a
// window text names a kind of view that lives in a child window of the
// main window's child-window area; an entry with one names a dialog
// (class "CDialog") among the program's top-level windows by its title.

#include "app/WindowTable.h"

#include <QString>

#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace orvia {

// The class name a widget answers the window table with: its dynamic C++
// type without namespaces ("CMfcglView"); "CDialog" for any dialog.
QString WindowClassName(const QWidget& widget);

// The child frame that holds `widget` (itself or a parent); null when it
// is not in one.
QMdiSubWindow* ChildFrameOf(QWidget& widget);

// The first entry whose key name equals `keyName` (case ignored); null
// when there is none.
CWindowTableEntry* FindWindowEntry(std::vector<CWindowTableEntry>& table, const QString& keyName);

// Searches the entry's window and keeps it in the entry: for an entry
// without a window text, the first child window of `area` (at any depth) of
// the entry's class; for one with a window text, the first top-level dialog
// whose title equals it. Null when there is none.
QWidget* FindEntryWindow(CWindowTableEntry& entry, QMdiArea* area);

// The first entry whose key name equals `caption` (case ignored) finds its
// window; a visible one is brought to the top (a child window's frame
// restored when minimised, the window given the focus) and true returned;
// false when there is no such entry or window, or it is hidden.
bool ActivateTableWindow(std::vector<CWindowTableEntry>& table, QMdiArea* area, const QString& caption);

} // namespace orvia
