// Structured-exception names, the translator and its scope guard, the
// exception's report, and the catch-all guards' log lines.

#include "CrashTestSupport.h"

#include "core/crash/CrashHandler.h"
#include "core/crash/ExceptionPointers.h"
#include "core/crash/GuardedCall.h"
#include "core/crash/SeException.h"
#include "core/crash/SeTranslator.h"
#include "platform/prompt/PromptService.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

using orvia::test::CrashLogCapture;

TEST(SeException, CodeNamesFollowTheTable)
{
    const struct
    {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0x80000001, "GUARD_PAGE"},          {0x80000002, "DATATYPE_MISALIGNMENT"},
        {0x80000003, "BREAKPOINT"},          {0x80000004, "SINGLE_STEP"},
        {0xC0000005, "ACCESS_VIOLATION"},    {0xC0000006, "IN_PAGE_ERROR"},
        {0xC0000008, "INVALID_HANDLE"},      {0xC000001D, "ILLEGAL_INSTRUCTION"},
        {0xC0000025, "NONCONTINUABLE_EXCEPTION"}, {0xC0000026, "INVALID_DISPOSITION"},
        {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"}, {0xC000008D, "FLT_DENORMAL_OPERAND"},
        {0xC000008E, "FLT_DIVIDE_BY_ZERO"},  {0xC000008F, "FLT_INEXACT_RESULT"},
        {0xC0000090, "FLT_INVALID_OPERATION"}, {0xC0000091, "FLT_OVERFLOW"},
        {0xC0000092, "FLT_STACK_CHECK"},     {0xC0000093, "FLT_UNDERFLOW"},
        {0xC0000094, "INT_DIVIDE_BY_ZERO"},  {0xC0000095, "INT_OVERFLOW"},
        {0xC0000096, "PRIV_INSTRUCTION"},    {0xC00000FD, "STACK_OVERFLOW"},
        {0xE06D7363, "MICROSOFT C++ EXCEPTION"},
        {0xC0000135, "Unknown exception code 0xC0000135"},
        {0, "Unknown exception code 0x00000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceptionCodeName(c.code), c.name) << std::hex << c.code;
}

TEST(SeException, UnknownNamesAreTextsOfTheirOwn)
{
    // Each call has its own text: an earlier result is not overwritten.
    const std::string first = ExceptionCodeName(0xC0000135);
    const std::string second = ExceptionCodeName(0xC0000142);
    EXPECT_EQ(first, "Unknown exception code 0xC0000135");
    EXPECT_EQ(second, "Unknown exception code 0xC0000142");
}

TEST(SeException, SignalsMapToTheCodesOfTheSameFault)
{
    const uint64_t sp = 0x7ffc00100000;
    const struct
    {
        int signal;
        int code;
        uint64_t faultAddress;
        uint32_t expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0, 0xC0000005},
        {SIGSEGV, SEGV_ACCERR, sp - 128, 0xC00000FD},
        {SIGBUS, BUS_ADRALN, 3, 0x80000002},
        {SIGBUS, BUS_OBJERR, 0x1000, 0xC0000006},
        {SIGFPE, FPE_INTDIV, 0, 0xC0000094},
        {SIGFPE, FPE_INTOVF, 0, 0xC0000095},
        {SIGFPE, FPE_FLTDIV, 0, 0xC000008E},
        {SIGFPE, FPE_FLTINV, 0, 0xC0000090},
        {SIGILL, ILL_ILLOPC, 0, 0xC000001D},
        {SIGILL, ILL_PRVOPC, 0, 0xC0000096},
        {SIGTRAP, TRAP_BRKPT, 0, 0x80000003},
        {SIGTERM, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvia::ExceptionCodeFromSignal(c.signal, c.code, c.faultAddress, sp), c.expected)
            << c.signal << "/" << c.code;
    EXPECT_TRUE(orvia::IsHardwareSignal(SIGSEGV, SEGV_MAPERR));
    EXPECT_FALSE(orvia::IsHardwareSignal(SIGSEGV, SI_TKILL));
    EXPECT_FALSE(orvia::IsHardwareSignal(SIGTERM, SI_USER));
}

TEST(SeException, ErrorMessageNeedsARecord)
{
    orvia::ExceptionRecord record;
    record.code = 0xC0000094;
    const orvia::ExceptionPointers pointers{&record, nullptr};
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(CSeException(0xC0000094, nullptr).GetErrorMessage(buffer, sizeof buffer, nullptr));
    EXPECT_EQ(buffer[0], 'x');
    ASSERT_TRUE(CSeException(0xC0000094, &pointers).GetErrorMessage(buffer, sizeof buffer, nullptr));
    EXPECT_STREQ(buffer, "INT_DIV"); // cut to the buffer, terminated
    EXPECT_STREQ(CSeException(0xC0000094, &pointers).what(), "INT_DIVIDE_BY_ZERO");
}

__attribute__((noinline)) int SomeCode(int x)
{
    return x * 3 + 1;
}

TEST(SeException, LogicalAddressNamesTheModule)
{
    char module[4096];
    uint32_t section = 0;
    uint64_t offset = 0;
    ASSERT_TRUE(GetLogicalAddress(reinterpret_cast<const void*>(&SomeCode), module, sizeof module, &section, &offset));
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_STREQ(module, self);
    EXPECT_GE(section, 1u);
    EXPECT_FALSE(GetLogicalAddress(reinterpret_cast<const void*>(0x10), module, sizeof module, &section, &offset));
}

TEST(SeException, DetailTextShowsModuleCodeFlagsAndAddress)
{
    orvia::ExceptionRecord record;
    record.code = 0xC0000005;
    record.flags = 1;
    record.address = reinterpret_cast<uint64_t>(&SomeCode);
    const orvia::ExceptionPointers pointers{&record, nullptr};
    const std::string detail = CSeException(record.code, &pointers).DetailText();
    EXPECT_NE(detail.find("  Module: /"), std::string::npos) << detail;
    EXPECT_NE(detail.find("\n  Code: 0xc0000005 - ACCESS_VIOLATION\n  Flags: 0x1\n  Address 0x"), std::string::npos)
        << detail;
    EXPECT_EQ(CSeException(record.code, nullptr).DetailText(), "");
}

TEST(SeException, ReportErrorWithoutPointersShowsTheHeadingOnly)
{
    std::vector<std::string> lines;
    orvia::ServiceOrDefault<orvia::PromptService>().SetLogSink(
        [&lines](int32_t, const std::string& line) { lines.push_back(line); });
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CSeException(0xC0000005, nullptr).ReportError(0, 0);
    orvia::ServiceOrDefault<orvia::PromptService>().SetLogSink(nullptr);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Orvia Exception Detected\n") << lines.front();
}

void ThrowingTranslator(uint32_t code, const orvia::ExceptionPointers*)
{
    throw std::runtime_error("translated " + std::to_string(code));
}

TEST(SeException, TranslatorScopesRestoreInReverseOrder)
{
    const orvia::SeTranslatorFunction before = orvia::GetSeTranslator();
    {
        CSeTranslator outer;
        EXPECT_EQ(orvia::GetSeTranslator(), &TranslateSeException);
        {
            CSeTranslator inner(ThrowingTranslator);
            EXPECT_EQ(orvia::GetSeTranslator(), &ThrowingTranslator);
        }
        EXPECT_EQ(orvia::GetSeTranslator(), &TranslateSeException);
    }
    EXPECT_EQ(orvia::GetSeTranslator(), before);
}

TEST(SeException, DefaultTranslatorLogsAndThrows)
{
    CrashLogCapture log;
    // Offered to the crash handler, but not dumped: no service is involved.
    CCrashHandler::ResetForTesting();
    CCrashHandler::SetTriggers(0);
    orvia::ExceptionRecord record;
    record.code = 0xC0000005;
    const orvia::ExceptionPointers pointers{&record, nullptr};
    try {
        TranslateSeException(0xC0000005, &pointers);
        FAIL() << "no exception";
    } catch (const CSeException& e) {
        EXPECT_EQ(e.GetCode(), 0xC0000005u);
        EXPECT_EQ(e.GetPointers(), &pointers);
    }
    EXPECT_THROW(TranslateSeException(0xC0000094, nullptr), CSeException);
    const auto lines = log.Lines();
    auto has = [&lines](int level, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& l) { return l.level == level && l.channel == "Main" && l.text == text; });
    };
    EXPECT_TRUE(has(15, "ACCESS_VIOLATION detected"));
    EXPECT_TRUE(has(15, "Unknown exception detected"));
    // The translator offered trigger 1 to the crash handler first.
    EXPECT_TRUE(has(15, "Exception 1 triggered in thread " + std::to_string(gettid())));
    CCrashHandler::ResetForTesting();
}

