#pragma once

// CTransitionHotKeys: the keyboard side of the transition hot keys. Every
// key that goes down on the user-interface thread while the channels exist
// is offered here; each output channel that plays asks the scene it shows
// (and every other scene of its output play list that is running) to
// activate the transitions bound to the key. A key that some scene took is
// swallowed.
//
// Scan codes are PC set-1 codes, which are the evdev key codes (F1 is
// 0x3B); an X11 key code is the evdev code plus 8. The user interface turns
// its key events into these calls.

#include <cstdint>
#include <vector>

class CSceneGraph;

namespace orvia {
class IFrameBufferManager;
}

class CTransitionHotKeys
{
public:
    struct Key
    {
        uint16_t scanCode = 0;
        bool down = false;
        bool ctrl = false;
        bool alt = false;
        bool shift = false;
    };

    explicit CTransitionHotKeys(orvia::IFrameBufferManager& channels);

    // True when a playing scene took the key (it is not passed on).
    bool OnKey(const Key& key);
    // The scenes a key is offered to: those of the channels 1 and up that play.
    std::vector<CSceneGraph*> PlayingScenes() const;

private:
    orvia::IFrameBufferManager& m_channels;
};
