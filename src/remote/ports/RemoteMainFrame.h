#pragma once

// IRemoteMainFrame: the main frame as the remote-control commands see it.
// Every command that changes documents or what is on air goes through here;
// the application implements it (a service). Without one the commands answer
// as the protocol does for a missing main window.
//
// Calls are synchronous and come from a connection's thread while the
// command processor holds its lock; an implementation must answer within a
// bounded time (it hands the work to the user-interface thread with a
// time-out) and never waits for the command processor.
//
// Each member is one operation of the main frame; the main frame carries it
// out on its user-interface thread (one queued call of the handler that
// does it).

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

// A request to read or take a message (the main frame's read request
// record): the message number text (empty for none), the frame buffer and
// four further values with the closing flag byte.
struct RemoteReadRequest
{
    std::string numberText;
    int32_t frameBuffer = 0;
    int32_t value1 = -1;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
    bool flag = true;
};

// A read-and-play record of the V 5 commands and the recall keypad.
struct RemotePlayRecord
{
    std::string path;
    std::string data;
    bool waitExternal = false;   // sub-command 14
    bool display = false;
    int32_t frameBuffer = 0;
    int32_t subCommand = 0;
    // The connection the command came on, for a reply sent later: 0 the
    // telnet session, n serial port n.
    int32_t port = 0;
};

// An on-air text update of the U command: the target ("@name", "@", "*" or
// empty), the field number, the mode letter (0 for none) and the new text.
struct RemoteTextUpdate
{
    std::string target;
    int32_t field = 0;
    char mode = 0;
    std::u16string text;
    int32_t number = 0;        // "N" mode only
    int32_t anchor = 0;        // "N" mode only: A 2, R 1
    int32_t direction = 0;     // "N" mode only: D 1, F 2
};

// The effect record of the V 1, V 2 and V 7 E commands.
struct RemoteEffectRecord
{
    int32_t frameBuffer = 1;
    int32_t firstValue = 0;
    int32_t kind = 0;
    bool flag = false;
    int32_t mode = 0;
    int32_t values[3] = {};
    int32_t furtherCount = 0;
    int32_t further[2] = {};
};

// The device values of the V 8 command: the frame buffer (1 or 2), the
// count, and when the count is not 0 four numbers and up to 255 values for
// the frame buffer's device.
struct RemoteDeviceValues
{
    static constexpr size_t kMostValues = 255;
    int32_t frameBuffer = 1;
    int32_t count = 0;
    int32_t numbers[4] = {};
    std::vector<int32_t> values;
};

class IRemoteMainFrame
{
public:
    virtual ~IRemoteMainFrame() = default;

    // ---- reads and plays ----
    // Reads the message into the request's frame buffer. `post` queues it
    // without waiting. False when the main frame refused it.
    virtual bool ReadMessage(const RemoteReadRequest& request, bool post) = 0;
    // Queues a read request record.
    virtual void PostReadRequest(const RemoteReadRequest& request) = 0;
    // Takes the request's frame buffer to air; false on failure.
    virtual bool PlayFrameBuffer(const RemoteReadRequest& request) = 0;
    // Reads and plays a message; the main frame's answer (0 refused). `post`
    // queues it.
    virtual intptr_t ReadAndPlay(const RemotePlayRecord& record, bool post) = 0;
    // Reads the next (previous) message from the number `start` on; false
    // when none was read.
    virtual bool RemoteReadNext(int32_t start) = 0;
    virtual bool RemoteReadPrevious(int32_t start) = 0;

