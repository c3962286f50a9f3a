#pragma once

// IActiveCanvasView: the canvas view as the active canvas proxy drives it:
// its client size, window messages of the mouse and the keyboard as a
// remote operator sends them, undo and redo, its current frame and frame
// rate, its picture, and the canvas format. The application hands the
// proxies the view it has (CActiveCanvasProxyList::PointAt) when a canvas
// view is made or goes; each call comes on the user-interface thread.

#include <QByteArray>
#include <QString>

#include <cstdint>

class CNode;
class CSceneGraph;
class EFFPAR;

namespace orvia {
struct LogFontA;
class CDispatchObject;
}

namespace orvia::automation {

// The canvas format SetFormat stores.
struct CanvasFormat
{
    int32_t width = 0;
    int32_t height = 0;
    double framesPerSecond = 0.0;
    double pixelAspect = 0.0;
};

// One export of the canvas's animation to a movie or to still images, as the
// file-save object starts it and the view remembers its last one.
struct AnimationSave
{
    // The path and name without the extension, and the format's name, which
    // is the extension ("mov").
    QString fileName;
    QString formatName;
    // The frames, inclusive.
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The file-save object's two option words (its Matte, alpha and field
    // switches; its FBO and activation-event switches), codec index,
    // quality and compression.
    uint32_t options = 0;
    uint32_t moreOptions = 0;
    int32_t codec = -1;
    int32_t quality = -1;
    int32_t compression = 0;
};

class IActiveCanvasView
{
public:
    virtual ~IActiveCanvasView() = default;

    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    // A point of the client area in screen coordinates.
    virtual void ClientToScreen(int32_t* x, int32_t* y) const = 0;
    // The window message `command` (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...) at the
    // client point, with the button and key flags, sent at once.
    virtual void SendMouse(int32_t command, uint32_t flags, int32_t x, int32_t y) = 0;
    // The key message `command` (WM_KEYDOWN, WM_KEYUP, WM_CHAR) with its
    // character or virtual key, repeat count and key flags, sent at once.
    virtual void SendKey(int32_t command, int32_t key, int32_t repeat, int32_t flags) = 0;
    // The document's Undo (or Redo) command, as the view's menu gives it.
    virtual void Undo(bool redo) = 0;

    // Whether the document's current frame buffer plays, and whether the
    // view's live rendering mode is on.
    virtual bool IsPlaying() const = 0;
    virtual bool IsLiveRendering() const = 0;
    virtual int32_t CurrentFrame() const = 0;
    virtual double FrameRate() const = 0;
    // Moves the view to `frame`, repaints it at once and makes it the
    // application's current time.
    virtual void MoveToFrame(int32_t frame) = 0;
    // The canvas at `width` x `height`, 4 bytes a pixel in B, G, R, A order
    // when `bgra`, else R, G, B, A; false when the view cannot draw it.
    virtual bool Capture(int32_t width, int32_t height, bool bgra, QByteArray* pixels) = 0;

    // Whether the view's document has a current frame buffer (whose user
    // resolution "Plugin" then holds the format).
    virtual bool HasCurrentFrameBuffer() const = 0;
    // The format applied to the frame buffer and the main frame (the
    // canvas size, frame rate and pixel aspect).
    virtual void ApplyFormat(const CanvasFormat& format) = 0;
    // The canvas's format now: its size and the pixel aspect of its video
    // standard; zeros when the view has no main frame.
    virtual CanvasFormat Format() const { return {}; }

    // The view's document: its current scene (null without one), that
    // scene's animation length (0 without one), its display name or, once
    // a save or load has run, the file it wrote or read last, and the file
    // it is saving to.
    virtual CSceneGraph* CurrentScene() const = 0;
    virtual int32_t AnimationLength() const = 0;
    virtual QString CurrentMessage() const = 0;
    virtual QString DocumentBeingSaved() const = 0;
    // The field word of the document's current frame buffer; false without one.
    virtual bool CurrentField(int32_t* field) const = 0;
    virtual void SetCurrentField(int32_t field) = 0;
    // The current scene enabled again on its frame buffer, then the whole
    // view redrawn at once.
    virtual void Update() = 0;
    // The view redrawn when it next paints, its background kept.
    virtual void Invalidate() = 0;

    // The view's translation mode on or off (typed keys map to the legacy
    // character set); setting it lights or greys the main window's "TRNS"
    // pane.
    virtual bool IsTranslating() const = 0;
    virtual void SetTranslating(bool on) = 0;
    // The view's own background under the message: shown or not, its
    // colour (COLORREF, red in the low byte) and checkerboard flag.
    virtual bool IsBackgroundShown() const = 0;
    virtual void ShowBackground(bool on) = 0;
    virtual void SetBackgroundColour(uint32_t colour) = 0;
    virtual void SetCheckerboard(bool on) = 0;
    // The canvas drawn at `width` x `height`, then the whole of one colour
    // attachment (0: mask layers 1 to 4, 1: layers 5 to 8) of the mask
    // target it was drawn with, as R, G, B, A bytes of its own size
    // (`*maskWidth` x `*maskHeight`). False when the drawing used no mask
    // target or it cannot be read.
    virtual bool ReadMaskLayers(int32_t width, int32_t height, int32_t attachment, QByteArray* rgba,
                                int32_t* maskWidth, int32_t* maskHeight) = 0;
    // The canvas document's current text style (the font and effect
    // record new text gets) copied out; false without a document.
    virtual bool CurrentTextStyle(LogFontA* font, EFFPAR* effects) const = 0;
    // The view's selection object (the script's "ActiveCanvas.Selection":
    // the recorder of its commands and keys), not counted; null while the
    // view has none. A view makes one only where the script host runs, so
    // a view without it keeps this answer.
    virtual CDispatchObject* SelectionObject() const { return nullptr; }

    // The picture size of the document's current frame buffer; false
    // without one.
    virtual bool CurrentPictureSize(int32_t* /*width*/, int32_t* /*height*/) const { return false; }
    // Exports the frames of the current scene to the save's file name with
    // its format's extension, drawn as the current frame buffer draws them;
    // false when it is refused or fails. A save that succeeded becomes the
    // view's last export.
    virtual bool SaveAnimation(const AnimationSave& /*save*/) { return false; }
    // The view's last export; false before the first.
    virtual bool LastAnimationSave(AnimationSave* /*save*/) const { return false; }
    // The view redrawn at once.
    virtual void DrawNow() {}
    // Makes `node` the one selected node of the view's document (nothing
    // without a document or for a node of another scene).
    virtual void SelectNode(CNode* /*node*/) {}
    // The view's command of that id through its command table, as its menu
    // or the main window sends it.
    virtual void SendCommand(uint32_t /*command*/) {}
};

} // namespace orvia::automation
