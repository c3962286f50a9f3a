// The service's stack walking and symbol lookup, on hand-made stacks and on
// this very process, and the allocation-free text helpers of the handler.

#include "core/crash/ProcessInspector.h"
#include "core/crash/SignalSafeBuffer.h"
#include "core/crash/SignalSafeText.h"
#include "core/crash/Symbolizer.h"
#include "platform/log/LogLibrary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using orvia::CpuArch;
using orvia::CpuRegisters;
using orvia::ProcessInspector;
using orvia::StackFrame;
using orvia::Symbolizer;

// A little memory image: words by address, code in [0x400000, 0x500000).
struct FakeMemory
{
    std::map<uint64_t, uint8_t> bytes;

    void Word(uint64_t address, uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
            bytes[address + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    void Call(uint64_t returnAddress) { bytes[returnAddress - 5] = 0xE8; } // call rel32 before it
    bool Read(uint64_t address, void* out, size_t size) const
    {
        auto* p = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < size; ++i) {
            const auto it = bytes.find(address + i);
            p[i] = it == bytes.end() ? 0 : it->second;
        }
        return true;
    }
    static bool IsCode(uint64_t a) { return a >= 0x400000 && a < 0x500000; }
};

std::vector<uint64_t> X86Registers(uint64_t pc, uint64_t sp, uint64_t fp)
{
    std::vector<uint64_t> r(CpuRegisters::Count(CpuArch::X86_64), 0);
    r[CpuRegisters::PcIndex(CpuArch::X86_64)] = pc;
    r[CpuRegisters::SpIndex(CpuArch::X86_64)] = sp;
    r[CpuRegisters::FpIndex(CpuArch::X86_64)] = fp;
    return r;
}

std::vector<uint64_t> Addresses(const std::vector<StackFrame>& frames)
{
    std::vector<uint64_t> out;
    for (const StackFrame& f : frames)
        out.push_back(f.address);
    return out;
}

TEST(CrashStack, FramePointerChainIsFollowed)
{
    FakeMemory m;
    // sp = 0x7000; frames at 0x7010 -> 0x7040 -> 0x7080 -> end (saved fp 0).
    m.Word(0x7010, 0x7040);
    m.Word(0x7018, 0x401000);
    m.Word(0x7040, 0x7080);
    m.Word(0x7048, 0x402000);
    m.Word(0x7080, 0);
    m.Word(0x7088, 0x403000);
    const auto read = [&m](uint64_t a, void* o, size_t n) { return m.Read(a, o, n); };
    const auto frames = ProcessInspector::WalkStack(CpuArch::X86_64, X86Registers(0x400100, 0x7000, 0x7010), read,
                                                    FakeMemory::IsCode);
    EXPECT_EQ(Addresses(frames), (std::vector<uint64_t>{0x400100, 0x401000, 0x402000, 0x403000}));
    for (const StackFrame& f : frames)
        EXPECT_FALSE(f.scanned);
}

TEST(CrashStack, BrokenChainFallsBackToScanning)
{
    FakeMemory m;
    // No frame pointer (rbp holds data); the stack holds two return
    // addresses behind calls, one code address that follows no call, and data.
    m.Word(0x7000, 0x1234);
    m.Word(0x7008, 0x401005);
    m.Call(0x401005);
    m.Word(0x7010, 0x402000); // code, but not after a call
    m.Word(0x7018, 0x403005);
    m.Call(0x403005);
    const auto read = [&m](uint64_t a, void* o, size_t n) { return m.Read(a, o, n); };
    const auto frames = ProcessInspector::WalkStack(CpuArch::X86_64, X86Registers(0x400100, 0x7000, 0x9999), read,
                                                    FakeMemory::IsCode);
    EXPECT_EQ(Addresses(frames), (std::vector<uint64_t>{0x400100, 0x401005, 0x403005}));
    EXPECT_FALSE(frames[0].scanned);
    EXPECT_TRUE(frames[1].scanned);
}

TEST(CrashStack, ChainThatLoopsOrLeavesTheStackStops)
{
    FakeMemory m;
    m.Word(0x7010, 0x7010); // points at itself
    m.Word(0x7018, 0x401000);
    m.Word(0x7020, 0x401000);
    const auto read = [&m](uint64_t a, void* o, size_t n) { return m.Read(a, o, n); };
    const auto frames = ProcessInspector::WalkStack(CpuArch::X86_64, X86Registers(0x400100, 0x7000, 0x7010), read,
                                                    FakeMemory::IsCode);
    EXPECT_LE(frames.size(), ProcessInspector::kMaxFrames);
    EXPECT_EQ(frames[0].address, 0x400100u);
    // Too few registers: nothing to walk.
    EXPECT_TRUE(ProcessInspector::WalkStack(CpuArch::X86_64, {1, 2}, read, FakeMemory::IsCode).empty());
}

TEST(CrashStack, CallInstructionsAreRecognised)
{
    const struct
    {
        std::vector<uint8_t> before; // the bytes just before the return address
        bool call;
    } cases[] = {
        {{0xE8, 0x10, 0x20, 0x30, 0x40}, true},             // call rel32
        {{0xFF, 0xD0}, true},                               // call rax
        {{0x41, 0xFF, 0xD3}, true},                         // call r11
        {{0xFF, 0x50, 0x08}, true},                         // call [rax+8]
        {{0xFF, 0x15, 0x00, 0x10, 0x00, 0x00}, true},       // call [rip+disp32]
        {{0x90, 0x90, 0x90, 0x90, 0x90}, false},            // nops
        {{0xFF, 0xE0}, false},                              // jmp rax
    };
    for (const auto& c : cases) {
        FakeMemory m;
        const uint64_t ret = 0x401100;
        for (size_t i = 0; i < c.before.size(); ++i)
            m.bytes[ret - c.before.size() + i] = c.before[i];
        const auto read = [&m](uint64_t a, void* o, size_t n) { return m.Read(a, o, n); };
        EXPECT_EQ(ProcessInspector::FollowsCall(CpuArch::X86_64, ret, read), c.call) << int(c.before[0]);
    }
}

__attribute__((noinline)) int NamedForTheSymbolizer(int x)
{
    return x * 7 + 3;
}

TEST(CrashStack, OwnAddressesAreNamed)
{
    const ProcessInspector self(getpid());
    const auto maps = Symbolizer::ParseMaps(self.ReadProcFile("maps"));
    ASSERT_FALSE(maps.empty());
    Symbolizer symbols(maps);
    char exe[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string base = std::strrchr(exe, '/') + 1;
    // A function of this file, and two of the libraries' (which a build may
    // compile in batches of several files: the report still names the
    // function's own file, not its batch's).
    const struct
    {
        uint64_t address;
        const char* function;
        const char* file;
    } cases[] = {
        {reinterpret_cast<uint64_t>(&NamedForTheSymbolizer) + 4, "NamedForTheSymbolizer", "CrashStackTest.cpp:"},
        {reinterpret_cast<uint64_t>(&CpuRegisters::Count) + 1, "CpuRegisters::Count", "/CpuRegisters.cpp:"},
        {reinterpret_cast<uint64_t>(&CLogLibrary::Instance) + 1, "CLogLibrary::Instance", "/LogLibrary.cpp:"},
    };
    std::vector<uint64_t> addresses;
    for (const auto& c : cases) {
        EXPECT_TRUE(symbols.IsCode(c.address)) << c.function;
        addresses.push_back(c.address);
    }
    EXPECT_FALSE(symbols.IsCode(reinterpret_cast<uint64_t>(&maps)));
    symbols.Resolve(addresses, 20000);
    for (const auto& c : cases) {
        const std::string text = symbols.Describe(c.address);
        EXPECT_NE(text.find(c.function), std::string::npos) << text;
        EXPECT_NE(text.find(c.file), std::string::npos) << text;
        EXPECT_NE(text.find("[" + base + "+0x"), std::string::npos) << text;
    }
    EXPECT_EQ(symbols.Describe(0x10), "[not mapped]");
}

// The build's own lookup tool is taken only where it can run; anything else
// falls back to the system's addr2line.
TEST(CrashStack, TheLookupToolFallsBackToTheSystemsWhereItCannotRun)
{
    orvia::test::TempDir dir;
    orvia::test::writeFile(dir.file("tool"), "#!/bin/sh\n");
    ASSERT_EQ(chmod(dir.file("tool").c_str(), 0755), 0);
    orvia::test::writeFile(dir.file("plain"), "#!/bin/sh\n");
    ASSERT_EQ(chmod(dir.file("plain").c_str(), 0644), 0);
    const std::string system = Symbolizer::kSystemAddr2Line;
    const struct
    {
        std::string preferred;
        std::string chosen;
    } cases[] = {
        {dir.file("tool"), dir.file("tool")},
        {dir.file("plain"), system},
        {dir.file("missing"), system},
        {dir.path(), system},
        {"", system},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Symbolizer::ChooseAddr2Line(c.preferred), c.chosen) << c.preferred;
    EXPECT_EQ(Symbolizer::ChooseAddr2Line(Symbolizer::DefaultAddr2Line()), Symbolizer::DefaultAddr2Line());
}

TEST(CrashStack, MapsLinesParse)
{
    const auto maps = Symbolizer::ParseMaps(
        "55d5da5d9000-55d5da62d000 r-xp 00008000 fe:00 10953037                   /opt/orvia/bin/orvia\n"
        "7f670a1ff000-7f670a9ff000 rw-p 00000000 00:00 0 \n"
        "garbage line\n"
        "7ffd20e42000-7ffd20e63000 rw-p 00000000 00:00 0                          [stack]\n");
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0].start, 0x55d5da5d9000u);
    EXPECT_EQ(maps[0].offset, 0x8000u);
    EXPECT_TRUE(maps[0].Executable());
    EXPECT_EQ(maps[0].path, "/opt/orvia/bin/orvia");
    EXPECT_EQ(maps[1].path, "");
    EXPECT_EQ(maps[2].path, "[stack]");
    // A non-ELF file maps offsets to themselves.
    orvia::test::TempDir dir;
    orvia::test::writeFile(dir.file("text"), "not an ELF file");
    EXPECT_EQ(Symbolizer::FileOffsetToAddress(dir.file("text"), 0x1234), 0x1234u);
}

