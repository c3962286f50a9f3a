#include "FakeSdBoard.h"

#include <algorithm>
#include <cstring>

namespace orvia::test {

namespace {

FakeSdBoard* g_fakeBoard = nullptr;

void Note(const std::string& call)
{
    if (g_fakeBoard)
        g_fakeBoard->calls.push_back(call);
}

int32_t FakeCount()
{
    return g_fakeBoard ? g_fakeBoard->boards : 0;
}

int32_t FakeBoot(int32_t board, const char* path, int32_t warm)
{
    const char* slash = std::strrchr(path, '/');
    Note("do_DBoot(" + std::to_string(board) + ", " + (slash ? slash + 1 : path) + ", " + std::to_string(warm) + ")");
    return g_fakeBoard->bootResult;
}

int32_t FakeClose(int32_t board)
{
    Note("DClose(" + std::to_string(board) + ")");
    return 1;
}

int32_t FakeBlt(int32_t board, int32_t, int32_t, int32_t lines, int32_t width, uint32_t*, int32_t direction, int32_t)
{
    Note("DBltPixels(" + std::to_string(board) + ", " + std::to_string(lines) + ", " + std::to_string(width) + ", "
         + std::to_string(direction) + ")");
    return 1;
}

int32_t FakeWrite(int32_t, int32_t length, const char* text)
{
    g_fakeBoard->written.emplace_back(text, static_cast<size_t>(length));
    Note("DWriteMemPCBLIXRT");
    return length - g_fakeBoard->writeShortBy;
}

int32_t FakeInfo(int32_t, uint8_t* block)
{
    Note("DGetBLIXInfo");
    const int16_t busy = g_fakeBoard->busyReads > 0 ? 1 : 0;
    if (g_fakeBoard->busyReads > 0)
        --g_fakeBoard->busyReads;
    std::memcpy(block + 4, &busy, sizeof busy);
    return 1;
}

int32_t FakeBreak(int32_t)
{
    Note("DBreakPCBLIX");
    return 1;
}

int32_t FakeMsg(int32_t)
{
    Note("DPCBLIXMsg");
    return g_fakeBoard->replies.empty() ? 0 : 1;
}

int32_t FakeStat(int32_t)
{
    return g_fakeBoard->replies.empty() ? 0 : static_cast<int32_t>(g_fakeBoard->replies.front().size());
}

int32_t FakeRead(int32_t, int32_t length, char* buffer)
{
    if (g_fakeBoard->replies.empty())
        return 0;
    const std::string reply = g_fakeBoard->replies.front();
    g_fakeBoard->replies.pop_front();
    std::memcpy(buffer, reply.data(), std::min(reply.size(), static_cast<size_t>(length)));
    return g_fakeBoard->replies.empty() ? 0 : 1;
}

int32_t FakeBufPtr(int32_t, uint32_t* word, int32_t selector)
{
    *word = selector == 17 ? 0x1700u : (selector == 4 ? g_fakeBoard->transferWord : 0u);
    return 1;
}

const void* FakeTranslate(int32_t, uint32_t address)
{
    return address == 0x1700u ? &g_fakeBoard->version : nullptr;
}

int32_t FakeType(int32_t)
{
    return g_fakeBoard->productCode;
}

int32_t FakeSsi(int32_t board, uint32_t value)
{
    Note("DSetSSI(" + std::to_string(board) + ", " + std::to_string(value) + ")");
    return 1;
}

int32_t FakeFieldAlloc(int32_t count, uint32_t***, uint32_t*, uint8_t lines625)
{
    Note("DVideoFieldAlloc(" + std::to_string(count) + ", " + std::to_string(lines625) + ")");
    return 1;
}

int32_t FakeFieldFree(int32_t count, uint32_t***, uint32_t*)
{
    Note("DVideoFieldFree(" + std::to_string(count) + ")");
    return 1;
}

int32_t FakeRegisterEvent(int32_t, const char*, BlixFieldSignal signal, void*, int32_t* registration)
{
    *registration = signal ? 1 : 0;
    return 1;
}

} // namespace

CSdBoardEntries::Table FakeSdBoard::Table()
{
    CSdBoardEntries::Table table;
    table.getNumBoards = FakeCount;
    table.boot = FakeBoot;
    table.close = FakeClose;
    table.bltPixels = FakeBlt;
    table.writeCommand = FakeWrite;
    table.getInfo = FakeInfo;
    table.breakBoard = FakeBreak;
    table.replyWaiting = FakeMsg;
    table.replyLength = FakeStat;
    table.readReply = FakeRead;
    table.getBufferWord = FakeBufPtr;
    table.translateAddress = FakeTranslate;
    table.getProductCode = FakeType;
    table.setSsi = FakeSsi;
    table.fieldAlloc = FakeFieldAlloc;
    table.fieldFree = FakeFieldFree;
    table.registerEvent = FakeRegisterEvent;
    return table;
}

void FakeSdBoard::Use(FakeSdBoard* board)
{
    g_fakeBoard = board;
}

FakeSdChannel::FakeSdChannel(FakeSdBoard& board, const std::string& imageFolder)
    : entries(FakeSdBoard::Table()), folder(imageFolder), previous(g_fakeBoard)
{
    FakeSdBoard::Use(&board);
}

FakeSdChannel::~FakeSdChannel()
{
    FakeSdBoard::Use(previous);
}

CBlixInterface::Environment FakeSdChannel::Environment(const std::string& commandLine)
{
    CBlixInterface::Environment environment;
    environment.entries = &entries;
    environment.channelLock = &lock;
    environment.sleep = [this](int32_t ms) { sleeps.push_back(ms); };
    environment.commandLine = commandLine;
    environment.programFolder = folder;
    return environment;
}

} // namespace orvia::test
