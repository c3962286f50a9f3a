// The canvas view's own messages: services that object libraries, output
// back-ends and the automation layer have run on the user-interface thread
// by sending the view a message (views/CanvasViewMessages.h).

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/log/PendingSubsystem.h"
#include "media/movie/MoviePrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/CanvasViewMessages.h"
#include "views/CharacterNodeRelease.h"
#include "views/EmbeddedPictureMessages.h"

namespace {

// The subsystem each waiting message belongs to.
struct WaitingMessage
{
    uint32_t message;
    const char* subsystem;
    const char* operation;
};

constexpr WaitingMessage kWaiting[] = {
    {orvia::msg::UWM_VIEW_GRID_PHASE, "Canvas grid", "the grid phase"},
    {orvia::msg::UWM_VIEW_COMPARE_OBJECTS, "2D objects", "comparing 2D objects"},
    {orvia::msg::UWM_VIEW_COPY_BACKGROUND, "Backgrounds", "copying a background record"},
    {orvia::msg::UWM_VIEW_COMPARE_BACKGROUNDS, "Backgrounds", "comparing background records"},
    {orvia::msg::UWM_VIEW_SERIALIZE_BACKGROUND, "Backgrounds", "serialising a background record"},
    {orvia::msg::UWM_VIEW_REGISTER_CUSTOM_OBJECT, "Custom properties", "registering an object"},
    {orvia::msg::UWM_VIEW_ADD_CUSTOM_PROPERTY, "Custom properties", "adding a property"},
    {orvia::msg::UWM_VIEW_GET_CUSTOM_PROPERTY, "Custom properties", "reading a property"},
    {orvia::msg::UWM_VIEW_SET_CUSTOM_PROPERTY, "Custom properties", "writing a property"},
    {orvia::msg::UWM_VIEW_PROPERTY_TEXT, "Property manager", "fetching a property text"},
    {orvia::msg::UWM_VIEW_PROPERTY_CONTAINER, "Property manager", "finding a property container"},
    {orvia::msg::UWM_VIEW_REMOVE_PROPERTY_CONTAINER, "Property manager", "removing a property container"},
    {orvia::msg::UWM_VIEW_SERIALIZE_NAMESPACES, "Property manager", "serialising namespaces"},
    {orvia::msg::UWM_VIEW_LOAD_PROPERTY_CONTAINER, "Property manager", "loading a property container"},
    {orvia::msg::UWM_VIEW_READ_PROPERTY_CONTAINER, "Property manager", "reading a property container"},
    {orvia::msg::UWM_VIEW_STORE_PROPERTY_CONTAINER, "Property manager", "storing a property container"},
    {orvia::msg::UWM_VIEW_TEXT_WINDOW_STATE, "Virtual output", "a text window's state query"},
    {orvia::msg::UWM_VIEW_CLIP_DEVICE_STEP, "Clip devices", "the clip device's pending work"},
    {orvia::msg::UWM_VIEW_FIRE_EVENT, "Plug-in host", "firing a plug-in event"},
};

} // namespace

