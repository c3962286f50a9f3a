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
// The message numbers in the comments are the main frame's private messages
// (WM_USER + n) and commands that logs and scripts quote.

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

    // WM_USER+161: reads the message into the request's frame buffer. `post`
    // queues it without waiting. False when the main frame refused it.
    virtual bool ReadMessage(const RemoteReadRequest& request, bool post) = 0;
    // WM_USER+162: queues a read request record.
    virtual void PostReadRequest(const RemoteReadRequest& request) = 0;
    // WM_USER+117: takes the request's frame buffer to air; false on failure.
    virtual bool PlayFrameBuffer(const RemoteReadRequest& request) = 0;
    // WM_USER+125: reads and plays a message; the main frame's answer
    // (0 refused). `post` queues it.
    virtual intptr_t ReadAndPlay(const RemotePlayRecord& record, bool post) = 0;
    // WM_USER+160: an effect for a frame buffer; 0 or the protocol's error.
    virtual int32_t SendEffect(const RemoteEffectRecord& record) = 0;
    // WM_USER+622: device values the frame buffer's device accepted (or an
    // empty record); false when the main frame did not take them.
    virtual bool SendDeviceValues(const RemoteDeviceValues& values) = 0;
    // A private message WM_USER + `message` with two numbers; the answer.
    virtual intptr_t Send(uint32_t message, intptr_t wParam, intptr_t lParam) = 0;
    // A menu command (WM_COMMAND): 0 when carried out, else the protocol's
    // error code.
    virtual int32_t RunCommand(uint32_t command) = 0;
    // U on air: the main frame's answer is the command's result.
    virtual int32_t UpdateObjectText(const RemoteTextUpdate& update) = 0;
    // WM_USER+122: an external update (R) with the pending X command's field
    // numbers; false when it did not answer within `timeoutMs`.
    virtual bool ExternalUpdate(const std::u16string& text, const std::vector<int32_t>& fields, uint32_t timeoutMs,
                                intptr_t* result) = 0;
    // WM_USER+181: runs macro code; the engine's result (0 success).
    virtual uint32_t RunMacro(const std::string& code) = 0;
    // Whether the macro engine exists and already has a procedure `name`.
    virtual bool HasMacro(const std::string& name) = 0;

    // The application's keys-from-remote flag (raised while remote keys run).
    virtual void SetKeysFromRemote(bool on) = 0;
    // Whether a modal prompt is open.
    virtual bool ModalPromptOpen() = 0;
    // The status-bar text.
    virtual void ShowStatus(const std::string& text) = 0;
    // A status line for plug-ins and automation clients.
    virtual void FireStatus(const std::string& text, int32_t level) = 0;
};

} // namespace orvia
