#pragma once

// IOutputChannelControl: what the canvas document's output commands ask of
// the frame-buffer manager beyond the channel list (selecting a channel,
// the roles and states of each channel, erasing, swapping contents). The
// layer that owns the outputs implements it on the real frame-buffer
// manager and installs it as a service while the canvas document lives;
// the document's output commands reach the outputs only through it.
//
// Channel numbers count from 0; the "last number" is the highest channel.

#include <cstdint>

namespace orvia {

class CPlayItem;

class IOutputChannelControl
{
public:
    virtual ~IOutputChannelControl() = default;

    virtual int32_t GetLastNumber() const = 0;
    virtual bool Exists(int32_t number) const = 0;
    // A live (editor) output, and a hardware output.
    virtual bool IsLiveOutput(int32_t number) const = 0;
    virtual bool IsHardwareOutput(int32_t number) const = 0;
    virtual int32_t CountHardwareOutputs() const = 0;
    // A device output: any output but the basic window kind (the canvas
    // frame buffer); false for a channel that does not exist.
    virtual bool IsDeviceOutput(int32_t number) const
    {
        (void)number;
        return false;
    }
    // The channel's in-use word (0: free to take a message).
    virtual int32_t GetInUse(int32_t number) const = 0;
    // The channel's role without the downstream bit (2: preview).
    virtual int32_t GetRole(int32_t number) const = 0;
    virtual int32_t GetOutputGroup(int32_t number) const = 0;
    // The channel's two busy bytes.
    virtual bool IsBusy(int32_t number, int32_t which) const = 0;
    // Makes the channel current.
    virtual bool SelectFrameBuffer(int32_t number, int32_t option, int32_t flag) = 0;
    // Erases the channel with the erase kind.
    virtual void Erase(int32_t number, int32_t kind, int32_t option) = 0;
    // Erases every output and refreshes the outputs.
    virtual void EraseAllOutputs() = 0;
    // Exchanges what two channels show.
    virtual bool SwapContents(int32_t first, int32_t second) = 0;
    // The channel switches to its alternate buffer `which` (-1: the next
    // one); true when it switched. Outputs without alternate buffers (all
    // of them until a board offers them) answer false.
    virtual bool SwitchAlternateBuffer(int32_t number, int32_t which)
    {
        (void)number;
        (void)which;
        return false;
    }

    // ---- scene entries: the play items of a channel's scene managers ----
    // The channel's overlay-active flag: set, its output (overlay) scene
    // manager is its active one, else its canvas (main) one. A channel that
    // does not exist answers false and ignores the change.
    virtual bool IsOverlayActive(int32_t number) const
    {
        (void)number;
        return false;
    }
    virtual void SetOverlayActive(int32_t number, bool on)
    {
        (void)number;
        (void)on;
    }
    virtual bool HasActiveSceneManager(int32_t number) const
    {
        (void)number;
        return false;
    }
    // An item of the channel's active scene manager: its current item, or
    // the item after / before its active one (the first / last item when
    // the active one is the last / first or is not in it). Null: no manager
    // or no item.
    enum class EntryStep
    {
        Current,
        Next,
        Previous,
    };
    virtual CPlayItem* FindSceneEntry(int32_t number, EntryStep step) const
    {
        (void)number;
        (void)step;
        return nullptr;
    }
    // The channel whose scene manager holds the entry; -1: none.
    virtual int32_t GetEntryOutput(const CPlayItem& entry) const
    {
        (void)entry;
        return -1;
    }
    // While the entry's scene manager plays nothing, the channel's canvas
    // playback is suspended and the entry is held: true. False while it
    // plays or without a manager.
    virtual bool HoldSceneEntry(CPlayItem& entry)
    {
        (void)entry;
        return false;
    }
    // Whether the entry is its scene manager's active item.
    virtual bool IsActiveSceneEntry(CPlayItem& entry) const
    {
        (void)entry;
        return false;
    }
    // The channel's active scene manager takes the entry as its current
    // item; false without a manager or when the entry is not one of its
    // items.
    virtual bool MakeSceneEntryCurrent(int32_t number, CPlayItem& entry)
    {
        (void)number;
        (void)entry;
        return false;
    }
};

} // namespace orvia
