// The program's own simulated time-code reader board driver
// ("AEC_NTTC.so"): one board at address 0x1000 whose time code is the
// local time of day at 30 frames a second (or a fixed time a test sets),
// with board registers kept in memory. Every call is recorded for the
// tests; every entry is safe from any thread.
//
// Built with SIM_TIMECODE_NO_INTCODE it lacks "AEC_PCTC_GET_INTCODE", as a
// library that is not the board's would.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <sys/time.h>
#include <vector>

#define SIM_TIMECODE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr uint32_t kSimTimecodeAddress = 0x1000;
constexpr size_t kSimTimecodeRegisterCount = 1024;
constexpr uint32_t kSimTimecodeIdentRegister = 0x3EF;
constexpr uint32_t kSimTimecodeStatusRegister = 8;
constexpr uint8_t kSimTimecodeIdent = 0x5A;
constexpr long long kSimTimecodeFramesPerSecond = 30;

struct SimTimecodeBoard
{
    std::mutex lock; // guards everything below
    std::map<std::string, long long> knobs;
    std::array<uint8_t, kSimTimecodeRegisterCount> registers{};
    std::vector<std::string> record;
};

SimTimecodeBoard& Board()
{
    static SimTimecodeBoard board;
    return board;
}

long long SimTimecodeKnob(const char* key, long long fallback)
{
    const auto found = Board().knobs.find(key);
    return found == Board().knobs.end() ? fallback : found->second;
}

void SimTimecodeRecord(const char* format, unsigned first, unsigned second = 0)
{
    char line[96];
    std::snprintf(line, sizeof line, format, first, second);
    Board().record.emplace_back(line);
}

bool SimTimecodeAnswers(const uint32_t* address)
{
    return address && *address == kSimTimecodeAddress && SimTimecodeKnob("board", 1) != 0;
}

uint32_t SimTimecodeBcd(int value)
{
    return static_cast<uint32_t>((value / 10) << 4 | (value % 10));
}

uint32_t SimTimecodeNow()
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    const time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    const int frames = static_cast<int>(now.tv_usec * kSimTimecodeFramesPerSecond / 1000000);
    return SimTimecodeBcd(local.tm_hour) << 24 | SimTimecodeBcd(local.tm_min) << 16 | SimTimecodeBcd(local.tm_sec) << 8
           | SimTimecodeBcd(frames);
}

} // namespace

SIM_TIMECODE_EXPORT int32_t AEC_PCTC_CHECK_BOARD(uint32_t* address)
{
    std::lock_guard hold(Board().lock);
    SimTimecodeRecord("CHECK_BOARD 0x%X", address ? *address : 0);
    return SimTimecodeAnswers(address) ? 1 : 0;
}

SIM_TIMECODE_EXPORT int32_t AEC_PCTC_READ_1BYTE(uint8_t* value, uint32_t* reg, uint32_t* address)
{
    std::lock_guard hold(Board().lock);
    if (!value || !reg || !SimTimecodeAnswers(address) || *reg >= kSimTimecodeRegisterCount)
        return 0;
    SimTimecodeRecord("READ 0x%X", *reg);
    if (*reg == kSimTimecodeStatusRegister)
        *value = static_cast<uint8_t>(SimTimecodeKnob("status", 0x10));
    else if (*reg == kSimTimecodeIdentRegister)
        *value = kSimTimecodeIdent;
    else
        *value = Board().registers[*reg];
    return SimTimecodeKnob("failStatusRead", 0) && *reg == kSimTimecodeStatusRegister ? 0 : 1;
}

SIM_TIMECODE_EXPORT int32_t AEC_PCTC_WRITE_1BYTE(uint8_t* value, uint32_t* reg, uint32_t* address)
{
    std::lock_guard hold(Board().lock);
    if (!value || !reg || !SimTimecodeAnswers(address) || *reg >= kSimTimecodeRegisterCount)
        return 0;
    SimTimecodeRecord("WRITE 0x%X %u", *reg, *value);
    Board().registers[*reg] = *value;
    return 1;
}

SIM_TIMECODE_EXPORT int32_t AEC_PCTC_SEND_COMMAND(uint8_t* command, uint8_t* argument, uint32_t* address)
{
    std::lock_guard hold(Board().lock);
    if (!command || !argument || !SimTimecodeAnswers(address))
        return 0;
    SimTimecodeRecord("COMMAND 0x%X %u", *command, *argument);
    return 1;
}

SIM_TIMECODE_EXPORT int32_t AEC_PCTC_READ_TB(uint32_t* timeCode, uint32_t* address)
{
    std::lock_guard hold(Board().lock);
    if (!timeCode || !SimTimecodeAnswers(address))
        return 0;
    const long long fixed = SimTimecodeKnob("fixedTime", -1);
    *timeCode = fixed >= 0 ? static_cast<uint32_t>(fixed) : SimTimecodeNow();
    return 1;
}

#ifndef SIM_TIMECODE_NO_INTCODE
SIM_TIMECODE_EXPORT int32_t AEC_PCTC_GET_INTCODE(uint32_t* code, uint32_t* address)
{
    std::lock_guard hold(Board().lock);
    if (!code || !SimTimecodeAnswers(address))
        return 0;
    *code = 0;
    return 1;
}
#endif

// ---- the simulation's own ----

SIM_TIMECODE_EXPORT void aecSimSet(const char* key, long long value)
{
    if (!key)
        return;
    std::lock_guard hold(Board().lock);
    Board().knobs[key] = value;
}

SIM_TIMECODE_EXPORT int32_t aecSimRecordCount()
{
    std::lock_guard hold(Board().lock);
    return static_cast<int32_t>(Board().record.size());
}

SIM_TIMECODE_EXPORT int32_t aecSimRecordLine(int32_t index, char* buffer, int32_t size)
{
    std::lock_guard hold(Board().lock);
    if (index < 0 || index >= static_cast<int32_t>(Board().record.size()) || !buffer || size < 1)
        return -1;
    const std::string& line = Board().record[static_cast<size_t>(index)];
    const size_t kept = std::min(line.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, line.data(), kept);
    buffer[kept] = '\0';
    return static_cast<int32_t>(line.size());
}

SIM_TIMECODE_EXPORT void aecSimClearRecord()
{
    std::lock_guard hold(Board().lock);
    Board().record.clear();
}