TEST(SeException, GuardsLogTheOperationName)
{
    const struct
    {
        const char* name;
        orvia::CatchAllOptions options;
        const char* channel;
        const char* text;
    } cases[] = {
        {"CFileSaveProxy::Save", {}, "KOVA", "\"CFileSaveProxy::Save\" caught exception"},
        {"CSceneGraph::Clear", {"Main", false}, "Main", "CSceneGraph::Clear caught exception"},
    };
    for (const auto& c : cases) {
        CrashLogCapture log;
        EXPECT_FALSE(orvia::GuardedCall(c.name, [] { throw std::runtime_error("boom"); }, c.options));
        EXPECT_TRUE(orvia::GuardedCall(c.name, [] {}, c.options));
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].level, 15);
        EXPECT_EQ(lines[0].channel, c.channel);
        EXPECT_EQ(lines[0].text, c.text);
    }
}

TEST(SeException, GuardPassesTheExceptionOnWhenAsked)
{
    CrashLogCapture log;
    orvia::CatchAllOptions options;
    options.rethrowIf = [] { return true; };
    EXPECT_THROW(orvia::GuardedCall("X::Y", [] { throw 7; }, options), int);
    EXPECT_TRUE(log.Contains(15, "KOVA", "\"X::Y\" caught exception"));
}

TEST(SeException, GuardedCallRunsUnderTheTranslator)
{
    orvia::SeTranslatorFunction inside = nullptr;
    orvia::GuardedCall("X", [&inside] { inside = orvia::GetSeTranslator(); });
    EXPECT_EQ(inside, &TranslateSeException);
}

} // namespace
