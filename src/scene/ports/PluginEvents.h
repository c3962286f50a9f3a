#pragma once

// IPluginEvents: the broadcast of program events to the timeline, every
// loaded plug-in and every automation client (FireEventEx). The plug-in host
// implements it and installs it as a service (Service<IPluginEvents>());
// without one (tests, tools before the host starts) events go nowhere.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include "platform/services/ServiceSlot.h"

#include <cstdint>

class QString;

namespace orvia {

class Variant;

class IPluginEvents
{
public:
    // Event numbers the scene broadcasts around node imports.
    static constexpr int32_t kNodesStored = 2;
    static constexpr int32_t kNodeFileLoading = 3;
    static constexpr int32_t kNodeFileClosed = 4;
    static constexpr int32_t kNodeFileLoaded = 11;
    static constexpr int32_t kClipboardLoaded = 20;
    static constexpr int32_t kClipboardLoading = 38;
    // An output's play reached its start gate (the value: the output's number).
    static constexpr int32_t kPlayStartGate = 7;

    // The events of an export handed to a plug-in: the start and the end of
    // a pass, each with the shared frames' identifier.
    static constexpr int32_t kExportPassStarted = 36;
    static constexpr int32_t kExportPassEnded = 37;

    virtual ~IPluginEvents() = default;
    virtual void FireEventEx(int32_t event, const Variant& value) = 0;
    // The one-plug-in form: the event goes only to `plugin` (the owner an
    // export file type holds, as the plug-in registered it), not to the
    // automation clients. False when no loaded plug-in is `plugin` (it was
    // unloaded) or it did not take the event.
    virtual bool FireEventExToPlugin(const void* plugin, int32_t event, const Variant& value)
    {
        (void)plugin;
        (void)event;
        (void)value;
        return false;
    }
    // A frame event to `plugin` alone (the frame buffer, the frame, the
    // code: 5 written, 100 in the shared frames). False when no loaded
    // plug-in is `plugin`; a failure of its frame handler is its own (logged).
    virtual bool FireFrameEventToPlugin(const void* plugin, int32_t frameBuffer, int32_t frame, int32_t code)
    {
        (void)plugin;
        (void)frameBuffer;
        (void)frame;
        (void)code;
        return false;
    }
    // The plain event `id` (no value): the plug-ins' OrviaEvent and the
    // clients' "Event" (a text window's frame events).
    virtual void FireEvent(int32_t id) { (void)id; }
    // Empties the host's process-wide map of plug-in objects (a message was
    // read: the objects it names are made anew).
    virtual void ClearObjectMap() {}
    // Event kinds of FireTransitionEvent.
    static constexpr int32_t kTransitionEnded = 2;
    // A scene's transition `name` changed state on frame buffer
    // `frameBuffer`; `sceneId` is the play item's id (-1 without one).
    virtual void FireTransitionEvent(int32_t frameBuffer, int32_t sceneId, const QString& name, int32_t kind)
    {
        (void)frameBuffer;
        (void)sceneId;
        (void)name;
        (void)kind;
    }
};

} // namespace orvia
