// The messages between a crashing process and the crash service: what is
// encoded reads back the same, and every malformed message is refused with a
// reason instead of being read past its end.

#include "core/crash/CrashProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::CrashExceptionRequest;
using orvia::CrashProtocol;
using orvia::CrashReply;
using orvia::CrashSettingsRequest;

std::vector<uint8_t> Settings(uint32_t flags, const std::string& folder, const std::string& name)
{
    std::vector<uint8_t> out(CrashProtocol::kMaxMessageBytes);
    out.resize(CrashProtocol::EncodeSettings(flags, folder.data(), folder.size(), name.data(), name.size(),
                                             out.data(), out.size()));
    return out;
}

CrashExceptionRequest SampleException()
{
    CrashExceptionRequest r;
    r.threadId = 4321;
    r.processId = 1234;
    r.trigger = 0x2;
    r.options = CrashExceptionRequest::kOptionExits;
    r.record.code = 0xC0000005;
    r.record.address = 0x7f0000001234;
    r.record.signal = 11;
    r.record.signalCode = 1;
    r.record.faultAddress = 0;
    r.arch = 1;
    r.registerCount = 18;
    for (uint32_t i = 0; i < r.registerCount; ++i)
        r.registers[i] = 0x1000 + i;
    r.frameCount = 3;
    r.frames[0] = 0x401000;
    r.frames[1] = 0x402000;
    r.frames[2] = 0x403000;
    const char log[] = "/home/user/.local/state/Orvia/logs/StdLog.log";
    std::memcpy(r.logPath, log, sizeof log);
    r.logPathLength = sizeof log - 1;
    return r;
}

std::vector<uint8_t> Exception(const CrashExceptionRequest& r)
{
    std::vector<uint8_t> out(CrashProtocol::kMaxMessageBytes);
    out.resize(CrashProtocol::EncodeException(r, out.data(), out.size()));
    return out;
}

TEST(CrashProtocol, SettingsReadBackAsWritten)
{
    const auto message = Settings(0x11, "/home/user/dumps", "Orvia_8.7.1998_16Dec2026_035124_1.dmp");
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(CrashProtocol::RequestKind(message.data(), message.size(), nullptr), CrashProtocol::kKindSettings);
    CrashSettingsRequest decoded;
    std::string error;
    ASSERT_TRUE(CrashProtocol::DecodeSettings(message.data(), message.size(), decoded, &error)) << error;
    EXPECT_EQ(decoded.flags, 0x11u);
    EXPECT_EQ(decoded.folder, "/home/user/dumps");
    EXPECT_EQ(decoded.fileName, "Orvia_8.7.1998_16Dec2026_035124_1.dmp");
}

TEST(CrashProtocol, ExceptionReadsBackAsWritten)
{
    const CrashExceptionRequest sent = SampleException();
    const auto message = Exception(sent);
    ASSERT_FALSE(message.empty());
    CrashExceptionRequest got;
    std::string error;
    ASSERT_TRUE(CrashProtocol::DecodeException(message.data(), message.size(), got, &error)) << error;
    EXPECT_EQ(got.threadId, sent.threadId);
    EXPECT_EQ(got.processId, sent.processId);
    EXPECT_EQ(got.trigger, sent.trigger);
    EXPECT_EQ(got.options, sent.options);
    EXPECT_EQ(got.record.code, sent.record.code);
    EXPECT_EQ(got.record.address, sent.record.address);
    EXPECT_EQ(got.record.signal, sent.record.signal);
    EXPECT_EQ(got.registerCount, sent.registerCount);
    EXPECT_EQ(got.registers[17], sent.registers[17]);
    ASSERT_EQ(got.frameCount, 3u);
    EXPECT_EQ(got.frames[2], 0x403000u);
    EXPECT_STREQ(got.logPath, sent.logPath);
}

