#pragma once

// IScenePlayEntry: the play item that holds a scene (its entry in a scene
// manager's play map), as the scene's transitions reach it. Both kinds of
// play item implement it: the scene's own CSceneElements and the output's
// CPlayItem; each names itself to its scene (CSceneGraph::SetPlayEntry)
// for as long as it holds the scene.
//
// An "Effect Out" transition activated while the scene is on output does
// not switch the nodes itself: it clears the entry's play state, which
// sends the scene out, and the going out starts the "Effect Out" transform
// (CSceneElements::ApplyPendingState). That second activation finds the
// entry effect-idle and switches the nodes. The scene's objects send their
// own scene events through it (a data object's "On Display").

#include <QString>

#include <cstdint>

namespace orvia {

class IScenePlayEntry
{
public:
    virtual ~IScenePlayEntry() = default;

    // Nothing is asked of the entry any more: its pending play-state word
    // is 0 (the scene has been sent out) or the final state.
    virtual bool IsEffectIdle() const = 0;
    // Changes the entry's pending play-state word by the request; with
    // `commit` the current word takes it too.
    virtual void SetPlayState(uint32_t request, bool commit) = 0;
    // The message file the entry's scene was read from or saved to (its
    // path); empty when it never was. Any thread.
    virtual QString GetMessageFilePath() const { return QString(); }
    // Sends a scene event for the item (its serial or id as the event's
    // text) to the timeline, the plug-ins and the automation clients; an
    // entry that reports to none sends nothing.
    virtual void SendSceneEvent(int32_t event) { (void)event; }
    // "Swap Update Priority": an update of the entry's scene may take the
    // place of the entry before it in the play map; an entry that keeps no
    // such flag answers false. Any thread.
    virtual bool GetSwapUpdatePriority() const { return false; }
    virtual void SetSwapUpdatePriority(bool on) { (void)on; }
    // The canvas view enabled the entry's templates (and sent it scene
    // event 12) since its play state last changed: a refresh that changes
    // nothing need not tell it again. An entry that keeps no such flag is
    // never enabled already. Any thread.
    virtual bool IsTemplateEnabled() const { return false; }
    virtual void SetTemplateEnabled(bool on) { (void)on; }
};

} // namespace orvia
