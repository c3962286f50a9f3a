// The canvas view's table of commands: one row for each command the view
// carries out, and one for each command whose button or menu item the view
// gives its state. A command without a row here that is not one of the
// edited text window's (MfcglViewTextCommands.cpp) is not the view's: the
// main window leaves its button disabled with a tool tip saying it is not
// built yet.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/commands/CommandIds.h"
#include "document/commands/StaticCommandRows.h"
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
        Map::Row(ID_GO_TO_END, &RunStatic<CMfcglView, &CMfcglViewCommands::OnGoToEnd>),
        Map::Row(ID_NEXT_KEY_FRAME, Map::Run<&CMfcglView::OnNextKey>),
        Map::Row(ID_PREV_KEY_FRAME, &RunStatic<CMfcglView, &CMfcglViewCommands::OnPreviousKey>),
        // The renderer hardware's dialogs.
        Map::Row(ID_STREAMING_PRELOAD_FRAME, &RunStatic<CMfcglView, &CMfcglViewCommands::OnSetPreloadFrame>),
        Map::Row(ID_SQUEEZE_BACK_DESIGNER, &RunStatic<CMfcglView, &CMfcglViewCommands::OnSqueezeBackDesigner>),
        Map::Row(ID_VIDEO_CAPTURE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnVideoCapture>),
        // The editor's tool windows.
        Map::Row(ID_SQUEEZE_EXPAND, &RunStatic<CMfcglView, &CMfcglViewCommands::OnSqueezeExpand>),
        Map::Row(ID_AUTO_HIDE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnAutoHide>),
        Map::Row(ID_AUTO_FOLLOW, &ShowAutoFollowWindow),
        Map::Row(ID_SCALING_INCREMENT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnScalingIncrement>),
        // Outputs.
        Map::Row(ID_TRANSFER_TO_NEXT_OUTPUT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnTransferToNextOutput>),
        Map::Row(ID_PREVIEW_ON_PAIRED_OUTPUT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnPreviewOnPairedOutput>),
        Map::Row(ID_TRANSFER_SCENE_TO_OUTPUT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnTransferToOutput>),
        Map::Row(ID_VIRTUAL_OUTPUT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnVirtualOutput>),
        Map::Row(ID_START_ALL_OUTPUTS, &RunStatic<CMfcglView, &CMfcglViewCommands::OnStartAllOutputs>),
        // The message file.
        Map::Row(ID_DELETE_MESSAGE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnDeleteMessage>),
        Map::Row(ID_DISABLE_INTERFACE_FIELDS, &RunStatic<CMfcglView, &CMfcglViewCommands::OnDisableInterfaceFields>),
        Map::Row(ID_DISABLE_DBLINK_FIELDS, &RunStatic<CMfcglView, &CMfcglViewCommands::OnDisableDBLinkFields>),
        // The 3D template bar.
        Map::Row(ID_3D_TEMPLATE_PROPERTIES, &RunStatic<CMfcglView, &CMfcglViewCommands::OnToggle3DTemplateProperties>),
        // Inserts.
        Map::Row(ID_INSERT_TEXT_WINDOW, Map::Run<&CMfcglView::OnInsertTextWindow>),
        Map::Row(ID_INSERT_TEMPLATE_FIELD, &RunStatic<CMfcglView, &CMfcglViewCommands::OnInsertTemplateField>),
        Map::Row(ID_INSERT_CRAWL, Map::Run<&CMfcglView::OnInsertCrawl>),
        Map::Row(ID_INSERT_ROLL, Map::Run<&CMfcglView::OnInsertRoll>),
        Map::Row(ID_INSERT_TYPE_ON, Map::Run<&CMfcglView::OnInsertTypeOn>),
        Map::Row(ID_INSERT_CLOCK, &RunStatic<CMfcglView, &CMfcglViewCommands::OnInsertClock>),
        Map::Row(ID_INSERT_TIMER, &RunStatic<CMfcglView, &CMfcglViewCommands::OnInsertTimer>),
        Map::Row(ID_INSERT_SPLINE_WINDOW, &RunStatic<CMfcglView, &CMfcglViewCommands::OnInsertSplineWindow>),
        Map::Row(ID_INSERT_MEDIA, &RunStatic<CMfcglView, &CMfcglViewCommands::OnInsertMedia>),
        Map::Row(ID_IMPORT_GRAPHIC, &RunStatic<CMfcglView, &CMfcglViewCommands::OnImportGraphic>),
        Map::Row(ID_IMPORT_3D_OBJECT, Map::Run<&CMfcglView::OnImport3DObject>),
        Map::Row(ID_INSERT_3D_PRIMITIVE, &RunStatic<CMfcglView, &CMfcglViewCommands::InsertPluginObject>),
        Map::Row(ID_INSERT_DATA_OBJECT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnInsertDataObject>),
        Map::Row(ID_PREVIEW_DATA, &RunStatic<CMfcglView, &CMfcglViewCommands::OnPreviewData>),
        Map::Row(ID_INSERT_VIDEO_OBJECT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnInsertVideoObject>),
        Map::Row(ID_SHOW_MEDIA_PROPERTIES, &RunStatic<CMfcglView, &CMfcglViewCommands::OnShowMediaProperties>),
        Map::Row(ID_INSERT_FLIPBOOK, &RunStatic<CMfcglView, &CMfcglViewCommands::OnInsertFlipbook>),
        Map::Row(ID_SHOW_FLIPBOOK_PROPERTIES, &RunStatic<CMfcglView, &CMfcglViewCommands::OnFlipbookProperties>),
        // Display and editing.
        Map::Row(ID_TOGGLE_WINDOW_FRAMES, &RunStatic<CMfcglView, &CMfcglViewCommands::OnToggleWindowFrames>),
        Map::Row(ID_MAKE_FULL_SCREEN, &RunStatic<CMfcglView, &CMfcglViewCommands::OnMakeFullScreen>),
        Map::Row(ID_DELETE_BACKGROUND, Map::Run<&CMfcglView::DeleteBackground>),
        Map::Row(ID_CHANGE_BACKGROUND, &RunStatic<CMfcglView, &CMfcglViewCommands::OnChangeBackground>),
        Map::Row(ID_SOLID_BACKGROUND, &RunStatic<CMfcglView, &CMfcglViewCommands::OnBackgroundColor>),
        Map::Row(ID_TOGGLE_CANVAS_BACKGROUND, &RunStatic<CMfcglView, &CMfcglViewCommands::OnToggleBackground>),
        Map::Row(ID_SHOW_PATH, &RunStatic<CMfcglView, &CMfcglViewCommands::OnShowPath>),
        Map::Row(ID_ANIMATE_ELEMENTS, &RunStatic<CMfcglView, &CMfcglViewCommands::OnAnimateElements>),
        Map::Row(ID_ADVANCED_TEXT_EFFECTS, &RunStatic<CMfcglView, &CMfcglViewCommands::OnAdvancedTextEffects>),
        Map::Row(ID_DEFAULT_EFFECT_SETUP, &orvia::views::RunDefaultEffectsSetup),
        Map::Row(ID_SPELL_CHECK, &RunStatic<CMfcglView, &CMfcglViewCommands::OnSpellCheck>),
        Map::Range(ID_SHIFT_PAGE_UP, ID_SUPER_SHIFT_PAGE_RIGHT,
                   &RunStatic<CMfcglView, &CMfcglViewCommands::OnShiftPageCommand>),
        // The 3D template's rows and 3D object files.
        Map::Row(ID_TEMPLATE_INSERT_ROW, Map::Run<&CMfcglView::OnTemplateInsertRow>),
        Map::Row(ID_TEMPLATE_DELETE_ROW, Map::Run<&CMfcglView::OnTemplateDeleteRow>),
        Map::Row(ID_SAVE_3D_OBJECT_AS, &RunStatic<CMfcglView, &CMfcglViewCommands::OnSave3DObjectAs>),
        Map::Row(ID_GRAPHIC_BACKGROUND, &RunStatic<CMfcglView, &CMfcglViewCommands::OnGraphicFile>),
        // The keypad's message number: the digits' ids run from 0 to 9 with 3 last.
        Map::Range(ID_KEYPAD_DIGIT_0, ID_KEYPAD_DIGIT_3, &RunStatic<CMfcglView, &CMfcglViewCommands::OnKeypadCommand>),
        Map::Row(ID_KEYPAD_ENTRY_CLEAR, &RunStatic<CMfcglView, &CMfcglViewCommands::OnKeypadCommand>),
        Map::Row(ID_KEYPAD_ENTRY_CLEAR_ALTERNATE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnKeypadCommand>),
        // The selected object (MfcglViewObjectCommands.cpp).
        Map::Range(ID_MASK_LAYER_FIRST, ID_MASK_LAYER_LAST,
                   &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Range(ID_PLUGIN_OBJECT_FIRST, ID_PLUGIN_OBJECT_LAST,
                   &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_MASK_OBJECT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_SOFT_MASK, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_MASK_INSIDE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_ALPHA_TRIM_OBJECT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_TOGGLE_BOUNDING_BOX, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_SHOW_2D_OBJECT_PROPERTIES, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_SHOW_3D_OBJECT_PROPERTIES, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_DISPLAY_CENTER_OF_ROTATION, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_TOGGLE_MOTION_PATH_DISPLAY, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_CONTINUOUS_UPDATE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_TEMPLATE_LOCK, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_NEXT_WORD, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_PREV_WORD, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_TEXT_WINDOW_FRAMES, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_MASK_CHARACTER, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_MODIFY_SPLINE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_OBJECT_NAME, &RunStatic<CMfcglView, &CMfcglViewCommands::OnRenameObject>),
        Map::Row(ID_COLOR_CODE_OBJECT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnColorCodeObject>),
        Map::Row(ID_SELECT_NEXT_OBJECT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnSelectNextObject>),
        // Whole animations (MfcglViewAnimationState.cpp).
        Map::Row(ID_COPY_ANIMATION_STATE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnCopyAnimationState>),
        Map::Row(ID_PASTE_ANIMATION_STATE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnPasteAnimationState>),
        Map::Row(ID_REVERSE_ANIMATION, &RunStatic<CMfcglView, &CMfcglViewCommands::OnReverseAnimation>),
        Map::Row(ID_POSITION_LOCK, &RunStatic<CMfcglView, &CMfcglViewCommands::OnTogglePositionLock>),
        Map::Row(ID_POSITION_LOCK_ALT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnTogglePositionLock>),
        // The selected object's motion path.
        Map::Row(ID_PATH_CLEAR, &RunStatic<CMfcglView, &CMfcglViewCommands::OnPathCommand>),
        Map::Range(ID_PATH_DELETE_POINT, ID_PATH_RESET_ACCELERATION,
                   &RunStatic<CMfcglView, &CMfcglViewCommands::OnPathCommand>),
        Map::Range(ID_PATH_COPY_ALL, ID_PATH_PASTE_ALL, &RunStatic<CMfcglView, &CMfcglViewCommands::OnPathCommand>),
        Map::Range(ID_PATH_ALL_LINEAR, ID_PATH_ALL_JUMP, &RunStatic<CMfcglView, &CMfcglViewCommands::OnPathCommand>),
        // View modes, view-angle kinds and the manipulator's options.
        Map::Row(ID_VIEW_FRONT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnViewMode>),
        Map::Range(ID_VIEW_LEFT, ID_VIEW_TOP, &RunStatic<CMfcglView, &CMfcglViewCommands::OnViewMode>),
        Map::Row(ID_VIEW_PERSPECTIVE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnViewMode>),
        Map::Range(ID_ANGLE_FRONT, ID_ANGLE_CAMERA, &RunStatic<CMfcglView, &CMfcglViewCommands::OnAngleKind>),
        Map::Range(ID_MANIPULATOR_ENDS, ID_MANIPULATOR_MULTI_AXIS,
                   &RunStatic<CMfcglView, &CMfcglViewCommands::OnManipulatorOption>),
        // The play-out locks and visibility of the scene's objects.
        Map::Row(ID_OBJECTS_VISIBLE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectLock>),
        Map::Range(ID_OBJECTS_RED_LOCK, ID_OBJECTS_UNLOCKED, &RunStatic<CMfcglView, &CMfcglViewCommands::OnObjectLock>),
        // The buffer's end of output.
        Map::Row(ID_END_OUTPUT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnEndOutput>),
        // The scrolls, the current view angle and the split back to a fresh view's.
        Map::Row(ID_RESET_VIEW, &RunStatic<CMfcglView, &CMfcglViewCommands::ResetView>),
        // The text window's editing space and scene camera (MfcglViewTextWindowSpace.cpp),
        // the data objects (MfcglViewDataObjects.cpp).
        Map::Row(ID_NORMAL_SPACE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnTextWindowSpace>),
        Map::Row(ID_MODIFIED_SPACE, &RunStatic<CMfcglView, &CMfcglViewCommands::OnTextWindowSpace>),
        Map::Row(ID_USE_SCENE_CAMERA, &RunStatic<CMfcglView, &CMfcglViewCommands::OnUseSceneCamera>),
        Map::Row(ID_SHOW_EFFECT_PROGRESS, &RunStatic<CMfcglView, &CMfcglViewCommands::OnShowEffectProgress>),
        Map::Row(ID_UPDATE_DATA_OBJECT_FIELDS, &RunStatic<CMfcglView, &CMfcglViewCommands::OnUpdateDataObjectFields>),
        Map::Row(ID_DATA_OBJECT_PARAMETERS, &RunStatic<CMfcglView, &CMfcglViewCommands::OnDataObjectParameters>),
        Map::Row(ID_DATA_OBJECT_PROPERTIES, &RunStatic<CMfcglView, &CMfcglViewCommands::OnDataObjectProperties>),
        Map::Row(ID_TEXT_ANIMATION_STATIC, &RunStatic<CMfcglView, &CMfcglViewCommands::OnTemplateEditMode>),
        Map::Range(ID_TEXT_ANIMATION_CRAWL, ID_TEXT_ANIMATION_ROLL,
                   &RunStatic<CMfcglView, &CMfcglViewCommands::OnTemplateEditMode>),
        Map::Row(ID_TEXT_ANIMATION_TYPE_ON, &RunStatic<CMfcglView, &CMfcglViewCommands::OnTemplateEditMode>),
        Map::Row(ID_PLAY_FORCED, &RunStatic<CMfcglView, &CMfcglViewCommands::OnPlayForcedOutput>),
        Map::Row(ID_PLAY_FORCED_SHIFT, &RunStatic<CMfcglView, &CMfcglViewCommands::OnPlayForcedOutput>),
    };
    return kRows;
}

