#pragma once

// ICanvasCommandTarget: a document view that takes part in the document's
// commands (the canvas view handles the channel and transport commands
// after the document). The document finds it on its canvas view.
//
// Implemented by: the canvas view, not built yet

#include <cstdint>

namespace orvia {

class ICanvasCommandTarget
{
public:
    virtual ~ICanvasCommandTarget() = default;
    // True when the view handled the command.
    virtual bool HandleCommand(uint32_t id) = 0;
};

} // namespace orvia
