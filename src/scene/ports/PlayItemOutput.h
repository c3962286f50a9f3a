#pragma once

// IPlayItemOutput: a frame buffer as the play items (scene elements) it owns
// see it: what the per-frame play-state step asks, where play-state events
// go, and the output's cut effects for a hardware effect-out. The output
// subsystem's frame buffers implement it beside ISceneOutput; a play item
// finds it on the output that renders its scene (a frame buffer that does
// not implement it plays with the defaults below).
//
// Implemented by: the effects subsystem (IPlayItemEffect: src/effects/cuts/CutEffect.h)

#include <cstdint>

class CSceneElements;
class QString;

namespace orvia {

// A cut effect (a transition between messages) as a play item holds it:
// the items attached to it are its users.
class IPlayItemEffect
{
public:
    virtual ~IPlayItemEffect() = default;
    virtual void AddUser(CSceneElements* item) = 0;
    virtual void RemoveUser(CSceneElements* item) = 0;
};

class IPlayItemOutput
{
public:
    virtual ~IPlayItemOutput() = default;

    // The board object of a hardware output: plug-in events carry its
    // output number and are fired only while there is one.
    virtual bool HasBoardObject() const { return false; }
    virtual int32_t GetBoardOutputNumber() const { return 0; }
    // The event link of the output: a started update also fires its events.
    virtual bool HasEventLink() const { return false; }
    // Whether the item's play has come to its end (the output's end test).
    virtual bool IsPlayAtEnd(CSceneElements& item)
    {
        (void)item;
        return true;
    }
    // A re-armed item: the output enables its scene (mask 64) and applies
    // its present frame to it.
    virtual void EnableItemScene(CSceneElements& item, int32_t mask)
    {
        (void)item;
        (void)mask;
    }
    virtual void ApplyFrameToScene(CSceneElements& item) { (void)item; }
    // Escape during a scene end: the notice the output keeps when the
    // escape is not turned into event 24.
    virtual void Event24Failed(const QString& notice) { (void)notice; }
    // The output hears of an escape and of every play-state event sent.
    virtual void NotifyEscape(int32_t value) { (void)value; }
    virtual void NotifySceneEvent(int32_t event) { (void)event; }
    // Effect-out on the output itself (a cut effect) instead of through
    // the scene's "Effect Out" transform.
    virtual bool SupportsEffectOut() const { return false; }
    virtual IPlayItemEffect* GetEffectOut() { return nullptr; }
    virtual IPlayItemEffect* GetSecondEffect() { return nullptr; }
    // An item took the effect-out (second: the second effect).
    virtual void OnEffectAttached(CSceneElements& item, bool second)
    {
        (void)item;
        (void)second;
    }
    // The output has an active output channel (it shows what it plays).
    virtual bool HasActiveOutput() const { return false; }
    // The editing-on-output flag: the operator edits what is on air.
    virtual bool IsEditingOnOutput() const { return false; }
    // The main frame's keep-numbers option: message numbers keep their
    // leading zeros in displayed file names.
    virtual bool KeepsMessageNumbers() const { return false; }
    // An item is going away: the output forgets it when it displays it.
    virtual void ForgetItem(CSceneElements& item) { (void)item; }
};

} // namespace orvia