std::span<const CMfcglView::CommandMap::UpdateRow> CMfcglView::UpdateRows()
{
    using namespace orvia::cmd;
    using Map = CommandMap;
    static constexpr Map::UpdateRow kRows[] = {
        Map::Update(ID_PLAY_ANIMATION, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdatePlay>),
        Map::Update(ID_RENDER_SCENE_TO_OUTPUT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateRenderToOutput>),
        Map::Update(ID_EDIT_SCENE_ON_OUTPUT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateRenderToOutput>),
        Map::Update(ID_TRANSFER_SCENE_TO_OUTPUT,
                    &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTransferToOutput>),
        Map::Update(ID_SEND_SCENE_TO_OUTPUT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTransferToOutput>),
        Map::Update(ID_PREVIEW_ON_PAIRED_OUTPUT,
                    &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTransferToOutput>),
        Map::Update(ID_VIRTUAL_OUTPUT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateVirtualOutput>),
        Map::Update(ID_SQUEEZE_BACK_DESIGNER,
                    &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateSqueezeBackDesigner>),
        Map::Update(ID_INSERT_TEXT_WINDOW, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_TEMPLATE_FIELD, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_CRAWL, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_ROLL, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_TYPE_ON, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_MEDIA, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_FLIPBOOK, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_IMPORT_GRAPHIC, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_IMPORT_3D_OBJECT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_DATA_OBJECT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_PREVIEW_DATA, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdatePreviewData>),
        Map::Update(ID_INSERT_VIDEO_OBJECT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_ANIMATE_ELEMENTS, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateAnimateElements>),
        Map::Update(ID_AUTO_HIDE, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateAutoHide>),
        Map::Update(ID_AUTO_FOLLOW, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateAutoFollow>),
        Map::Update(ID_ADVANCED_TEXT_EFFECTS,
                    &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateAdvancedTextEffects>),
        // The object menus' items (MfcglViewObjectCommands.cpp).
        Map::UpdateRange(ID_MASK_LAYER_FIRST, ID_MASK_LAYER_LAST,
                         &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_INSERT_ROW_TAB, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_SELECT_ROW_TAB, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_NEXT_ROW_TAB, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_PREV_ROW_TAB, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_NEXT_WORD, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_PREV_WORD, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_TOGGLE_BOUNDING_BOX, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_MASK_CHARACTER, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_MODIFY_SPLINE, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_MASK_OBJECT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_MASK_INSIDE, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_ALPHA_TRIM_OBJECT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_SOFT_MASK, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_TURN_OFF_ALPHA_BORDER, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_SAVE_3D_OBJECT_AS, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_COPY_ANIMATION_STATE, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateAnimationState>),
        Map::Update(ID_PASTE_ANIMATION_STATE, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateAnimationState>),
        Map::Update(ID_TOGGLE_CANVAS_BACKGROUND, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateDisplayToggle>),
        Map::Update(ID_TOGGLE_WINDOW_FRAMES, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateDisplayToggle>),
        Map::UpdateRange(ID_POSITION_LOCK, ID_POSITION_LOCK_ALT,
                         &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateDisplayToggle>),
        Map::Update(ID_SHOW_PATH, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdatePathCommand>),
        Map::Update(ID_PATH_CLEAR, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdatePathCommand>),
        Map::Update(ID_PATH_DELETE_POINT, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdatePathCommand>),
        Map::UpdateRange(ID_PATH_PASTE_X, ID_PATH_PASTE_PATH,
                         &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdatePathCommand>),
        Map::UpdateRange(ID_MANIPULATOR_ENDS, ID_MANIPULATOR_MULTI_AXIS,
                         &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateManipulatorOption>),
        Map::Update(ID_OBJECTS_VISIBLE, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectLock>),
        Map::UpdateRange(ID_OBJECTS_RED_LOCK, ID_OBJECTS_UNLOCKED,
                         &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateObjectLock>),
        Map::Update(ID_RESET_VIEW, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateResetView>),
        Map::Update(ID_NORMAL_SPACE, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTextWindowSpace>),
        Map::Update(ID_MODIFIED_SPACE, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTextWindowSpace>),
        Map::Update(ID_USE_SCENE_CAMERA, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTextWindowSpace>),
        Map::Update(ID_SHOW_EFFECT_PROGRESS, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTextWindowSpace>),
        Map::Update(ID_UPDATE_DATA_OBJECT_FIELDS,
                    &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateDataObjectCommand>),
        Map::Update(ID_DATA_OBJECT_PARAMETERS,
                    &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateDataObjectCommand>),
        Map::Update(ID_TEXT_ANIMATION_STATIC, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTemplateEditMode>),
        Map::UpdateRange(ID_TEXT_ANIMATION_CRAWL, ID_TEXT_ANIMATION_ROLL,
                         &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTemplateEditMode>),
        Map::Update(ID_TEXT_ANIMATION_TYPE_ON,
                    &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTemplateEditMode>),
        Map::Update(ID_TEMPLATE_INSERT_ROW, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTemplateRow>),
        Map::Update(ID_TEMPLATE_DELETE_ROW, &StaticState<CMfcglView, &CMfcglViewCommands::OnUpdateTemplateRow>),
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
void CMfcglViewCommands::OnUpdatePlay(CMfcglView& view, orvia::cmd::CommandState& state)
{
    // Checked while the buffer plays.
    state.enabled = view.GetFrameBuffer() != nullptr;
    state.checked = view.IsFrameBufferPlaying() || view.IsCanvasPlaybackRunning();
}

// The squeezeback designer is enabled while a buffer supports squeezeback.
void CMfcglViewCommands::OnUpdateSqueezeBackDesigner(CMfcglView& view, orvia::cmd::CommandState& state)
{
    // Only a buffer of the board family that squeezes video back has a designer.
    const orvia::views::ISdBoardFamily* boards = orvia::Service<orvia::views::ISdBoardFamily>();
    state.enabled = boards && boards->HasSqueezebackBuffer();
}

void CMfcglViewCommands::OnUpdateInsert(CMfcglView& view, orvia::cmd::CommandState& state)
{
    // An object goes into a scene that does not run.
    const CSceneGraph* scene = view.GetCurrentScene();
    state.enabled = scene && !scene->IsRunning(false, false);
}
