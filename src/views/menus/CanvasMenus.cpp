// The canvas view's context menus: each a table of rows in the order the
// menu shows them, loaded into a QMenu whose actions carry their command
// ids.

#include "views/menus/CanvasMenus.h"

#include "document/commands/CommandIds.h"

#include <QAction>
#include <QMenu>

#include <span>
#include <vector>

namespace orvia::views::menus {
namespace {

using namespace orvia::cmd;
using Row = MenuRow;

constexpr Row Item(uint32_t id, const char* text) { return {Row::kItem, id, text, false, false}; }
constexpr Row Grayed(uint32_t id, const char* text) { return {Row::kItem, id, text, true, false}; }
constexpr Row Ticked(uint32_t id, const char* text) { return {Row::kItem, id, text, false, true}; }
constexpr Row Popup(const char* title) { return {Row::kPopup, 0, title, false, false}; }
constexpr Row Separator() { return {Row::kSeparator, 0, "", false, false}; }
constexpr Row End() { return {Row::kEnd, 0, "", false, false}; }

// The object's name and information items lead every object menu; the
// view fills their texts for the object.
#define CANVAS_MENU_NAME_ROWS Item(ID_OBJECT_NAME, ""), Item(ID_OBJECT_INFORMATION, "")

#define CANVAS_MENU_PLAYOUT_ROWS                                                                                    \
    Popup("Play Out Mode"), Item(ID_OBJECTS_VISIBLE, "&Visible"), Item(ID_OBJECTS_RED_LOCK, "&Red Lock"),           \
        Item(ID_OBJECTS_ORANGE_LOCK, "&Orange Lock"), Item(ID_OBJECTS_YELLOW_LOCK, "&Yellow Lock"),                  \
        Item(ID_OBJECTS_UNLOCKED, "&Unlocked"), End()

constexpr Row kGenericObjectRows[] = {
    Popup("GenericObj"),
    CANVAS_MENU_NAME_ROWS,
    Separator(),
    Item(ID_COLOR_CODE_OBJECT, "Color-code Ob&ject"),
    Separator(),
    Item(ID_COPY_ANIMATION_STATE, "Cop&y Animation State"),
    Item(ID_PASTE_ANIMATION_STATE, "&Paste Animation State"),
    Separator(),
    Popup("Motion Path"),
    Item(ID_SHOW_PATH, "&Show Path"),
    Item(ID_PATH_CLEAR, "Clear"),
    Item(ID_PATH_COPY_PATH, "Copy Path"),
    Item(ID_PATH_PASTE_PATH, "Paste Path"),
    Popup("&Interpolation Mode"),
    Item(ID_PATH_ALL_LINEAR, "&Linear"),
    Item(ID_PATH_ALL_SPLINE, "&Spline"),
    Item(ID_PATH_ALL_JUMP, "&Jump"),
    End(),
    End(),
    CANVAS_MENU_PLAYOUT_ROWS,
    Item(ID_AUTO_FOLLOW, "Auto Follow/Size"),
    Item(ID_AUTO_HIDE, "Auto Hide"),
    Separator(),
    Item(ID_WINDOW_PROPERTIES, "&Properties"),
    End(),
};

constexpr Row kTextWindowRows[] = {
    Popup("element"),
    Item(ID_OBJECT_NAME, ""),
    Item(ID_COLOR_CODE_OBJECT, "Color-code Ob&ject"),
    Separator(),
    Item(ID_NORMAL_SPACE, "&Normal Space"),
    Item(ID_MODIFIED_SPACE, "&Modified Space"),
    Grayed(ID_USE_SCENE_CAMERA, "Use Scene Came&ra"),
    Item(ID_MAKE_FULL_SCREEN, "Make &Full Screen"),
    Ticked(ID_TEXT_WINDOW_FRAMES, "&2D Frames On"),
    Item(ID_SQUEEZE_EXPAND, "Squeeze/E&xpand"),
    Separator(),
    Item(ID_INSERT_ROW, "&Insert Row"),
    Item(ID_DELETE_ROW, "&Delete Row"),
    Item(ID_SWAP_ROW_UP, "Swap Row &Up"),
    Item(ID_SWAP_ROW_DOWN, "Swap Row Do&wn"),
    Item(ID_SWAP_ROW_PRIORITIES_UP, "&Swap Row Priorities Up"),
    Item(ID_SWAP_ROW_PRIORITIES_DOWN, "Swap R&ow Priorities Down"),
    Separator(),
    Item(ID_DELETE_PAUSE, "Delete Pause"),
    Item(ID_PAUSE_PROPERTIES, "Pause Properties"),
    Item(ID_SHOW_EFFECT_PROGRESS, "Show &Effect Progress"),
    Separator(),
    Item(ID_PICKUP_COLOR_FONT, "Pic&k up Color/Font"),
    Item(ID_APPLY_COLOR_FONT, "Set Current Color/Font"),
    Item(ID_MASK_CHARACTER, "Mask C&haracter"),
    Separator(),
    Item(ID_TEMPLATE_PROPERTIES, "&Template Properties"),
    Item(ID_ROW_TAB_PROPERTIES, "Row/Ta&b Properties"),
    Item(ID_ANIMATE_ELEMENTS, "&Animate Elements"),
    Item(ID_ADVANCED_TEXT_EFFECTS, "Ad&vanced Text Effects..."),
    Item(ID_MODIFY_SPLINE, "Modif&y Spline"),
    Separator(),
    Item(ID_TEMPLATE_LOCK, "Tem&plate Lock On"),
    Item(ID_POSITION_LOCK, "Position &Lock On "),
    Separator(),
    Item(ID_COPY_ANIMATION_STATE, "&Copy Animation State"),
    Item(ID_PASTE_ANIMATION_STATE, "&Paste Animation State"),
    Separator(),
    Popup("Mask&-To Layer"),
    Item(ID_MASK_LAYER_FIRST, "&1"),
    Item(ID_MASK_LAYER_FIRST + 1, "&2"),
    Item(ID_MASK_LAYER_FIRST + 2, "&3"),
    Item(ID_MASK_LAYER_FIRST + 3, "&4"),
    Item(ID_MASK_LAYER_FIRST + 4, "&5"),
    End(),
    Item(ID_MASK_INSIDE, "Mask Inside"),
    CANVAS_MENU_PLAYOUT_ROWS,
    Item(ID_CONTINUOUS_UPDATE, "Continuous Update"),
    Item(ID_AUTO_HIDE, "Auto Hide"),
    Separator(),
    Item(ID_WINDOW_PROPERTIES, "&Properties"),
    End(),
};

// Images, 3D objects and 3D templates. The view inserts the media and
// flipbook property items after the object-property items (position 3).
constexpr Row kObjectRows[] = {
    Popup("Bitmap"),
    CANVAS_MENU_NAME_ROWS,
    Item(ID_SHOW_3D_OBJECT_PROPERTIES, "Show &3D Object Properties"),
    Item(ID_SHOW_2D_OBJECT_PROPERTIES, "&Show 2D Object Properties"),
    Separator(),
    Item(ID_COLOR_CODE_OBJECT, "Color-code Ob&ject"),
    Separator(),
    Item(ID_COPY_ANIMATION_STATE, "&Copy Animation State"),
    Item(ID_PASTE_ANIMATION_STATE, "&Paste Animation State"),
    Separator(),
    Item(ID_TOGGLE_MOTION_PATH_DISPLAY, "Show &Motion Path"),
    Item(ID_DISPLAY_CENTER_OF_ROTATION, "Display Center of Rotation"),
    Popup("Mask&-To Layer"),
    Item(ID_MASK_LAYER_FIRST, "&1"),
    Item(ID_MASK_LAYER_FIRST + 1, "&2"),
    Item(ID_MASK_LAYER_FIRST + 2, "&3"),
    Item(ID_MASK_LAYER_FIRST + 3, "&4"),
    Item(ID_MASK_LAYER_FIRST + 4, "&5"),
    Item(ID_MASK_LAYER_LAST, "&6"),
    End(),
    Item(ID_MASK_OBJECT, "&Mask Object"),
    Item(ID_SOFT_MASK, "So&ft Mask"),
    Item(ID_MASK_INSIDE, "Mask &Inside"),
    Item(ID_ALPHA_TRIM_OBJECT, "&Alpha Trim Object"),
    Item(ID_TOGGLE_BOUNDING_BOX, "&Enable Bounding Box"),
    Item(ID_TURN_OFF_ALPHA_BORDER, "Turn Off Alpha Border"),
    Item(ID_POSITION_LOCK_ALT, "Position Lock &On"),
    Separator(),
    Item(ID_3D_TEMPLATE_PROPERTIES, "3D Template Properties"),
    Item(ID_ADVANCED_TEXT_EFFECTS, "Ad&vanced Text Effects..."),
    Ticked(ID_CONTINUOUS_UPDATE, "Continuous Update"),
    Separator(),
    Item(ID_TEMPLATE_INSERT_ROW, "&Insert Row"),
    Item(ID_TEMPLATE_DELETE_ROW, "D&elete Row"),
    Item(ID_TEMPLATE_ROW_SWAP_UP, "Row Swap &Up"),
    Item(ID_TEMPLATE_ROW_SWAP_DOWN, "Row Swap Do&wn"),
    Popup("3D Template Animation"),
    Item(ID_TEXT_ANIMATION_STATIC, "&Static"),
    Item(ID_TEXT_ANIMATION_CRAWL, "&Crawl"),
    Item(ID_TEXT_ANIMATION_ROLL, "&Roll"),
    Item(ID_TEXT_ANIMATION_TYPE_ON, "Type On"),
    End(),
    Separator(),
    CANVAS_MENU_PLAYOUT_ROWS,
    Item(ID_AUTO_FOLLOW, "Auto Follow/Size"),
    Item(ID_AUTO_HIDE, "Auto Hide"),
    Separator(),
    Item(ID_WINDOW_PROPERTIES, "&Properties"),
    End(),
};

constexpr Row kBackgroundRows[] = {
    Popup("Background"),
    Item(ID_SOLID_BACKGROUND, "&Solid/Ramp Color"),
    Grayed(ID_GRAPHIC_BACKGROUND, "&Graphic File"),
    Item(ID_DELETE_BACKGROUND, "&Delete"),
    End(),
};

constexpr Row kMotionPathPointRows[] = {
    Popup("MotionPathBump"),
    Item(ID_PATH_DELETE_POINT, "&Delete"),
    Popup("&Interpolation Mode"),
    Item(ID_PATH_POINT_LINEAR, "&Linear"),
    Item(ID_PATH_POINT_SPLINE, "&Spline"),
    Item(ID_PATH_POINT_JUMP, "&Jump"),
    End(),
    Item(ID_PATH_INSERT_KEYFRAME, "&Insert Keyframe"),
    Item(ID_PATH_BREAK_TANGENT, "&Break Tangent"),
    Item(ID_PATH_RESET_ACCELERATION, "&Reset Acceleration"),
    Separator(),
    Item(ID_PATH_COPY_X, "Copy &X State"),
    Item(ID_PATH_COPY_Y, "Copy &Y State"),
    Item(ID_PATH_COPY_Z, "Copy &Z State"),
    Item(ID_PATH_COPY_ALL, "Copy All"),
    Item(ID_PATH_COPY_PATH, "Copy Path"),
    Separator(),
    Item(ID_PATH_PASTE_X, "Paste X State"),
    Item(ID_PATH_PASTE_Y, "Paste Y State"),
    Item(ID_PATH_PASTE_Z, "Paste Z State"),
    Item(ID_PATH_PASTE_ALL, "Paste All"),
    Item(ID_PATH_PASTE_PATH, "Paste Path"),
    Separator(),
    Item(ID_SHOW_PATH, "&Show Path"),
    End(),
};

constexpr Row kClipRows[] = {
    Popup("clipmenu"),
    CANVAS_MENU_NAME_ROWS,
    Separator(),
    Item(ID_CLIP_CONTROL_PANEL, "&Clip Control Panel"),
    Item(ID_COLOR_CODE_OBJECT, "Color-code Ob&ject"),
    Separator(),
    Item(ID_ALWAYS_LOAD_CLIP, "&Always Load"),
    Item(ID_DISPLAY_FIRST_FRAME_ON_LOAD, "&First Frame on Load"),
    Item(ID_DISPLAY_BLACK_ON_LOAD, "&Black on Load"),
    End(),
};

constexpr Row kPluginObjectRows[] = {
    Popup("GLView"),
    CANVAS_MENU_NAME_ROWS,
    Separator(),
    Item(ID_COLOR_CODE_OBJECT, "Color-code Ob&ject"),
    Separator(),
    Item(ID_COPY_ANIMATION_STATE, "&Copy Animation State"),
    Item(ID_PASTE_ANIMATION_STATE, "&Paste Animation State"),
    Separator(),
    Item(ID_WINDOW_PROPERTIES, "&Properties"),
    End(),
};

constexpr Row kCoordinateRows[] = {
    Popup("CoordMenu"), Item(ID_COORDINATE_LOCAL, "Local"), Item(ID_COORDINATE_VIEW, "View"), End(),
};

constexpr Row kTransformRows[] = {
    Popup("Transform"),         Item(ID_TOOL_TRANSLATE, "Translate"), Item(ID_TOOL_ROTATE, "Rotate"),
    Item(ID_TOOL_SCALE, "Scale"), Item(ID_TOOL_CENTER, "Center"),       End(),
};

constexpr Row kDrawModeRows[] = {
    Popup("Draw Mode"), Item(ID_MANIPULATOR_ENDS, "Ends"), Item(ID_MANIPULATOR_MULTI_AXIS, "Multi Axis"), End(),
};

#undef CANVAS_MENU_NAME_ROWS
#undef CANVAS_MENU_PLAYOUT_ROWS

struct CanvasMenuTable
{
    int32_t number;
    std::span<const Row> rows;
};

constexpr CanvasMenuTable kCanvasMenuTables[] = {
    {kGenericObjectMenu, kGenericObjectRows}, {kTextWindowMenu, kTextWindowRows},
    {kObjectMenu, kObjectRows},               {kBackgroundMenu, kBackgroundRows},
    {kMotionPathPointMenu, kMotionPathPointRows}, {kClipMenu, kClipRows},
    {kPluginObjectMenu, kPluginObjectRows},   {kCoordinateMenu, kCoordinateRows},
    {kTransformMenu, kTransformRows},         {kDrawModeMenu, kDrawModeRows},
};

bool CanvasMenuHoldsId(const QAction* action, uint32_t id)
{
    bool isNumber = false;
    const uint32_t value = action->data().toUInt(&isNumber);
    return isNumber && !action->isSeparator() && !action->menu() && value == id;
}

} // namespace

bool LoadMenu(int32_t number, QMenu& bar)
{
    for (const CanvasMenuTable& table : kCanvasMenuTables) {
        if (table.number != number)
            continue;
        std::vector<QMenu*> open{&bar};
        for (const Row& row : table.rows) {
            QMenu* into = open.back();
            switch (row.kind) {
            case Row::kPopup:
                open.push_back(into->addMenu(QString::fromLatin1(row.text)));
                break;
            case Row::kEnd:
                if (open.size() > 1)
                    open.pop_back();
                break;
            case Row::kSeparator:
                into->addSeparator();
                break;
            case Row::kItem: {
                QAction* action = into->addAction(QString::fromLatin1(row.text));
                action->setData(row.id);
                action->setEnabled(!row.grayed);
                if (row.checked) {
                    action->setCheckable(true);
                    action->setChecked(true);
                }
                break;
            }
            }
        }
        return true;
    }
    return false;
}

QMenu* FirstSubmenu(const QMenu& bar)
{
    for (QAction* action : bar.actions()) {
        if (action->menu())
            return action->menu();
    }
    return nullptr;
}

QAction* FindItem(const QMenu& menu, uint32_t id)
{
    for (QAction* action : menu.actions()) {
        if (QMenu* popup = action->menu()) {
            if (QAction* found = FindItem(*popup, id))
                return found;
        } else if (CanvasMenuHoldsId(action, id)) {
            return action;
        }
    }
    return nullptr;
}

QAction* FindItemByText(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->text() == text)
            return action;
    }
    return nullptr;
}

