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
#include "scene/graph/SceneGraph.h"
#include "platform/services/ServiceSlot.h"
#include "views/DefaultEffectsSetup.h"
#include "views/ports/SdBoardFamily.h"

#include <type_traits>

namespace {

// A table row's call of a handler of CMfcglViewCommands: with the command id
// when the handler takes one; its answer is not used.
template <auto Handler>
void RunViewCommand(CMfcglView& view, uint32_t id)
{
    if constexpr (std::is_invocable_v<decltype(Handler), CMfcglView&, uint32_t>)
        static_cast<void>(Handler(view, id));
    else
        static_cast<void>(Handler(view));
}

template <auto Handler>
void ViewCommandState(CMfcglView& view, uint32_t id, orvia::cmd::CommandState& state)
{
    if constexpr (std::is_invocable_v<decltype(Handler), CMfcglView&, uint32_t, orvia::cmd::CommandState&>)
        Handler(view, id, state);
    else
        Handler(view, state);
}

} // namespace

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
        Map::Row(ID_GO_TO_END, &RunViewCommand<&CMfcglViewCommands::OnGoToEnd>),
        Map::Row(ID_NEXT_KEY_FRAME, Map::Run<&CMfcglView::OnNextKey>),
        Map::Row(ID_PREV_KEY_FRAME, &RunViewCommand<&CMfcglViewCommands::OnPreviousKey>),
        // The renderer hardware's dialogs.
        Map::Row(ID_STREAMING_PRELOAD_FRAME, &RunViewCommand<&CMfcglViewCommands::OnSetPreloadFrame>),
        Map::Row(ID_SQUEEZE_BACK_DESIGNER, &RunViewCommand<&CMfcglViewCommands::OnSqueezeBackDesigner>),
        Map::Row(ID_VIDEO_CAPTURE, &RunViewCommand<&CMfcglViewCommands::OnVideoCapture>),
        // The editor's tool windows.
        Map::Row(ID_SQUEEZE_EXPAND, &RunViewCommand<&CMfcglViewCommands::OnSqueezeExpand>),
        Map::Row(ID_AUTO_HIDE, &RunViewCommand<&CMfcglViewCommands::OnAutoHide>),
        Map::Row(ID_SCALING_INCREMENT, &RunViewCommand<&CMfcglViewCommands::OnScalingIncrement>),
        // Outputs.
        Map::Row(ID_TRANSFER_TO_NEXT_OUTPUT, &RunViewCommand<&CMfcglViewCommands::OnTransferToNextOutput>),
        Map::Row(ID_PREVIEW_ON_PAIRED_OUTPUT, &RunViewCommand<&CMfcglViewCommands::OnPreviewOnPairedOutput>),
        Map::Row(ID_TRANSFER_SCENE_TO_OUTPUT, &RunViewCommand<&CMfcglViewCommands::OnTransferToOutput>),
        Map::Row(ID_VIRTUAL_OUTPUT, &RunViewCommand<&CMfcglViewCommands::OnVirtualOutput>),
        Map::Row(ID_START_ALL_OUTPUTS, &RunViewCommand<&CMfcglViewCommands::OnStartAllOutputs>),
        // The message file.
        Map::Row(ID_DELETE_MESSAGE, &RunViewCommand<&CMfcglViewCommands::OnDeleteMessage>),
        Map::Row(ID_DISABLE_INTERFACE_FIELDS, &RunViewCommand<&CMfcglViewCommands::OnDisableInterfaceFields>),
        // The 3D template bar.
        Map::Row(ID_3D_TEMPLATE_PROPERTIES, &RunViewCommand<&CMfcglViewCommands::OnToggle3DTemplateProperties>),
        // Inserts.
        Map::Row(ID_INSERT_TEXT_WINDOW, Map::Run<&CMfcglView::OnInsertTextWindow>),
        Map::Row(ID_INSERT_TEMPLATE_FIELD, &RunViewCommand<&CMfcglViewCommands::OnInsertTemplateField>),
        Map::Row(ID_INSERT_CRAWL, Map::Run<&CMfcglView::OnInsertCrawl>),
        Map::Row(ID_INSERT_ROLL, Map::Run<&CMfcglView::OnInsertRoll>),
        Map::Row(ID_INSERT_TYPE_ON, Map::Run<&CMfcglView::OnInsertTypeOn>),
        Map::Row(ID_INSERT_CLOCK, &RunViewCommand<&CMfcglViewCommands::OnInsertClock>),
        Map::Row(ID_INSERT_TIMER, &RunViewCommand<&CMfcglViewCommands::OnInsertTimer>),
        Map::Row(ID_INSERT_SPLINE_WINDOW, &RunViewCommand<&CMfcglViewCommands::OnInsertSplineWindow>),
        Map::Row(ID_INSERT_MEDIA, &RunViewCommand<&CMfcglViewCommands::OnInsertMedia>),
        Map::Row(ID_IMPORT_GRAPHIC, &RunViewCommand<&CMfcglViewCommands::OnImportGraphic>),
        Map::Row(ID_IMPORT_3D_OBJECT, Map::Run<&CMfcglView::OnImport3DObject>),
        Map::Row(ID_INSERT_3D_PRIMITIVE, &RunViewCommand<&CMfcglViewCommands::InsertPluginObject>),
        Map::Row(ID_INSERT_DATA_OBJECT, &RunViewCommand<&CMfcglViewCommands::OnInsertDataObject>),
        Map::Row(ID_PREVIEW_DATA, &RunViewCommand<&CMfcglViewCommands::OnPreviewData>),
        Map::Row(ID_INSERT_VIDEO_OBJECT, &RunViewCommand<&CMfcglViewCommands::OnInsertVideoObject>),
        Map::Row(ID_SHOW_MEDIA_PROPERTIES, &RunViewCommand<&CMfcglViewCommands::OnShowMediaProperties>),
        Map::Row(ID_INSERT_FLIPBOOK, &RunViewCommand<&CMfcglViewCommands::OnInsertFlipbook>),
        Map::Row(ID_SHOW_FLIPBOOK_PROPERTIES, &RunViewCommand<&CMfcglViewCommands::OnFlipbookProperties>),
        // Display and editing.
        Map::Row(ID_TOGGLE_WINDOW_FRAMES, &RunViewCommand<&CMfcglViewCommands::OnToggleWindowFrames>),
        Map::Row(ID_MAKE_FULL_SCREEN, &RunViewCommand<&CMfcglViewCommands::OnMakeFullScreen>),
        Map::Row(ID_DELETE_BACKGROUND, Map::Run<&CMfcglView::DeleteBackground>),
        Map::Row(ID_CHANGE_BACKGROUND, &RunViewCommand<&CMfcglViewCommands::OnChangeBackground>),
        Map::Row(ID_SOLID_BACKGROUND, &RunViewCommand<&CMfcglViewCommands::OnBackgroundColor>),
        Map::Row(ID_TOGGLE_CANVAS_BACKGROUND, &RunViewCommand<&CMfcglViewCommands::OnToggleBackground>),
        Map::Row(ID_SHOW_PATH, &RunViewCommand<&CMfcglViewCommands::OnShowPath>),
        Map::Row(ID_ANIMATE_ELEMENTS, &RunViewCommand<&CMfcglViewCommands::OnAnimateElements>),
        Map::Row(ID_ADVANCED_TEXT_EFFECTS, &RunViewCommand<&CMfcglViewCommands::OnAdvancedTextEffects>),
        Map::Row(ID_DEFAULT_EFFECT_SETUP, &orvia::views::RunDefaultEffectsSetup),
        Map::Row(ID_SPELL_CHECK, &RunViewCommand<&CMfcglViewCommands::OnSpellCheck>),
        Map::Range(ID_SHIFT_PAGE_UP, ID_SUPER_SHIFT_PAGE_RIGHT,
                   &RunViewCommand<&CMfcglViewCommands::OnShiftPageCommand>),
        // The 3D template's rows and 3D object files.
        Map::Row(ID_TEMPLATE_INSERT_ROW, Map::Run<&CMfcglView::OnTemplateInsertRow>),
        Map::Row(ID_TEMPLATE_DELETE_ROW, Map::Run<&CMfcglView::OnTemplateDeleteRow>),
        Map::Row(ID_SAVE_3D_OBJECT_AS, &RunViewCommand<&CMfcglViewCommands::OnSave3DObjectAs>),
        Map::Row(ID_GRAPHIC_BACKGROUND, &RunViewCommand<&CMfcglViewCommands::OnGraphicFile>),
        // The keypad's message number: the digits' ids run from 0 to 9 with 3 last.
        Map::Range(ID_KEYPAD_DIGIT_0, ID_KEYPAD_DIGIT_3, &RunViewCommand<&CMfcglViewCommands::OnKeypadCommand>),
        Map::Row(ID_KEYPAD_ENTRY_CLEAR, &RunViewCommand<&CMfcglViewCommands::OnKeypadCommand>),
        Map::Row(ID_KEYPAD_ENTRY_CLEAR_ALTERNATE, &RunViewCommand<&CMfcglViewCommands::OnKeypadCommand>),
        // The selected object (MfcglViewObjectCommands.cpp).
        Map::Range(ID_MASK_LAYER_FIRST, ID_MASK_LAYER_LAST, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Range(ID_PLUGIN_OBJECT_FIRST, ID_PLUGIN_OBJECT_LAST,
                   &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_MASK_OBJECT, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_SOFT_MASK, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_MASK_INSIDE, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_ALPHA_TRIM_OBJECT, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_TOGGLE_BOUNDING_BOX, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_SHOW_2D_OBJECT_PROPERTIES, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_DISPLAY_CENTER_OF_ROTATION, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_TOGGLE_MOTION_PATH_DISPLAY, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_CONTINUOUS_UPDATE, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_TEMPLATE_LOCK, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_NEXT_WORD, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_PREV_WORD, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_TEXT_WINDOW_FRAMES, &RunViewCommand<&CMfcglViewCommands::OnObjectCommand>),
        Map::Row(ID_OBJECT_NAME, &RunViewCommand<&CMfcglViewCommands::OnRenameObject>),
        Map::Row(ID_COLOR_CODE_OBJECT, &RunViewCommand<&CMfcglViewCommands::OnColorCodeObject>),
        Map::Row(ID_SELECT_NEXT_OBJECT, &RunViewCommand<&CMfcglViewCommands::OnSelectNextObject>),
        // Whole animations (MfcglViewAnimationState.cpp).
        Map::Row(ID_COPY_ANIMATION_STATE, &RunViewCommand<&CMfcglViewCommands::OnCopyAnimationState>),
        Map::Row(ID_PASTE_ANIMATION_STATE, &RunViewCommand<&CMfcglViewCommands::OnPasteAnimationState>),
        Map::Row(ID_REVERSE_ANIMATION, &RunViewCommand<&CMfcglViewCommands::OnReverseAnimation>),
        Map::Row(ID_POSITION_LOCK, &RunViewCommand<&CMfcglViewCommands::OnTogglePositionLock>),
        Map::Row(ID_POSITION_LOCK_ALT, &RunViewCommand<&CMfcglViewCommands::OnTogglePositionLock>),
        // The selected object's motion path.
        Map::Row(ID_PATH_CLEAR, &RunViewCommand<&CMfcglViewCommands::OnPathCommand>),
        Map::Range(ID_PATH_DELETE_POINT, ID_PATH_RESET_ACCELERATION,
                   &RunViewCommand<&CMfcglViewCommands::OnPathCommand>),
        Map::Range(ID_PATH_COPY_ALL, ID_PATH_PASTE_ALL, &RunViewCommand<&CMfcglViewCommands::OnPathCommand>),
        Map::Range(ID_PATH_ALL_LINEAR, ID_PATH_ALL_JUMP, &RunViewCommand<&CMfcglViewCommands::OnPathCommand>),
        // View modes, view-angle kinds and the manipulator's options.
        Map::Row(ID_VIEW_FRONT, &RunViewCommand<&CMfcglViewCommands::OnViewMode>),
        Map::Range(ID_VIEW_LEFT, ID_VIEW_TOP, &RunViewCommand<&CMfcglViewCommands::OnViewMode>),
        Map::Row(ID_VIEW_PERSPECTIVE, &RunViewCommand<&CMfcglViewCommands::OnViewMode>),
        Map::Range(ID_ANGLE_FRONT, ID_ANGLE_CAMERA, &RunViewCommand<&CMfcglViewCommands::OnAngleKind>),
        Map::Range(ID_MANIPULATOR_ENDS, ID_MANIPULATOR_MULTI_AXIS,
                   &RunViewCommand<&CMfcglViewCommands::OnManipulatorOption>),
        // The play-out locks and visibility of the scene's objects.
        Map::Row(ID_OBJECTS_VISIBLE, &RunViewCommand<&CMfcglViewCommands::OnObjectLock>),
        Map::Range(ID_OBJECTS_RED_LOCK, ID_OBJECTS_UNLOCKED, &RunViewCommand<&CMfcglViewCommands::OnObjectLock>),
        // The buffer's end of output.
        Map::Row(ID_END_OUTPUT, &RunViewCommand<&CMfcglViewCommands::OnEndOutput>),
    };
    return kRows;
}

