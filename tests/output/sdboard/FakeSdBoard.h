#pragma once

// A fake SD board library for the board channel's tests and fuzzing: a
// table of entries (CSdBoardEntries::Table) over one fake board whose
// answers a test sets, with every call it takes recorded.

#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/SdBoardEntries.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace orvia::test {

struct FakeSdBoard
{
    int32_t boards = 1;
    int32_t productCode = 2048;
    int32_t bootResult = 1;
    int32_t busyReads = 0;       // information reads answering busy
    int32_t writeShortBy = 0;    // a write takes this many bytes less
    int32_t version = 2005;
    uint32_t transferWord = 0;
    std::deque<std::string> replies;
    std::vector<std::string> calls; // "name(args)", one line a call
    std::vector<std::string> written;

    // The fake table: its entries reach the board set current with Use.
    static CSdBoardEntries::Table Table();
    static void Use(FakeSdBoard* board);
};

// An environment over the fake table: its sleeps are recorded, not slept.
struct FakeSdChannel
{
    explicit FakeSdChannel(FakeSdBoard& board, const std::string& folder = {});
    // Hands the calls back to the board in use before this channel, so that
    // a test's earlier channel closes onto its own board, not a gone one.
    ~FakeSdChannel();
    FakeSdChannel(const FakeSdChannel&) = delete;
    FakeSdChannel& operator=(const FakeSdChannel&) = delete;
    CBlixInterface::Environment Environment(const std::string& commandLine = {});

    CSdBoardEntries entries;
    std::mutex lock;
    std::vector<int32_t> sleeps;
    std::string folder;
    FakeSdBoard* previous = nullptr;
};

} // namespace orvia::test
