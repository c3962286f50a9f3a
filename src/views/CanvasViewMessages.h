#pragma once

// The arguments of the canvas view's own messages (UWM_VIEW_* in
// platform/messaging/WindowMessages.def), sent to the view's receiver
// (CMfcglView::GetMessageReceiver) by code that must not touch the view
// directly. Each payload is made with MakePayload<T>; a message whose payload
// is missing or of another type changes nothing and answers 0.
//
//   UWM_VIEW_STORE_SELECTION     -                     the document's selected node is kept as the
//                                                      node of later text-undo records; 0
//   UWM_VIEW_GRID_SPACING        GridSpacingRequest    the grid's spacings (-1 for a grid that is off); 1
//   UWM_VIEW_CREATE_PRIMITIVE    wParam kind           kind 1 an image object, 9 a flipbook; the new
//                                                      object (the sender owns it), 0 for other kinds
//   UWM_VIEW_SET_MESSAGE_NUMBER  lParam number         the document's message number; 0
//   UWM_VIEW_LIVE_RENDERING      wParam 1 LiveRenderingQuery: the mode is written;
//                                wParam 2, lParam on   the mode is set without the toggle's side effects; 0
//   UWM_VIEW_BACKGROUND_SIZE     lParam flag           944 (a background record's size) for a flag, else 0
//   UWM_VIEW_SELECT_NODE         NodeRequest           a node of the current scene is selected; 1, else 0
//   UWM_VIEW_RELEASE_CHARACTERS  CCharacterNodeRelease the character nodes a 3D template let go of
//                                                      leave their scene, with the view's context
//                                                      current; how many went
//   UWM_SORT_TEXT_ROWS           TextWindowRequest     the rows of the named window (of the current
//                                or none               scene; else nothing, 0) or, without one, of the
//                                                      edited window sorted again; 1 when sorted
//   UWM_REFRESH_TEXT_EDITING     wParam sync           the template bar reads the edited window's
//                                                      field again; 1 when it shows one
//   UWM_VIEW_CREATE_CARET        wParam size,          a plug-in's caret (CMfcglView::OnCreateCaret);
//                                lParam position       1 when the view made it
//   UWM_VIEW_ADD_IMAGE_FILE      ImageFileRequest,     the folder's file imported as a picture
//                                wParam object         (ImportImage; wParam nonzero) or made the
//                                                      background (wParam 0); 1, 0 without a request
//   UWM_ACTIVATE_TRANSITION      TransitionActivation  the scene's named transition activated
//                                                      (MfcglViewMedia.cpp); 0, -1 when the scene is
//                                                      gone, the name empty or the scene refuses it
//   UWM_DELETE_PRIMITIVE         EmbeddedPrimitive     an embedded primitive its owner let go of,
//                                wParam mode 0         deleted with the view's context current; 1,
//                                                      0 without one
//   UWM_SET_FIELD_TEXT           wParam field number,  the field of that number takes the text; no
//                                QString or none       text: the template bar's edit ended; 0
//   UWM_SET_TEMPLATE_TEXT        TemplateTextRequest   the named node's 3D template takes the text;
//                                                      0, 0x41D4 without the node or template
//   UWM_UPDATE_OBJECT            ObjectUpdateRequest   the object's update; its HRESULT
//   UWM_ASSET_DROPPED            AssetDropRequest      a picture dropped on the canvas (on the target
//                                                      node, or none); 0
//   UWM_SQUEEZE_WORD_LEFT, UWM_SQUEEZE_WORD_RIGHT,     the edited window's words squeezed, its
//   UWM_EXPAND_ROW, UWM_SQUEEZE_ROW                    rows expanded or squeezed; 0
//   UWM_VIEW_EMBEDDED_SIZE       EmbeddedPictures      the bytes the embedded-picture records of the
//                                                      window's pictures (or of the one picture) take;
//                                                      0 without either
//   UWM_VIEW_STREAM_EMBEDDED     EmbeddedPictures      each picture of the window stores itself into
//                                                      the archive or is read from it, as the archive
//                                                      goes, with the view's context current; 1, 0
//                                                      without window or archive or on a bad record
//   UWM_VIEW_SERIALIZE_OBJECT    EmbeddedPictures      the one picture stores its record (a request for
//                                                      one picture always stores: a loading archive
//                                                      is refused); 1, else 0
//   UWM_REMOTE_GOTO_FRAME        wParam kind,          kind 2 (the remote's S): the view goes to
//                                lParam frame code     the frame the scene finds for the code; 0,
//                                                      -1 for other kinds and codes without a frame
//
// The others wait for the subsystems that serve them (custom properties, the
// property manager, the automation layer's text services, the clip device,
// plug-in events): the view logs that they are not built yet and answers 0.

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class C2DObjectPrimitive;
class CArchive;
class CNode;
class CPrimitive;
class CSceneGraph;
class CWindow2D;

