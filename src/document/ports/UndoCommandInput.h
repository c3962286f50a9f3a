#pragma once

// IUndoCommandInput: what the Undo and Redo commands ask of the keyboard
// beyond Ctrl (IInputState): whether one of the command's own keys is held
// (F11 or Z for Undo, F10 or Y for Redo), and whether the user interface is
// hidden while automation drives the program. Ctrl held with none of the
// command's keys means the command came from another accelerator, which
// opens the undo or redo list instead of one step. The user-interface layer
// installs it as a service; without one the commands always take one step.
//
// Implemented by: the user-interface layer (ui/QtInputState.h)

#include "platform/services/ServiceSlot.h"

#include <cstdint>

namespace orvia {

class IUndoCommandInput
{
public:
    // Virtual key codes of the commands' keys.
    static constexpr uint32_t kKeyF10 = 0x79;
    static constexpr uint32_t kKeyF11 = 0x7A;
    static constexpr uint32_t kKeyY = 'Y';
    static constexpr uint32_t kKeyZ = 'Z';

    virtual ~IUndoCommandInput() = default;
    virtual bool IsKeyDown(uint32_t virtualKey) const = 0;
    virtual bool IsUserInterfaceHidden() const = 0;
};

} // namespace orvia
