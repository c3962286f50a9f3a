#pragma once

// ICanvasCommandTarget: a document view that takes part in the document's
// commands (the canvas view handles the channel and transport commands
// after the document). The document finds it on its canvas view.
//
// Implemented by: the canvas view (views/MfcglView)

#include <cstdint>

namespace orvia {

class ICanvasCommandTarget
{
public:
    virtual ~ICanvasCommandTarget() = default;
    // True when the view handled the command.
    virtual bool HandleCommand(uint32_t id) = 0;
    // Whether the view enables the command: true, with `enabled` set, when
    // the view has a state for it (a view without one has none).
    virtual bool CommandEnabled(uint32_t id, bool& enabled)
    {
        (void)id;
        (void)enabled;
        return false;
    }
    // A picture on the clipboard becomes a new object of the canvas; false
    // when none was added (a view without it adds none).
    virtual bool PasteGraphic() { return false; }
};

} // namespace orvia
