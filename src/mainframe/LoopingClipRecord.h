#pragma once

// CLoopingClipRecord: the clip each internal player channel (0 to 7) was
// last given by a clip object's load: its loop flag, clip name and port.
// A message read again with the same looping clip on the same channel
// finds the clip still running there and leaves it running instead of
// loading it anew. The record is forgotten whenever something else puts a
// clip on the board or takes it off: the clip control panel's loads,
// recall and stop, and the erase of a hardware output.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

class CClipData;

namespace orvia {

class CLoopingClipRecord
{
public:
    static constexpr int32_t kChannels = 8;

    CLoopingClipRecord();

    // True when the clip loops and `channel`'s entry, as it stood before
    // this call, holds the same loop flag, clip name (letter case aside)
    // and port. With `update` the entry then takes the clip's values.
    // Without a clip, channel 0's entry is forgotten and the answer is
    // false; a channel outside 0 to 7 answers false.
    bool IsSame(const CClipData* clip, int32_t channel, bool update);

private:
    struct Entry
    {
        bool loop = false;
        std::string name;
        int32_t port = -1;
    };

    // Guards m_entries: an erase reports from the output's thread.
    mutable std::mutex m_entriesLock;
    std::array<Entry, kChannels> m_entries;
};

} // namespace orvia
