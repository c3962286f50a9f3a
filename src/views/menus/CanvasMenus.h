#pragma once

// The canvas view's context menus as tables of (command id, text) rows, and
// the few steps that load one into a QMenu and change its items afterwards.
// A loaded menu is a bar of popups: its first popup is the menu shown.
// Each item's action carries its command id as its data; separators and
// popups carry none. Positions count separators, as the menus' own order
// does.

#include <QString>

#include <cstdint>

class QAction;
class QMenu;

namespace orvia::views::menus {

// The menus by their numbers.
inline constexpr int32_t kGenericObjectMenu = 154;  // "GenericObj": groups and other objects
inline constexpr int32_t kTextWindowMenu = 229;     // "element": text windows
inline constexpr int32_t kObjectMenu = 328;         // "Bitmap": images, 3D and template objects
inline constexpr int32_t kBackgroundMenu = 353;     // "Background"
inline constexpr int32_t kMotionPathPointMenu = 563; // "MotionPathBump": a point of a motion path
inline constexpr int32_t kClipMenu = 568;           // "clipmenu"
inline constexpr int32_t kPluginObjectMenu = 702;   // "GLView": plug-in-specific objects
inline constexpr int32_t kCoordinateMenu = 10152;   // "CoordMenu"
inline constexpr int32_t kTransformMenu = 10158;    // "Transform"
inline constexpr int32_t kDrawModeMenu = 10159;     // "Draw Mode"

// One row: a command item, a separator (no text), or the start or end of a popup.
struct MenuRow
{
    enum Kind : uint8_t { kItem, kSeparator, kPopup, kEnd };
    Kind kind = kItem;
    uint32_t id = 0;
    const char* text = "";
    bool grayed = false;
    bool checked = false;
};

// Fills `bar` with the menu's popups; false for a number without a menu.
bool LoadMenu(int32_t number, QMenu& bar);
// The first popup of a loaded menu, or null.
QMenu* FirstSubmenu(const QMenu& bar);

// The item of a command anywhere in the menu (popups searched), or null.
QAction* FindItem(const QMenu& menu, uint32_t id);
// The item of that text in the menu itself (not its popups), or null.
QAction* FindItemByText(const QMenu& menu, const QString& text);
// The popup of that title in the menu itself, or null.
QMenu* FindSubmenu(const QMenu& menu, const QString& title);
// The item at a position of the menu itself, or null.
QAction* ItemAt(const QMenu& menu, int32_t position);
int32_t PositionOf(const QMenu& menu, const QAction* item);
int32_t ItemCount(const QMenu& menu);

// Each is a no-op for a command the menu does not hold.
void Check(const QMenu& menu, uint32_t id, bool checked);
void Enable(const QMenu& menu, uint32_t id, bool enabled);
bool IsChecked(const QMenu& menu, uint32_t id);
bool IsEnabled(const QMenu& menu, uint32_t id);
// Removes the command's item wherever it is; false when it was not there.
bool Remove(const QMenu& menu, uint32_t id);
bool RemoveAt(QMenu& menu, int32_t position);
// Inserts a command item at a position of the menu itself (past the end: appended).
QAction* InsertItem(QMenu& menu, int32_t position, uint32_t id, const QString& text);
QAction* AppendItem(QMenu& menu, uint32_t id, const QString& text);

} // namespace orvia::views::menus