namespace orvia {
class LivenessToken;
}

namespace orvia::views {

struct GridSpacingRequest
{
    int32_t* horizontal = nullptr;
    int32_t* vertical = nullptr;
};

struct LiveRenderingQuery
{
    bool* on = nullptr;
};

struct NodeRequest
{
    CNode* node = nullptr;
};

struct ImageFileRequest
{
    QString folder;
    QString file;
};

struct TextWindowRequest
{
    CWindow2D* window = nullptr;
};

// The pictures embedded in a text window's text, or one of them.
struct EmbeddedPictures
{
    CWindow2D* window = nullptr;
    C2DObjectPrimitive* picture = nullptr;
    CArchive* archive = nullptr;
};

// The media updates by name (CMfcglView::OnMediaUpdate, MfcglViewMedia.cpp):
// UWM_UPDATE_MOVIE_BY_NAME and UWM_UPDATE_BITMAP name the object,
// UWM_UPDATE_TEXTURE a texture target ("object:All:surface",
// "object:index:surface" or "object:channel:surface"); the file is looked
// for in "Movies" or "IMAGES". The answer is the update's remote code.
struct MediaUpdateRequest
{
    QString target;
    QString file;
};

// A scene's transition by name. The scene travels as a handle, its pointer
// with its liveness token (CSceneGraph::GetLivenessToken): a scene that is
// gone before the view serves the posted message is never touched. The
// message owns the name.
struct TransitionActivation
{
    CSceneGraph* scene = nullptr;
    std::weak_ptr<LivenessToken> alive;
    QString name;
};

// An embedded primitive its owner erased: the message owns it, so that it
// is freed even when the view is gone before the message is served.
struct EmbeddedPrimitive
{
    std::shared_ptr<CPrimitive> primitive;
};

// A 3D template's text by its node's name (UWM_SET_TEMPLATE_TEXT).
struct TemplateTextRequest
{
    QString node;
    QString text;
};

// An object's update record (UWM_UPDATE_OBJECT): region, source, operation
// and the data the operation reads (text, or a file name, as UTF-8 with a
// closing NUL). The node travels as a handle, its pointer with its liveness
// token (CNode::GetLivenessToken): a node that is gone before the view
// serves the message is never touched.
struct ObjectUpdateRequest
{
    CNode* node = nullptr;
    std::weak_ptr<LivenessToken> alive;
    int32_t region = 0;
    int32_t source = 0;
    int32_t operation = 0;
    std::string data;
};

// A picture an asset window dropped (UWM_ASSET_DROPPED): its name (may be
// empty) and its source, a file path or exactly "Quelta" for a still of
// the clip server (the name then names the still). The node it fell on
// travels as a handle; no node: the empty canvas.
struct AssetDrop
{
    QString name;
    QString source;
};
struct AssetDropRequest
{
    CNode* target = nullptr;
    std::weak_ptr<LivenessToken> alive;
    AssetDrop asset;
};

// Kinds of UWM_VIEW_CREATE_PRIMITIVE.
inline constexpr uintptr_t kCreateImage = 1;
inline constexpr uintptr_t kCreateFlipbook = 9;
inline constexpr uintptr_t kCreateMedia = 10;
// UWM_VIEW_LIVE_RENDERING's two forms.
inline constexpr uintptr_t kLiveRead = 1;
inline constexpr uintptr_t kLiveSet = 2;
// The size UWM_VIEW_BACKGROUND_SIZE answers.
inline constexpr intptr_t kBackgroundRecordSize = 944;

} // namespace orvia::views
