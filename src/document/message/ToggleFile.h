#pragma once

// CToggleFile: an in-memory file that holds a serialised message: the canvas
// document's copy of the message swapped out by the toggle between two
// messages, and the message data the automation model hands to its clients.
// It is a memory file that grows by the step its creator chooses.

#include "platform/archive/MemFile.h"

#include <cstddef>

class CToggleFile : public CMemFile
{
public:
    // The canvas document's growth step for its copy of a message.
    static constexpr std::size_t kMessageCopyGrowth = 0x1000000;
    // The automation model's step for the message data it returns.
    static constexpr std::size_t kAutomationGrowth = 1024;

    explicit CToggleFile(std::size_t growBytes = kAutomationGrowth) : CMemFile(growBytes) {}
};