std::span<const CMfcglView::CommandMap::UpdateRow> CMfcglView::UpdateRows()
{
    using namespace orvia::cmd;
    using Map = CommandMap;
    static constexpr Map::UpdateRow kRows[] = {
        Map::Update(ID_PLAY_ANIMATION, &ViewCommandState<&CMfcglViewCommands::OnUpdatePlay>),
        Map::Update(ID_RENDER_SCENE_TO_OUTPUT, &ViewCommandState<&CMfcglViewCommands::OnUpdateRenderToOutput>),
        Map::Update(ID_EDIT_SCENE_ON_OUTPUT, &ViewCommandState<&CMfcglViewCommands::OnUpdateRenderToOutput>),
        Map::Update(ID_TRANSFER_SCENE_TO_OUTPUT, &ViewCommandState<&CMfcglViewCommands::OnUpdateTransferToOutput>),
        Map::Update(ID_SEND_SCENE_TO_OUTPUT, &ViewCommandState<&CMfcglViewCommands::OnUpdateTransferToOutput>),
        Map::Update(ID_PREVIEW_ON_PAIRED_OUTPUT, &ViewCommandState<&CMfcglViewCommands::OnUpdateTransferToOutput>),
        Map::Update(ID_VIRTUAL_OUTPUT, &ViewCommandState<&CMfcglViewCommands::OnUpdateVirtualOutput>),
        Map::Update(ID_SQUEEZE_BACK_DESIGNER, &ViewCommandState<&CMfcglViewCommands::OnUpdateSqueezeBackDesigner>),
        Map::Update(ID_INSERT_TEXT_WINDOW, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_TEMPLATE_FIELD, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_CRAWL, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_ROLL, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_TYPE_ON, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_MEDIA, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_FLIPBOOK, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_IMPORT_GRAPHIC, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_IMPORT_3D_OBJECT, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_INSERT_DATA_OBJECT, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_PREVIEW_DATA, &ViewCommandState<&CMfcglViewCommands::OnUpdatePreviewData>),
        Map::Update(ID_INSERT_VIDEO_OBJECT, &ViewCommandState<&CMfcglViewCommands::OnUpdateInsert>),
        Map::Update(ID_ANIMATE_ELEMENTS, &ViewCommandState<&CMfcglViewCommands::OnUpdateAnimateElements>),
        Map::Update(ID_ADVANCED_TEXT_EFFECTS, &ViewCommandState<&CMfcglViewCommands::OnUpdateAdvancedTextEffects>),
        // The object menus' items (MfcglViewObjectCommands.cpp).
        Map::UpdateRange(ID_MASK_LAYER_FIRST, ID_MASK_LAYER_LAST,
                         &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_INSERT_ROW_TAB, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_SELECT_ROW_TAB, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_NEXT_ROW_TAB, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_PREV_ROW_TAB, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_NEXT_WORD, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_PREV_WORD, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_TOGGLE_BOUNDING_BOX, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_MASK_OBJECT, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_MASK_INSIDE, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_ALPHA_TRIM_OBJECT, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_SOFT_MASK, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_TURN_OFF_ALPHA_BORDER, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_SAVE_3D_OBJECT_AS, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectCommand>),
        Map::Update(ID_COPY_ANIMATION_STATE, &ViewCommandState<&CMfcglViewCommands::OnUpdateAnimationState>),
        Map::Update(ID_PASTE_ANIMATION_STATE, &ViewCommandState<&CMfcglViewCommands::OnUpdateAnimationState>),
        Map::Update(ID_TOGGLE_CANVAS_BACKGROUND, &ViewCommandState<&CMfcglViewCommands::OnUpdateDisplayToggle>),
        Map::Update(ID_TOGGLE_WINDOW_FRAMES, &ViewCommandState<&CMfcglViewCommands::OnUpdateDisplayToggle>),
        Map::UpdateRange(ID_POSITION_LOCK, ID_POSITION_LOCK_ALT,
                         &ViewCommandState<&CMfcglViewCommands::OnUpdateDisplayToggle>),
        Map::Update(ID_SHOW_PATH, &ViewCommandState<&CMfcglViewCommands::OnUpdatePathCommand>),
        Map::Update(ID_PATH_CLEAR, &ViewCommandState<&CMfcglViewCommands::OnUpdatePathCommand>),
        Map::Update(ID_PATH_DELETE_POINT, &ViewCommandState<&CMfcglViewCommands::OnUpdatePathCommand>),
        Map::UpdateRange(ID_PATH_PASTE_X, ID_PATH_PASTE_PATH,
                         &ViewCommandState<&CMfcglViewCommands::OnUpdatePathCommand>),
        Map::UpdateRange(ID_MANIPULATOR_ENDS, ID_MANIPULATOR_MULTI_AXIS,
                         &ViewCommandState<&CMfcglViewCommands::OnUpdateManipulatorOption>),
        Map::Update(ID_OBJECTS_VISIBLE, &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectLock>),
        Map::UpdateRange(ID_OBJECTS_RED_LOCK, ID_OBJECTS_UNLOCKED,
                         &ViewCommandState<&CMfcglViewCommands::OnUpdateObjectLock>),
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
