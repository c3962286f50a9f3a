#include "ui/CanvasCommandForwarding.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvia::ui {

namespace {

using namespace orvia::cmd;

// Commands posted under another id.
struct Renamed
{
    uint32_t command;
    uint32_t posted;
};

constexpr std::array<Renamed, 6> kRenamed = {{
    {orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT, orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT},
    {orvia::cmd::ID_EDIT_SCENE_ON_OUTPUT, orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT},
    {orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT, orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT},
    {orvia::cmd::ID_SEND_SCENE_TO_OUTPUT, orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT},
    {orvia::cmd::ID_SWAP_OUTPUT, orvia::cmd::ID_SWAP_OUTPUT},
    {orvia::cmd::ID_SWAP_OUTPUT_CHANNELS, orvia::cmd::ID_SWAP_OUTPUT},
}};

// Commands posted with their own id: the preview channels and the edit
// buttons of the four frame buffers, the output keys, justification.
constexpr std::array<uint32_t, 20> kOwnId = {
    // Preview channels 1 to 4, Edit FB1 to FB4.
    ID_PREVIEW_CHANNEL_1, ID_PREVIEW_CHANNEL_2, ID_PREVIEW_CHANNEL_3, ID_PREVIEW_CHANNEL_4,
    ID_EDIT_FB1, ID_EDIT_FB2, ID_EDIT_FB3, ID_EDIT_FB4,
    // Num*, Alt+Num*, Alt+Num/, Alt+PgUp, Ctrl+Alt+PgUp, Shift+Num/.
    ID_SELECT_NEXT_OUTPUT, ID_NEXT_ALTERNATE_BUFFER, ID_TRANSFER_TO_NEXT_OUTPUT, ID_PLAY, ID_PLAY_FORCED,
    ID_PREVIEW_ON_PAIRED_OUTPUT,
    // Alt+F1, Alt+F2.
    ID_CENTER_JUSTIFY_KEY, ID_CENTER_PAGE,
    // Left, centre, right justify; vertical centring.
    ID_LEFT_JUSTIFY, ID_CENTER_JUSTIFY, ID_RIGHT_JUSTIFY, ID_VERTICAL_CENTER,
};

// Commands of the canvas view's own, posted with their own id: the
// keypad's message number, the 3D template's rows, a 3D object's file.
constexpr std::array<uint32_t, 15> kCanvasViewOwnId = {
    ID_KEYPAD_DIGIT_0, ID_KEYPAD_DIGIT_1, ID_KEYPAD_DIGIT_2, ID_KEYPAD_DIGIT_3, ID_KEYPAD_DIGIT_4,
    ID_KEYPAD_DIGIT_5, ID_KEYPAD_DIGIT_6, ID_KEYPAD_DIGIT_7, ID_KEYPAD_DIGIT_8, ID_KEYPAD_DIGIT_9,
    ID_KEYPAD_ENTRY_CLEAR, ID_KEYPAD_ENTRY_CLEAR_ALTERNATE, ID_TEMPLATE_INSERT_ROW, ID_TEMPLATE_DELETE_ROW,
    ID_SAVE_3D_OBJECT_AS,
};

// The generic forwarder's commands, in ascending order (with this
// program's "Preview Data" beside the data object's).
constexpr std::array<uint32_t, 63> kGeneric = {
    ID_ERASE,
    ID_RECORD_MESSAGE,
    ID_IMPORT_GRAPHIC,
    ID_GROUP,
    ID_UNGROUP,
    ID_INSERT_TIMER,
    ID_INSERT_TEMPLATE_FIELD,
    ID_SPELL_CHECK,
    ID_CHANGE_BACKGROUND,
    ID_IMPORT_3D_OBJECT,
    ID_INSERT_ROLL,
    ID_INSERT_CRAWL,
    ID_INSERT_TEXT_WINDOW,
    ID_ALIGN_LEFT,
    ID_ALIGN_RIGHT,
    ID_ALIGN_TOP,
    ID_ALIGN_BOTTOM,
    ID_MAKE_SAME_WIDTH,
    ID_DELETE_BACKGROUND,
    ID_SELECT_NEXT_WINDOW,
    ID_SELECT_PREV_WINDOW,
    ID_ALT_RECORD,
    ID_PICKUP_COLOR_FONT,
    ID_DELETE_MESSAGE,
    ID_DEFAULT_EFFECT_SETUP,
    ID_INSERT_SPLINE_WINDOW,
    ID_INSERT_CLOCK,
    ID_VIDEO_CAPTURE,
    ID_RECORD_WITH_DIALOG,
    ID_ROW_SHIFT_LOCK,
    ID_TOGGLE_CANVAS_BACKGROUND,
    ID_TOGGLE_WINDOW_FRAMES,
    ID_COPY_ANIMATION_STATE,
    ID_PASTE_ANIMATION_STATE,
    ID_INSERT_FLIPBOOK,
    ID_INSERT_TYPE_ON,
    ID_DISABLE_INTERFACE_FIELDS,
    ID_SOLID_BACKGROUND,
    ID_GRAPHIC_BACKGROUND,
    ID_SHOW_MEDIA_PROPERTIES,
    ID_ERASE_ALL_OUTPUTS,
    ID_NEXT_MESSAGE_NUMBER,
    ID_SELECT_NEXT_OBJECT,
    ID_DELETE_TEMPLATES_LEAVE_TEXT,
    ID_START_ALL_OUTPUTS,
    ID_INSERT_MEDIA,
    ID_INSERT_3D_PRIMITIVE,
    ID_UPDATE_DATA_OBJECT_FIELDS,
    ID_INSERT_DATA_OBJECT,
    ID_PREVIEW_DATA,
    ID_INSERT_VIDEO_OBJECT,
    ID_END_OUTPUT,
    ID_DATA_OBJECT_PARAMETERS,
    ID_VIRTUAL_OUTPUT,
    ID_STREAMING_PRELOAD_FRAME,
    ID_OBJECT_NAME,
    ID_SQUEEZE_BACK_DESIGNER,
    ID_TOGGLE_WORD_WRAP,
    ID_OBJECT_INFORMATION,
    ID_COLOR_CODE_OBJECT,
    ID_MESSAGE_PROPERTIES,
    ID_ERASE_ACTIVE_OUTPUT,
    ID_PLAY_FORCED_SHIFT,
};

static_assert(std::is_sorted(kGeneric.begin(), kGeneric.end()));

// The canvas view's menu commands the generic forwarder passes on as well:
// view modes and view-angle kinds, the manipulator's options, the objects'
// locks and visibility, and the motion-path commands (first and last of
// each run of ids).
constexpr std::array<std::pair<uint32_t, uint32_t>, 12> kGenericRanges = {{
    {ID_VIEW_FRONT, ID_VIEW_FRONT},
    {ID_VIEW_LEFT, ID_VIEW_TOP},
    {ID_VIEW_PERSPECTIVE, ID_VIEW_PERSPECTIVE},
    {ID_POSITION_LOCK, ID_POSITION_LOCK_ALT},
    {ID_PATH_CLEAR, ID_PATH_CLEAR},
    {ID_PATH_DELETE_POINT, ID_PATH_RESET_ACCELERATION},
    {ID_PATH_COPY_ALL, ID_PATH_PASTE_ALL},
    {ID_PATH_ALL_LINEAR, ID_PATH_ALL_JUMP},
    {ID_OBJECTS_VISIBLE, ID_OBJECTS_VISIBLE},
    {ID_OBJECTS_RED_LOCK, ID_OBJECTS_UNLOCKED},
    {ID_ANGLE_FRONT, ID_ANGLE_CAMERA},
    {ID_MANIPULATOR_ENDS, ID_MANIPULATOR_MULTI_AXIS},
}};

bool InGenericRange(uint32_t command)
{
    return std::any_of(kGenericRanges.begin(), kGenericRanges.end(),
                       [command](const auto& range) { return command >= range.first && command <= range.second; });
}

} // namespace

CanvasForward CanvasForwardOf(uint32_t command)
{
    CanvasForward forward;
    for (const Renamed& row : kRenamed) {
        if (row.command == command) {
            forward.postedId = row.posted;
            return forward;
        }
    }
    if (std::find(kOwnId.begin(), kOwnId.end(), command) != kOwnId.end() ||
        std::find(kCanvasViewOwnId.begin(), kCanvasViewOwnId.end(), command) != kCanvasViewOwnId.end()) {
        forward.postedId = command;
        return forward;
    }
    if (std::binary_search(kGeneric.begin(), kGeneric.end(), command) || InGenericRange(command)) {
        forward.postedId = command;
        forward.generic = true;
        return forward;
    }
    if (command >= orvia::cmd::ID_PLUGIN_OBJECT_FIRST && command <= orvia::cmd::ID_PLUGIN_OBJECT_LAST) {
        forward.postedId = command;
        forward.plugin = true;
    }
    return forward;
}

} // namespace orvia::ui