QMenu* FindSubmenu(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->menu() && action->menu()->title() == title)
            return action->menu();
    }
    return nullptr;
}

QAction* ItemAt(const QMenu& menu, int32_t position)
{
    const QList<QAction*> actions = menu.actions();
    return position >= 0 && position < actions.size() ? actions[position] : nullptr;
}

int32_t PositionOf(const QMenu& menu, const QAction* item)
{
    return static_cast<int32_t>(menu.actions().indexOf(const_cast<QAction*>(item)));
}

int32_t ItemCount(const QMenu& menu)
{
    return static_cast<int32_t>(menu.actions().size());
}

void Check(const QMenu& menu, uint32_t id, bool checked)
{
    if (QAction* action = FindItem(menu, id)) {
        action->setCheckable(checked || action->isCheckable());
        action->setChecked(checked);
    }
}

void Enable(const QMenu& menu, uint32_t id, bool enabled)
{
    if (QAction* action = FindItem(menu, id))
        action->setEnabled(enabled);
}

bool IsChecked(const QMenu& menu, uint32_t id)
{
    const QAction* action = FindItem(menu, id);
    return action && action->isChecked();
}

bool IsEnabled(const QMenu& menu, uint32_t id)
{
    const QAction* action = FindItem(menu, id);
    return action && action->isEnabled();
}

bool Remove(const QMenu& menu, uint32_t id)
{
    QAction* action = FindItem(menu, id);
    if (!action)
        return false;
    // A deleted action leaves every menu that shows it, popups included.
    delete action;
    return true;
}

bool RemoveAt(QMenu& menu, int32_t position)
{
    QAction* action = ItemAt(menu, position);
    if (!action)
        return false;
    if (action->menu() || action->parent() != &menu)
        menu.removeAction(action);
    else
        delete action;
    return true;
}

QAction* InsertItem(QMenu& menu, int32_t position, uint32_t id, const QString& text)
{
    auto* action = new QAction(text, &menu);
    action->setData(id);
    menu.insertAction(ItemAt(menu, position), action);
    return action;
}

QAction* AppendItem(QMenu& menu, uint32_t id, const QString& text)
{
    return InsertItem(menu, ItemCount(menu), id, text);
}

} // namespace orvia::views::menus
