#pragma once

// IPlaybackEventHost: what the kinds of playback event ask of the parts
// above them when they fire: the main frame (macros, database-link
// refreshes), the output scene managers (external activations), the
// network transitions, the remote-control port and the
// clocks and timers, and the data-driven objects. The application installs an adapter; without one
// (tools, tests that do not fake it) these events end quietly, as they do
// when the Parts they reach are absent.
//
// Implemented by: the application's adapter (src/app/), over the parts
// that are built; macros and the remote port's frame report are reached
// through their own services there.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

class CNode;
class CSceneGraph;

namespace orvia {

class ISceneOutput;

class IPlaybackEventHost
{
public:
    virtual ~IPlaybackEventHost() = default;
    // Hands the macro text to the main frame: posted, or with `wait` sent
    // and waited for (an export), with the message layer's time-out; false
    // when there is no main frame or the wait ran out.
    virtual bool RunMacro(const QString& text, bool wait) = 0;
    // The main frame refreshes the scene's database-linked elements.
    virtual void RefreshDatabaseLinks(CSceneGraph& scene) = 0;
    // The scene manager of `output` (or of every running output when
    // `allOutputs`) activates the matching transitions of its messages.
    virtual bool ActivateGlobalTransition(ISceneOutput& output, bool allOutputs, const QString& description,
                                          const QString& transition, int32_t descriptionMatch,
                                          int32_t transitionMatch) = 0;
    // Parses the network address and queues the transition query to the
    // peer; false when it does not parse or there is no network service.
    virtual bool QueueNetworkTransition(const QString& address) = 0;
    // Reports a frame notification on the remote-control port.
    virtual void ReportFrameNotify(const QString& sceneFile, const QString& nodeName, uint16_t id) = 0;
    // Every clock/timer of the scene's active transform runs the action.
    virtual void RunClockTimerActions(CSceneGraph& scene, int32_t action) = 0;
    // Hands a data-command event's packed commands and repeat interval to
    // the node's data-driven object (events::IDataCommandTarget); its
    // answer, negative when the node's primitive takes no data commands.
    virtual int32_t ExecuteDataCommand(CNode& node, uint32_t commands, int32_t repeatFrames) = 0;
};

} // namespace orvia
