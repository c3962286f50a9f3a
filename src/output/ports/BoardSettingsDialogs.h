#pragma once

// IBoardSettingsDialogs: the advanced settings dialogs of board outputs, as
// the output back-ends open them from an output's "Advanced..." button.
// Asked on the user-interface thread; modal.
//
// Implemented by: the board dialogs of the user interface (src/ui/boards/),
// installed at start-up (src/app/OrviaAppStartup.cpp)

#include <cstdint>

namespace orvia {

// What an effects board's advanced settings edit.
struct EffectsBoardAdvancedSettings
{
    int32_t boardNumber = 0;
    uint32_t optionWord = 0;       // field dominance 0x0002, quality 0x0100, fill and key run length
                                   // off 0x0200 / 0x0400, shader 0x0800, no pixel buffer objects 0x1000
    uint32_t outputMode = 0;       // passed through unchanged
    int32_t lineOffset = 0;        // vertical line offset, -128 to 126 in steps of 2
    bool reverseAssignment = false; // "Reverse FB Assignment"
};

class IBoardSettingsDialogs
{
public:
    virtual ~IBoardSettingsDialogs() = default;
    // Shows the effects board's settings; true with *settings changed on OK.
    virtual bool EditEffectsBoardSettings(void* parent, EffectsBoardAdvancedSettings* settings) = 0;
};

} // namespace orvia
