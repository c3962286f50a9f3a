#pragma once

// ICanvasView: the active canvas view as the main frame's reads, transfers
// and plays use it: its LIVE mode, drawing at once, its pending text, the
// play of the canvas, the "Transfer scene to output" command (ID_TRANSFER_SCENE_TO_OUTPUT), its
// current frame, the keyboard focus and the activation of its frame window. The canvas view implements it and
// installs it as a service while it is the active view.
//
// Without the service the main frame uses its headless view
// (CHeadlessCanvasView): the canvas of the document's current frame buffer,
// whose play and transfer take the canvas message to that frame buffer's
// output.

#include "platform/messaging/MessagePayload.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class CNode;
class CPrimitive;

namespace orvia {

class ICanvasView
{
public:
    virtual ~ICanvasView() = default;

    virtual bool IsLive() const = 0;
    virtual void SetLive(bool on) = 0;
    virtual void DrawNow() = 0;
    virtual void ClearPendingText() = 0;
    // Plays the canvas from its start with no end frame; true when a play started.
    virtual bool StartPlay() = 0;
    // The command "Transfer scene to output": the canvas message goes to air
    // on the view's current frame buffer (unlike
    // CFrameBuffer::TransferSceneToOutput, which copies it to the paired
    // output).
    virtual void TransferSceneToOutput() = 0;
    virtual void SetCurrentFrame(int32_t frame) = 0;
    virtual bool HasFocus() const = 0;
    virtual void TakeFocus() = 0;
    // Makes the view's frame window the active child window (the main frame
    // does so before it hands the view a command or a go-to-frame).
    virtual void ActivateFrame() = 0;
    // Whether the view's frame buffer plays; the stop command (ID_STOP_ANIMATION) and an
    // Escape key press that stop it.
    virtual bool IsFrameBufferPlaying() const = 0;
    virtual void PostStopCommand() = 0;
    virtual void SendEscape() = 0;
    // The largest viewport of the view's render context; false without a context.
    virtual bool GetMaximumViewport(int32_t* width, int32_t* height) const = 0;
    // Enables the current message's templates again after a remote update
    // filled their fields (the field count, the text windows' template
    // elements, the scene on its output, scene event 12). The view's
    // template handling does it; a view without templates has none to enable.
    virtual void EnableCurrentTemplate() {}
    // The same as a refresh asked by automation (ActiveCanvas.Update): an
    // entry whose templates were enabled already hears no second scene
    // event 12.
    virtual void RefreshCurrentTemplate() { EnableCurrentTemplate(); }
    // Refreshes the editing state of the selected text window (its font
    // after a read brought a bitmap font back; UWM_REFRESH_TEXT_EDITING). A view that
    // edits no text has nothing to refresh.
    virtual void RefreshTextEditing() {}
    // Offers a command to the plug-ins under its name; true when one took
    // it. A view without plug-ins has none to offer it to.
    virtual bool RouteCommandToPlugins(uint32_t command)
    {
        (void)command;
        return false;
    }
    // The view's update handler of a command: whether it is enabled; none
    // when the view has no handler for it.
    virtual std::optional<bool> UpdateCommand(uint32_t command) const
    {
        (void)command;
        return std::nullopt;
    }
    // A movie object's new file, as field strings and the U command give it
    // (the view's movie update: brackets stripped, "-" hides it, the file
    // looked for in "Movies"): 0 or the remote error code; 105 without a
    // view that takes it.
    virtual int32_t UpdateMovie(CPrimitive& movie, const QString& file)
    {
        (void)movie;
        (void)file;
        return kNoCanvasView;
    }
    // An update of an object of the canvas by its name: UWM_UPDATE_BITMAP (a
    // 2D image's bitmap), UWM_UPDATE_TEXTURE (texture images by a target
    // "object:All:surface", "object:index:surface" or
    // "object:channel:surface") or UWM_UPDATE_MOVIE_BY_NAME: the remote
    // error code; 105 without a view that takes it.
    virtual int32_t OnObjectUpdate(uint32_t message, const QString& target, const QString& file)
    {
        (void)message;
        (void)target;
        (void)file;
        return kNoCanvasView;
    }
    // An object's update record (UWM_UPDATE_OBJECT: region, source,
    // operation, the data as UTF-8) applied by the canvas view: on the
    // canvas's current scene its templates are enabled again, any other
    // scene is sent scene event 12. The update's HRESULT; none without a
    // view (the caller updates the object itself).
    virtual std::optional<int32_t> UpdateObject(CNode& node, int32_t region, int32_t source, int32_t operation,
                                                const std::string& data)
    {
        (void)node;
        (void)region;
        (void)source;
        (void)operation;
        (void)data;
        return std::nullopt;
    }
    static constexpr int32_t kNoCanvasView = 105;
    // The remote's go-to-frame (UWM_REMOTE_GOTO_FRAME: the kind of its F, K,
    // S or T request and the frame code), as the view answers it: 0, or -1
    // for a kind or code it has no frame for; none when the view does not
    // serve it (the main frame then moves the current frame buffer itself).
    virtual std::optional<int32_t> GoToRemoteFrame(int32_t kind, int32_t code)
    {
        (void)kind;
        (void)code;
        return std::nullopt;
    }
    // Whether the OpenGL driver of the view's rendering context reports the
    // extension; none when the view has no rendering context.
    virtual std::optional<bool> HasGLExtension(const char* name)
    {
        (void)name;
        return std::nullopt;
    }
    // The canvas drawn at `width` x `height` and read back as R, G, B, A
    // pixels, the bottom row first (the RGB still of the legacy export);
    // false when the view cannot draw it (the headless view has no picture).
    virtual bool CaptureCanvas(int32_t width, int32_t height, std::vector<uint8_t>* pixels)
    {
        (void)width;
        (void)height;
        (void)pixels;
        return false;
    }
    // A message the main frame passes on to the view unchanged (the text
    // windows' squeeze steps, template and media updates): the view's
    // handler's result. A view without a window (the headless one) serves
    // none and answers 0.
    virtual intptr_t SendViewMessage(uint32_t /*message*/, uintptr_t /*wParam*/, intptr_t /*lParam*/,
                                     std::unique_ptr<MessagePayload> /*payload*/)
    {
        return 0;
    }
};

} // namespace orvia
