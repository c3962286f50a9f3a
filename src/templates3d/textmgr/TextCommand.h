#pragma once

// CTextCommand: a command embedded in a 3D template's text as the 3D text
// manager keeps it with a render unit: where it triggers (0 to 11 by the
// leading, trailing or middle edge against the window's entry, exit or
// middle or a line inside it; -1 never through a trigger), the offset in
// pixels, the command kind and its integer argument, the chain link, the
// state (0 armed, 2 last chance while its unit leaves, 1 never fires) and
// the character it stands at (-1: the whole unit). A record owns the
// records chained behind it.

#include "text/rtf/RtfSink.h"

#include <cstdint>

struct CTextCommand
{
    static constexpr int32_t kArmed = 0;
    static constexpr int32_t kDisarmed = 1;
    static constexpr int32_t kLastChance = 2;
    static constexpr int32_t kWholeUnit = -1;
    // The command kind that marks where a loop's cycle starts.
    static constexpr int32_t kLoopStart = 11;

    CTextCommand() = default;
    CTextCommand(int32_t trigger, int32_t offset, int32_t command, int32_t argument)
        : nTrigger(trigger), nOffset(offset), nCommand(command), value(argument)
    {
    }
    // A copy stands alone: it takes no chain.
    CTextCommand(const CTextCommand& other) { CopyFields(other); }
    CTextCommand& operator=(const CTextCommand& other)
    {
        if (this != &other)
            CopyFields(other);
        return *this;
    }
    // Frees the records chained behind it, one after another.
    ~CTextCommand()
    {
        CTextCommand* next = pNext;
        pNext = nullptr;
        while (next) {
            CTextCommand* after = next->pNext;
            next->pNext = nullptr;
            delete next;
            next = after;
        }
    }

    int32_t nTrigger = 0;
    int32_t nOffset = 0;
    int32_t nCommand = 0;
    int32_t value = 0;
    CTextCommand* pNext = nullptr;
    int32_t nState = kArmed;
    uint8_t bFlag = 0;
    int32_t nChar = kWholeUnit;

    void CopyFields(const CTextCommand& other)
    {
        nTrigger = other.nTrigger;
        nOffset = other.nOffset;
        nCommand = other.nCommand;
        value = other.value;
        nState = other.nState;
        bFlag = other.bFlag;
        nChar = other.nChar;
    }

    // A command as the RTF reader met it (its position is its character).
    static CTextCommand FromEvent(const orvia::RtfEvent& event)
    {
        CTextCommand command;
        command.nTrigger = event.nAnchor;
        command.nOffset = event.nFrameOffset;
        command.nCommand = event.nKind;
        command.value = static_cast<int32_t>(event.value.Int64());
        command.bFlag = event.bRightToLeft;
        command.nChar = event.nPosition;
        return command;
    }
};
