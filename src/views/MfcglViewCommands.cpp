// The canvas view's table of commands: one row for each command the view
// carries out, and one for each command whose button or menu item the view
// gives its state. A command without a row here that is not one of the
// edited text window's (MfcglViewTextCommands.cpp) is not the view's: the
// main window leaves its button disabled with a tool tip saying it is not
// built yet.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/commands/CommandIds.h"
#include "scene/graph/SceneGraph.h"
#include "platform/services/ServiceSlot.h"
#include "views/AutoFollowCommand.h"
#include "views/DefaultEffectsSetup.h"
#include "views/ports/SdBoardFamily.h"

std::span<const CMfcglView::CommandMap::CommandRow> CMfcglView::CommandRows()
{
    using namespace orvia::cmd;
    using Map = CommandMap;
    static constexpr Map::CommandRow kRows[] = {
        Map::Row(ID_RENDER_SCENE_TO_OUTPUT, Map::Run<&CMfcglView::ToggleLiveRendering>),
        // The transport.
        Map::Row(ID_PLAY_ANIMATION, Map::Run<&CMfcglView::OnPlay>),
        Map::Row(ID_PLAY, Map::Run<&CMfcglView::OnPlay>),
        Map::Row(ID_PLAY_FROM_CURRENT_FRAME, Map::Run<&CMfcglView::OnPlayFromCurrentFrame>),
        Map::Row(ID_STOP_ANIMATION, Map::Run<&CMfcglView::OnStop>),
        Map::Row(ID_GO_TO_END, Map::Run<&CMfcglView::OnGoToEnd>),
        Map::Row(ID_NEXT_KEY_FRAME, Map::Run<&CMfcglView::OnNextKey>),
        Map::Row(ID_PREV_KEY_FRAME, Map::Run<&CMfcglView::OnPreviousKey>),
        // The renderer hardware's dialogs.
        Map::Row(ID_STREAMING_PRELOAD_FRAME, Map::Run<&CMfcglView::OnSetPreloadFrame>),
        Map::Row(ID_SQUEEZE_BACK_DESIGNER, Map::Run<&CMfcglView::OnSqueezeBackDesigner>),
        Map::Row(ID_VIDEO_CAPTURE, Map::Run<&CMfcglView::OnVideoCapture>),
        // The editor's tool windows.
        Map::Row(ID_SQUEEZE_EXPAND, Map::Run<&CMfcglView::OnSqueezeExpand>),
        Map::Row(ID_AUTO_HIDE, Map::Run<&CMfcglView::OnAutoHide>),
        Map::Row(ID_AUTO_FOLLOW, &ShowAutoFollowWindow),
        Map::Row(ID_SCALING_INCREMENT, Map::Run<&CMfcglView::OnScalingIncrement>),
        // Outputs.
        Map::Row(ID_TRANSFER_TO_NEXT_OUTPUT, Map::Run<&CMfcglView::OnTransferToNextOutput>),
        Map::Row(ID_PREVIEW_ON_PAIRED_OUTPUT, Map::Run<&CMfcglView::OnPreviewOnPairedOutput>),
        Map::Row(ID_TRANSFER_SCENE_TO_OUTPUT, Map::Run<&CMfcglView::OnTransferToOutput>),
        Map::Row(ID_VIRTUAL_OUTPUT, Map::Run<&CMfcglView::OnVirtualOutput>),
        Map::Row(ID_START_ALL_OUTPUTS, Map::Run<&CMfcglView::OnStartAllOutputs>),
        // The message file.
        Map::Row(ID_DELETE_MESSAGE, Map::Run<&CMfcglView::OnDeleteMessage>),
        Map::Row(ID_DISABLE_INTERFACE_FIELDS, Map::Run<&CMfcglView::OnDisableInterfaceFields>),
        // The 3D template bar.
        Map::Row(ID_3D_TEMPLATE_PROPERTIES, Map::Run<&CMfcglView::OnToggle3DTemplateProperties>),
        // Inserts.
        Map::Row(ID_INSERT_TEXT_WINDOW, Map::Run<&CMfcglView::OnInsertTextWindow>),
        Map::Row(ID_INSERT_TEMPLATE_FIELD, Map::Run<&CMfcglView::OnInsertTemplateField>),
        Map::Row(ID_INSERT_CRAWL, Map::Run<&CMfcglView::OnInsertCrawl>),
        Map::Row(ID_INSERT_ROLL, Map::Run<&CMfcglView::OnInsertRoll>),
        Map::Row(ID_INSERT_TYPE_ON, Map::Run<&CMfcglView::OnInsertTypeOn>),
        Map::Row(ID_INSERT_CLOCK, Map::Run<&CMfcglView::OnInsertClock>),
        Map::Row(ID_INSERT_TIMER, Map::Run<&CMfcglView::OnInsertTimer>),
        Map::Row(ID_INSERT_SPLINE_WINDOW, Map::Run<&CMfcglView::OnInsertSplineWindow>),
        Map::Row(ID_INSERT_MEDIA, Map::Run<&CMfcglView::OnInsertMedia>),
        Map::Row(ID_IMPORT_GRAPHIC, Map::Run<&CMfcglView::OnImportGraphic>),
        Map::Row(ID_IMPORT_3D_OBJECT, Map::Run<&CMfcglView::OnImport3DObject>),
        Map::Row(ID_INSERT_3D_PRIMITIVE, Map::Run<&CMfcglView::InsertPluginObject>),
        Map::Row(ID_INSERT_DATA_OBJECT, Map::Run<&CMfcglView::OnInsertDataObject>),
        Map::Row(ID_PREVIEW_DATA, Map::Run<&CMfcglView::OnPreviewData>),
        Map::Row(ID_INSERT_VIDEO_OBJECT, Map::Run<&CMfcglView::OnInsertVideoObject>),
        Map::Row(ID_SHOW_MEDIA_PROPERTIES, Map::Run<&CMfcglView::OnShowMediaProperties>),
        Map::Row(ID_INSERT_FLIPBOOK, Map::Run<&CMfcglView::OnInsertFlipbook>),
        Map::Row(ID_SHOW_FLIPBOOK_PROPERTIES, Map::Run<&CMfcglView::OnFlipbookProperties>),
        // Display and editing.
        Map::Row(ID_TOGGLE_WINDOW_FRAMES, Map::Run<&CMfcglView::OnToggleWindowFrames>),
        Map::Row(ID_MAKE_FULL_SCREEN, Map::Run<&CMfcglView::OnMakeFullScreen>),
        Map::Row(ID_DELETE_BACKGROUND, Map::Run<&CMfcglView::DeleteBackground>),
        Map::Row(ID_CHANGE_BACKGROUND, Map::Run<&CMfcglView::OnChangeBackground>),
        Map::Row(ID_SOLID_BACKGROUND, Map::Run<&CMfcglView::OnBackgroundColor>),
        Map::Row(ID_TOGGLE_CANVAS_BACKGROUND, Map::Run<&CMfcglView::OnToggleBackground>),
        Map::Row(ID_SHOW_PATH, Map::Run<&CMfcglView::OnShowPath>),
        Map::Row(ID_ANIMATE_ELEMENTS, Map::Run<&CMfcglView::OnAnimateElements>),
        Map::Row(ID_ADVANCED_TEXT_EFFECTS, Map::Run<&CMfcglView::OnAdvancedTextEffects>),
        Map::Row(ID_DEFAULT_EFFECT_SETUP, &orvia::views::RunDefaultEffectsSetup),
        Map::Row(ID_SPELL_CHECK, Map::Run<&CMfcglView::OnSpellCheck>),
        Map::Range(ID_SHIFT_PAGE_UP, ID_SUPER_SHIFT_PAGE_RIGHT, Map::Run<&CMfcglView::OnShiftPageCommand>),
        // The 3D template's rows and 3D object files.
        Map::Row(ID_TEMPLATE_INSERT_ROW, Map::Run<&CMfcglView::OnTemplateInsertRow>),
        Map::Row(ID_TEMPLATE_DELETE_ROW, Map::Run<&CMfcglView::OnTemplateDeleteRow>),
        Map::Row(ID_SAVE_3D_OBJECT_AS, Map::Run<&CMfcglView::OnSave3DObjectAs>),
        Map::Row(ID_GRAPHIC_BACKGROUND, Map::Run<&CMfcglView::OnGraphicFile>),
        // The keypad's message number: the digits' ids run from 0 to 9 with 3 last.
        Map::Range(ID_KEYPAD_DIGIT_0, ID_KEYPAD_DIGIT_3, Map::Run<&CMfcglView::OnKeypadCommand>),
        Map::Row(ID_KEYPAD_ENTRY_CLEAR, Map::Run<&CMfcglView::OnKeypadCommand>),
        Map::Row(ID_KEYPAD_ENTRY_CLEAR_ALTERNATE, Map::Run<&CMfcglView::OnKeypadCommand>),
        // The selected object (MfcglViewObjectCommands.cpp).
        Map::Range(ID_MASK_LAYER_FIRST, ID_MASK_LAYER_LAST, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Range(ID_PLUGIN_OBJECT_FIRST, ID_PLUGIN_OBJECT_LAST, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_MASK_OBJECT, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_SOFT_MASK, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_MASK_INSIDE, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_ALPHA_TRIM_OBJECT, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_TOGGLE_BOUNDING_BOX, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_SHOW_2D_OBJECT_PROPERTIES, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_DISPLAY_CENTER_OF_ROTATION, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_TOGGLE_MOTION_PATH_DISPLAY, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_CONTINUOUS_UPDATE, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_TEMPLATE_LOCK, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_NEXT_WORD, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_PREV_WORD, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_TEXT_WINDOW_FRAMES, Map::Run<&CMfcglView::OnObjectCommand>),
        Map::Row(ID_OBJECT_NAME, Map::Run<&CMfcglView::OnRenameObject>),
        Map::Row(ID_COLOR_CODE_OBJECT, Map::Run<&CMfcglView::OnColorCodeObject>),
        Map::Row(ID_SELECT_NEXT_OBJECT, Map::Run<&CMfcglView::OnSelectNextObject>),
        // Whole animations (MfcglViewAnimationState.cpp).
        Map::Row(ID_COPY_ANIMATION_STATE, Map::Run<&CMfcglView::OnCopyAnimationState>),
        Map::Row(ID_PASTE_ANIMATION_STATE, Map::Run<&CMfcglView::OnPasteAnimationState>),
        Map::Row(ID_REVERSE_ANIMATION, Map::Run<&CMfcglView::OnReverseAnimation>),
        Map::Row(ID_POSITION_LOCK, Map::Run<&CMfcglView::OnTogglePositionLock>),
        Map::Row(ID_POSITION_LOCK_ALT, Map::Run<&CMfcglView::OnTogglePositionLock>),
        // The selected object's motion path.
        Map::Row(ID_PATH_CLEAR, Map::Run<&CMfcglView::OnPathCommand>),
        Map::Range(ID_PATH_DELETE_POINT, ID_PATH_RESET_ACCELERATION, Map::Run<&CMfcglView::OnPathCommand>),
        Map::Range(ID_PATH_COPY_ALL, ID_PATH_PASTE_ALL, Map::Run<&CMfcglView::OnPathCommand>),
        Map::Range(ID_PATH_ALL_LINEAR, ID_PATH_ALL_JUMP, Map::Run<&CMfcglView::OnPathCommand>),
        // View modes, view-angle kinds and the manipulator's options.
        Map::Row(ID_VIEW_FRONT, Map::Run<&CMfcglView::OnViewMode>),
        Map::Range(ID_VIEW_LEFT, ID_VIEW_TOP, Map::Run<&CMfcglView::OnViewMode>),
        Map::Row(ID_VIEW_PERSPECTIVE, Map::Run<&CMfcglView::OnViewMode>),
        Map::Range(ID_ANGLE_FRONT, ID_ANGLE_CAMERA, Map::Run<&CMfcglView::OnAngleKind>),
        Map::Range(ID_MANIPULATOR_ENDS, ID_MANIPULATOR_MULTI_AXIS, Map::Run<&CMfcglView::OnManipulatorOption>),
        // The play-out locks and visibility of the scene's objects.
        Map::Row(ID_OBJECTS_VISIBLE, Map::Run<&CMfcglView::OnObjectLock>),
        Map::Range(ID_OBJECTS_RED_LOCK, ID_OBJECTS_UNLOCKED, Map::Run<&CMfcglView::OnObjectLock>),
        // The buffer's end of output.
        Map::Row(ID_END_OUTPUT, Map::Run<&CMfcglView::OnEndOutput>),
    };
    return kRows;
}

std::span<const CMfcglView::CommandMap::UpdateRow> CMfcglView::UpdateRows()
{
    using namespace orvia::cmd;
    using Map = CommandMap;
    static constexpr Map::UpdateRow kRows[] = {
        Map::Update(ID_PLAY_ANIMATION, Map::State<&CMfcglView::OnUpdatePlay>),
        Map::Update(ID_RENDER_SCENE_TO_OUTPUT, Map::State<&CMfcglView::OnUpdateRenderToOutput>),
        Map::Update(ID_EDIT_SCENE_ON_OUTPUT, Map::State<&CMfcglView::OnUpdateRenderToOutput>),
        Map::Update(ID_TRANSFER_SCENE_TO_OUTPUT, Map::State<&CMfcglView::OnUpdateTransferToOutput>),
        Map::Update(ID_SEND_SCENE_TO_OUTPUT, Map::State<&CMfcglView::OnUpdateTransferToOutput>),
        Map::Update(ID_PREVIEW_ON_PAIRED_OUTPUT, Map::State<&CMfcglView::OnUpdateTransferToOutput>),
        Map::Update(ID_VIRTUAL_OUTPUT, Map::State<&CMfcglView::OnUpdateVirtualOutput>),
        Map::Update(ID_SQUEEZE_BACK_DESIGNER, Map::State<&CMfcglView::OnUpdateSqueezeBackDesigner>),
        Map::Update(ID_INSERT_TEXT_WINDOW, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_INSERT_TEMPLATE_FIELD, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_INSERT_CRAWL, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_INSERT_ROLL, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_INSERT_TYPE_ON, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_INSERT_MEDIA, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_INSERT_FLIPBOOK, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_IMPORT_GRAPHIC, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_IMPORT_3D_OBJECT, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_INSERT_DATA_OBJECT, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_PREVIEW_DATA, Map::State<&CMfcglView::OnUpdatePreviewData>),
        Map::Update(ID_INSERT_VIDEO_OBJECT, Map::State<&CMfcglView::OnUpdateInsert>),
        Map::Update(ID_ANIMATE_ELEMENTS, Map::State<&CMfcglView::OnUpdateAnimateElements>),
        Map::Update(ID_ADVANCED_TEXT_EFFECTS, Map::State<&CMfcglView::OnUpdateAdvancedTextEffects>),
        // The object menus' items (MfcglViewObjectCommands.cpp).
        Map::UpdateRange(ID_MASK_LAYER_FIRST, ID_MASK_LAYER_LAST, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_INSERT_ROW_TAB, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_SELECT_ROW_TAB, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_NEXT_ROW_TAB, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_PREV_ROW_TAB, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_NEXT_WORD, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_PREV_WORD, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_TOGGLE_BOUNDING_BOX, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_MASK_OBJECT, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_MASK_INSIDE, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_ALPHA_TRIM_OBJECT, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_SOFT_MASK, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_TURN_OFF_ALPHA_BORDER, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_SAVE_3D_OBJECT_AS, Map::State<&CMfcglView::OnUpdateObjectCommand>),
        Map::Update(ID_COPY_ANIMATION_STATE, Map::State<&CMfcglView::OnUpdateAnimationState>),
        Map::Update(ID_PASTE_ANIMATION_STATE, Map::State<&CMfcglView::OnUpdateAnimationState>),
        Map::Update(ID_TOGGLE_CANVAS_BACKGROUND, Map::State<&CMfcglView::OnUpdateDisplayToggle>),
        Map::Update(ID_TOGGLE_WINDOW_FRAMES, Map::State<&CMfcglView::OnUpdateDisplayToggle>),
        Map::UpdateRange(ID_POSITION_LOCK, ID_POSITION_LOCK_ALT, Map::State<&CMfcglView::OnUpdateDisplayToggle>),
        Map::Update(ID_SHOW_PATH, Map::State<&CMfcglView::OnUpdatePathCommand>),
        Map::Update(ID_PATH_CLEAR, Map::State<&CMfcglView::OnUpdatePathCommand>),
        Map::Update(ID_PATH_DELETE_POINT, Map::State<&CMfcglView::OnUpdatePathCommand>),
        Map::UpdateRange(ID_PATH_PASTE_X, ID_PATH_PASTE_PATH, Map::State<&CMfcglView::OnUpdatePathCommand>),
        Map::UpdateRange(ID_MANIPULATOR_ENDS, ID_MANIPULATOR_MULTI_AXIS,
                         Map::State<&CMfcglView::OnUpdateManipulatorOption>),
        Map::Update(ID_OBJECTS_VISIBLE, Map::State<&CMfcglView::OnUpdateObjectLock>),
        Map::UpdateRange(ID_OBJECTS_RED_LOCK, ID_OBJECTS_UNLOCKED, Map::State<&CMfcglView::OnUpdateObjectLock>),
    };
    return kRows;
}

bool CMfcglView::HandlesCommand(uint32_t command)
{
    return CommandMap::Find(CommandRows(), command) != nullptr || HandlesTextWindowCommand(command);
}

// The state of a command's button or menu item (MfcglViewCommands.cpp):
// false when the view has no update handler for it.
bool CMfcglView::OnUpdateCommand(uint32_t command, orvia::cmd::CommandState& state)
{
    const CommandMap::UpdateRow* row = CommandMap::Find(UpdateRows(), command);
    if (!row)
        return false;
    row->update(*this, command, state);
    return true;
}

// Update handlers: Play is checked while the buffer plays; inserts are
// enabled while a scene is shown that does not run.
void CMfcglView::OnUpdatePlay(orvia::cmd::CommandState& state)
{
    // Checked while the buffer plays.
    state.enabled = GetFrameBuffer() != nullptr;
    state.checked = IsFrameBufferPlaying() || IsCanvasPlaybackRunning();
}

// The squeezeback designer is enabled while a buffer supports squeezeback.
void CMfcglView::OnUpdateSqueezeBackDesigner(orvia::cmd::CommandState& state)
{
    // Only a buffer of the board family that squeezes video back has a designer.
    const orvia::views::ISdBoardFamily* boards = orvia::Service<orvia::views::ISdBoardFamily>();
    state.enabled = boards && boards->HasSqueezebackBuffer();
}

void CMfcglView::OnUpdateInsert(orvia::cmd::CommandState& state)
{
    // An object goes into a scene that does not run.
    const CSceneGraph* scene = GetCurrentScene();
    state.enabled = scene && !scene->IsRunning(false, false);
}