    // ---- the outputs ----
    // "Transfer scene to output": the canvas message of the current frame
    // buffer goes to air. 0, or the protocol's error code.
    virtual int32_t TransferSceneToOutput() = 0;
    // "Swap output": the current output's message with the one of its
    // output group (the protocol's take key runs this). 0 or the error.
    virtual int32_t SwapOutput() = 0;
    // Shows the current frame buffer's message as a still on its paired
    // preview output (the alternate take). 0 or the error.
    virtual int32_t PreviewOnPairedOutput() = 0;
    // Erases every output, resp. the active one. 0 or the error.
    virtual int32_t EraseAllOutputs() = 0;
    virtual int32_t EraseActiveOutput() = 0;
    // "Edit scene on output": the canvas view's LIVE mode switches. 0 or
    // the error.
    virtual int32_t EditSceneOnOutput() = 0;
    // The canvas view's LIVE mode switches; the mode from before, 0
    // without a canvas.
    virtual intptr_t ToggleLiveRendering() = 0;
    // Whether a message is on air.
    virtual bool IsOnAir() = 0;
    // Frame buffer `number` becomes the current one.
    virtual void SelectFrameBuffer(int32_t number) = 0;
    // The escape key: stops the frame buffer `number` (the current one when
    // it is missing). The main frame's answer.
    virtual intptr_t StopByEscape(int32_t number) = 0;
    // The frame key: with mode 1 or 2 the frame buffer `number` (else the
    // current one) stops; mode 0 only asks whether it exists. Its answer.
    virtual intptr_t StopFrameBuffer(int32_t number, int32_t mode) = 0;
    // The contents of two preview frame buffers are swapped.
    virtual void SwapFrameBuffers(int32_t first, int32_t second) = 0;
    // Raised for the length of a remote take.
    virtual void SetRemoteBusy(bool busy) = 0;
    // The canvas view goes to the frame a code names (kind 2 a frame code);
    // 0, or the main frame's refusal.
    virtual intptr_t GoToFrame(int32_t kind, int32_t code) = 0;
    // The warning code of V 5 16 and V 7 B / M for the two numbers: 0, or
    // the protocol's error code.
    virtual intptr_t CheckWarningNumbers(int32_t kind, int32_t number) = 0;
    // The save or load letter ('S' or 'L') of V 5 17.
    virtual void SetSaveLoadLetter(char letter) = 0;

    // ---- the recall keypad's load of a message beside the canvas ----
    virtual bool IsKeypadMessageLoaded() = 0;
    virtual bool KeypadLoadSucceeded() = 0;
    virtual bool IsKeypadLoadReady() = 0;
    virtual void UnloadKeypadMessage() = 0;
    virtual void ClearKeypadMessage() = 0;

    // ---- updates, effects and macros ----
    // An effect for a frame buffer; 0 or the protocol's error.
    virtual int32_t SendEffect(const RemoteEffectRecord& record) = 0;
    // Device values the frame buffer's device accepted (or an empty
    // record); false when the main frame did not take them.
    virtual bool SendDeviceValues(const RemoteDeviceValues& values) = 0;
    // U on air: the main frame's answer is the command's result.
    virtual int32_t UpdateObjectText(const RemoteTextUpdate& update) = 0;
    // An external update (R) with the pending X command's field numbers;
    // false when it did not answer within `timeoutMs`.
    virtual bool ExternalUpdate(const std::u16string& text, const std::vector<int32_t>& fields, uint32_t timeoutMs,
                                intptr_t* result) = 0;
    // Runs macro code; the engine's result (0 success).
    virtual uint32_t RunMacro(const std::string& code) = 0;
    // Whether the macro engine exists and already has a procedure `name`.
    virtual bool HasMacro(const std::string& name) = 0;

    // The application's keys-from-remote flag (raised while remote keys run).
    virtual void SetKeysFromRemote(bool on) = 0;
    // Whether a modal prompt is open.
    virtual bool ModalPromptOpen() = 0;
    // Whether a message load runs on the main frame's thread. Its loop turns
    // during the load, so commands of a connection served there run in the
    // middle of it: the main frame refuses reads, takes, erases and updates
    // then, and the protocol answers them busy (0x41CD), as with a prompt.
    virtual bool IsLoadingMessage() = 0;
    // The status-bar text.
    virtual void ShowStatus(const std::string& text) = 0;
    // A status line for plug-ins and automation clients.
    virtual void FireStatus(const std::string& text, int32_t level) = 0;
    // The remote interface's telnet socket closed (and is not opened again):
    // the main frame posts itself the socket-closed message, which ends an
    // automation wait on its thread.
    virtual void AnnounceSocketClosed() {}
};

} // namespace orvia