TEST(CrashSupport, SignalSafeBufferFormats)
{
    char text[64];
    orvia::SignalSafeBuffer b(text, sizeof text);
    b.Append("n=").AppendDecimal(INT64_MIN).AppendChar(' ').AppendUnsigned(0).AppendChar(' ').AppendHex(0xC0000005);
    EXPECT_STREQ(text, "n=-9223372036854775808 0 0xc0000005");
    EXPECT_FALSE(b.Overflowed());

    char small[6];
    orvia::SignalSafeBuffer s(small, sizeof small);
    s.Append("abcdefgh");
    EXPECT_TRUE(s.Overflowed());
    EXPECT_STREQ(small, "abcde");
}

TEST(CrashSupport, SignalSafeTextCopiesWhatWasSet)
{
    orvia::SignalSafeText text;
    ASSERT_TRUE(text.Set("/home/user/dumps"));
    char out[64];
    ASSERT_TRUE(text.CopyTo(out, sizeof out));
    EXPECT_STREQ(out, "/home/user/dumps");
    char tiny[4];
    EXPECT_FALSE(text.CopyTo(tiny, sizeof tiny));
    EXPECT_FALSE(text.Set(std::string(orvia::SignalSafeText::kCapacity, 'x')));
    EXPECT_FALSE(text.Set(std::string("a\0b", 3)));
    EXPECT_EQ(text.Get(), "/home/user/dumps");
}

} // namespace