intptr_t CMfcglView::Data::OnPrivateMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                      orvia::MessagePayload* payload)
{
    using namespace orvia::views;
    switch (message) {
    case orvia::msg::UWM_SET_CURRENT_FRAME:
        return OnSetFrame(static_cast<int32_t>(lParam));
    case orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE:
        return OnPlayDone();
    case orvia::msg::UWM_CANVAS_PLAY:
        return OnCanvasPlay(static_cast<int32_t>(wParam), lParam != 0);
    case orvia::msg::UWM_VIEW_CREATE_CARET:
        return OnCreateCaret(wParam, lParam);
    case orvia::msg::UWM_REMOTE_GOTO_FRAME:
        return CMfcglViewCommands::OnRemoteGotoFrame(owner, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
    case orvia::msg::UWM_LAYOUT_RESTORED:
        // The layout came back (a profile was loaded): with either word
        // set the boards' video formats and the frame's bars come back with
        // it; the background settings may have changed too.
        if (wParam != 0 || lParam != 0)
            CMfcglViewCommands::ReloadProfileSettings(owner);
        return owner.ApplyBackgroundSettings();
    case orvia::msg::UWM_VIEW_STORE_SELECTION:
        mouse.storedSelection = document ? document->GetSelectedNode() : nullptr;
        return 0;
    case orvia::msg::UWM_VIEW_GRID_SPACING: {
        const GridSpacingRequest* request = orvia::PayloadValue<GridSpacingRequest>(payload);
        if (!request)
            return 0;
        if (request->horizontal)
            *request->horizontal = gridHorizontal > 0 ? gridHorizontal : -1;
        if (request->vertical)
            *request->vertical = gridVertical > 0 ? gridVertical : -1;
        return 1;
    }
    case orvia::msg::UWM_VIEW_CREATE_PRIMITIVE:
        (void)lParam;
        if (wParam == kCreateImage)
            return reinterpret_cast<intptr_t>(new C2DObjectPrimitive);
        if (wParam == kCreateFlipbook)
            return reinterpret_cast<intptr_t>(new CFlipbookPrimitive);
        if (wParam == kCreateMedia)
            return reinterpret_cast<intptr_t>(new orvia::CMoviePrimitive);
        return 0;
    case orvia::msg::UWM_VIEW_SET_MESSAGE_NUMBER:
        if (document)
            document->SetMessageNumber(static_cast<int32_t>(lParam));
        return 0;
    case orvia::msg::UWM_VIEW_LIVE_RENDERING:
        if (wParam == kLiveRead) {
            if (const LiveRenderingQuery* query = orvia::PayloadValue<LiveRenderingQuery>(payload); query && query->on)
                *query->on = liveRendering;
        } else if (wParam == kLiveSet) {
            owner.SetLiveRendering(lParam != 0);
        }
        return 0;
    case orvia::msg::UWM_VIEW_BACKGROUND_SIZE:
        return lParam != 0 ? kBackgroundRecordSize : 0;
    case orvia::msg::UWM_VIEW_SELECT_NODE: {
        const NodeRequest* request = orvia::PayloadValue<NodeRequest>(payload);
        CSceneGraph* scene = owner.GetCurrentScene();
        if (!request || !request->node || !scene || !document || !scene->ContainsNode(request->node))
            return 0;
        document->SetSelectedNode(request->node, scene);
        document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kSelectNode, 1), request->node);
        return 1;
    }
    case orvia::msg::UWM_SORT_TEXT_ROWS: {
        // A named window must be one of the current scene's.
        const TextWindowRequest* request = orvia::PayloadValue<TextWindowRequest>(payload);
        CWindow2D* window = request ? request->window : nullptr;
        if (window && !TextWindowNode(*window))
            return 0;
        return OnSortTextRows(window) ? 1 : 0;
    }
    case orvia::msg::UWM_VIEW_ADD_IMAGE_FILE:
        return CMfcglViewCommands::OnAddImageFile(owner, wParam, orvia::PayloadValue<ImageFileRequest>(payload));
    case orvia::msg::UWM_REFRESH_TEXT_EDITING:
        return owner.OnRefreshTemplateBar(wParam != 0);
    case orvia::msg::UWM_ACTIVATE_TRANSITION:
        return CMfcglViewCommands::OnActivateTransition(owner, orvia::PayloadValue<TransitionActivation>(payload));
    case orvia::msg::UWM_DELETE_PRIMITIVE:
        return CMfcglViewCommands::OnDeleteEmbeddedPrimitive(owner, wParam,
                                                             orvia::PayloadValue<EmbeddedPrimitive>(payload));
    case orvia::msg::UWM_VIEW_RELEASE_CHARACTERS: {
        CCharacterNodeRelease* release = orvia::PayloadValue<CCharacterNodeRelease>(payload);
        if (!release)
            return 0;
        // A character under edit is no longer edited.
        for (CNode* node : release->GetNodes()) {
            if (document && document->GetSelectedNode() == node)
                document->SetCurrentNode(nullptr);
            if (mouse.newNode == node)
                mouse.newNode = nullptr;
        }
        // The nodes' GL objects go with them: a context must be current.
        owner.MakeCurrent();
        release->Carry();
        return 0;
    }
    default:
        break;
    }
    if (const std::optional<intptr_t> served = CMfcglViewCommands::ServeFieldMessage(owner, message, wParam, payload))
        return *served;
    if (const std::optional<intptr_t> served = CMfcglViewCommands::ServeLegacyMessage(owner, message, wParam, payload))
        return *served;
    if (const std::optional<intptr_t> served = ServeEmbeddedPictureMessage(owner, message, payload))
        return *served;
    if (message == orvia::msg::UWM_ASSET_DROPPED)
        return owner.OnAssetDropMessage(orvia::PayloadValue<orvia::views::AssetDropRequest>(payload));
    for (const WaitingMessage& waiting : kWaiting) {
        if (waiting.message == message) {
            orvia::PendingSubsystem(waiting.subsystem, waiting.operation);
            return 0;
        }
    }
    return 0;
}