TEST(CrashProtocol, ReplyReadsBackOnlyForItsKind)
{
    const auto reply = CrashProtocol::EncodeReply(CrashProtocol::kKindException, true, "/d/r.dmp", "");
    CrashReply got;
    ASSERT_TRUE(CrashProtocol::DecodeReply(reply.data(), reply.size(), CrashProtocol::kKindException, got));
    EXPECT_EQ(got.accepted, 1u);
    EXPECT_STREQ(got.path, "/d/r.dmp");
    EXPECT_FALSE(CrashProtocol::DecodeReply(reply.data(), reply.size(), CrashProtocol::kKindSettings, got));
    EXPECT_FALSE(CrashProtocol::DecodeReply(reply.data(), reply.size() - 1, CrashProtocol::kKindException, got));
}

TEST(CrashProtocol, EncodersRefuseFieldsOverTheirCaps)
{
    const std::string longName(orvia::kCrashMaxFileNameBytes + 1, 'a');
    EXPECT_TRUE(Settings(1, "/d", longName).empty());
    const std::string longFolder(orvia::kCrashMaxPathBytes + 1, 'a');
    EXPECT_TRUE(Settings(1, longFolder, "a.dmp").empty());
    CrashExceptionRequest r = SampleException();
    r.frameCount = orvia::kCrashMaxFrames + 1;
    EXPECT_TRUE(Exception(r).empty());
    uint8_t tiny[8];
    EXPECT_EQ(CrashProtocol::EncodeSettings(1, "/d", 2, "a.dmp", 5, tiny, sizeof tiny), 0u);
}

// Malformed messages: each must be refused, with a reason.
TEST(CrashProtocol, MalformedRequestsAreRefusedWithAReason)
{
    const auto goodSettings = Settings(1, "/d", "a.dmp");
    const auto goodException = Exception(SampleException());
    auto patched = [](std::vector<uint8_t> m, size_t at, const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i < bytes.size() && at + i < m.size(); ++i)
            m[at + i] = bytes[i];
        return m;
    };
    auto truncated = [](std::vector<uint8_t> m, size_t size) {
        m.resize(size);
        return m;
    };
    auto appended = [](std::vector<uint8_t> m) {
        m.push_back(0);
        return m;
    };
    // Header is 8 bytes; exception: 16 bytes of ids, 40 of record, 4 arch, then the register count.
    const size_t registerCountAt = 8 + 16 + 40 + 4;
    const struct
    {
        const char* name;
        std::vector<uint8_t> message;
    } cases[] = {
        {"empty", {}},
        {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"wrong magic", patched(goodSettings, 0, {'X'})},
        {"wrong version", patched(goodSettings, 4, {9})},
        {"unknown kind", patched(goodSettings, 6, {7})},
        {"settings cut short", truncated(goodSettings, goodSettings.size() - 1)},
        {"settings with trailing bytes", appended(goodSettings)},
        {"folder length past the end", patched(goodSettings, 12, {0xFF, 0x00})},
        {"NUL in the file name", patched(goodSettings, goodSettings.size() - 3, {0})},
        {"exception cut short", truncated(goodException, 40)},
        {"too many registers", patched(goodException, registerCountAt, {0xFF, 0xFF, 0, 0})},
        {"exception with trailing bytes", appended(goodException)},
    };
    for (const auto& c : cases) {
        std::string error;
        const uint16_t kind = CrashProtocol::RequestKind(c.message.data(), c.message.size(), &error);
        bool refused = kind == 0;
        if (kind == CrashProtocol::kKindSettings) {
            CrashSettingsRequest s;
            refused = !CrashProtocol::DecodeSettings(c.message.data(), c.message.size(), s, &error);
        } else if (kind == CrashProtocol::kKindException) {
            auto e = std::make_unique<CrashExceptionRequest>();
            refused = !CrashProtocol::DecodeException(c.message.data(), c.message.size(), *e, &error);
        }
        EXPECT_TRUE(refused) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

} // namespace
