// The crash handler end to end: a process that faults writes its report
// through the crash service and ends as its settings say; a hung or missing
// service delays the end only by the time-out; two threads faulting at once
// give one report and no deadlock. And the settings, triggers and names.

#include "CrashTestSupport.h"

#include "core/crash/CrashHandler.h"
#include "core/crash/CrashTriggers.h"
#include "core/crash/ExceptionPointers.h"
#include "platform/ipc/LocalServer.h"
#include "platform/registry/RegistryStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <regex>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace crash_test_shapes {

// Keeps the optimiser from looking through a call (gcc's noipa; clang has no
// such attribute, and a call it does not inline or optimise stays opaque).
#if defined(__clang__)
#define CRASH_TEST_OPAQUE __attribute__((noinline, optnone))
#else
#define CRASH_TEST_OPAQUE __attribute__((noipa))
#endif

// A shape whose constructor reaches its own pure virtual member through a
// base pointer: the call lands in the run-time's pure-virtual-call handler.
// Outside the anonymous namespace, so the compiler cannot know every class
// derived from it and call Square's member directly.
struct Shape
{
    Shape() { Describe(this); }
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
    CRASH_TEST_OPAQUE static int Describe(const Shape* shape) { return shape->Corners(); }
};

struct Square : Shape
{
    int Corners() const override { return 4; }
};

} // namespace crash_test_shapes

namespace {

using orvia::test::ChildEnd;
using orvia::test::EnvOverride;
using orvia::test::FilesIn;
using orvia::test::RunInChild;
using orvia::test::TempDir;

// The address and undefined-behaviour sanitizers would stop a null write or
// a division by zero before the fault reaches the crash handler (UBSan does
// not recover): the functions that make the faults are left uninstrumented
// (FAULT_UNSANITIZED), and the faults reach the handler as in a plain build,
// whose signal handlers the sanitizers let the program install. The
// address sanitizer's operator new never fails with std::bad_alloc (it ends
// the process with its own report), so the failed-allocation case runs in
// the builds without it (ALLOCATION_FAILURE_REACHES_THE_HANDLER). The thread
// sanitizer stops the faults in its own handlers: there the tests say why
// they did not run.
#define FAULT_UNSANITIZED __attribute__((no_sanitize("address", "undefined")))
#ifndef ORVIA_SANITIZED
#define ALLOCATION_FAILURE_REACHES_THE_HANDLER 1
#endif
#ifdef ORVIA_TSAN
#define SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT() \
    GTEST_SKIP() << "the thread sanitizer stops this fault before the crash handler sees it"
#else
#define SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT() static_cast<void>(0)
#endif


// Liveness bound for a crashing child: far above any path it can take.
constexpr int kChildBoundMs = 90000;

const std::regex kReportName(R"(Orvia_8\.7\.1998_\d{2}[A-Z][a-z]{2}\d{4}_\d{6}_1\.dmp)");

// The termination callback of the children: leaves a mark next to the reports.
std::string g_markPath;
void LeaveMark()
{
    const int fd = open(g_markPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        close(fd);
}

// A thread of the child that sleeps in pause() until the process ends.
std::atomic<pid_t> g_idleThread{0};
void SleepForever()
{
    g_idleThread = static_cast<pid_t>(gettid());
    for (;;)
        pause();
}

// Waits until the idle thread sleeps in the kernel (state S in its stat
// line), as a report made from outside would find it. Starting the thread is
// not enough: on a busy machine it may still be running its first
// instructions when the fault comes.
bool IdleThreadSleeps()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (const pid_t tid = g_idleThread.load()) {
            const std::string stat = orvia::test::readFile("/proc/self/task/" + std::to_string(tid) + "/stat");
            const size_t paren = stat.rfind(')');
            if (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'S')
                return true;
        }
        std::this_thread::yield();
    }
    return false;
}

FAULT_UNSANITIZED __attribute__((noinline)) void CrashByNullWrite()
{
    // The pointer itself is volatile, so the compiler cannot know it is null.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 42;
}

// Each test gets its own runtime folder (so its own service instance) and
// report folder; the handler starts from a fresh state in the child.
class CrashHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chmod(m_runtime.path().c_str(), 0700);
        g_markPath = m_reports.file("callback-ran");
    }

    // In the child: a fresh handler that uses this test's service folder.
    void PrepareChild(int timeoutMs = 10000, const std::string& service = orvia::test::CrashServiceProgram())
    {
        setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
        CCrashHandler::ResetForTesting();
        CCrashHandler::SetServicePathForTesting(service);
        CCrashHandler::SetServiceTimeoutForTesting(timeoutMs);
        new CCrashHandler; // lives as long as the process, as the program's one object
        CCrashHandler::InstallProcessHandlers(LeaveMark);
        CCrashHandler::InstallThreadHandlers();
    }

    // In the child: settings through a store of the test's own, so that no
    // request reaches the service before the crash.
    void LoadSettings(uint32_t triggers, uint32_t enabled = 1)
    {
        CRegistryStore store(m_reports.file("settings.reg"));
        const QString key = CCrashHandler::kSettingsKey;
        store.SetDword(key, "ENABLE", enabled);
        store.SetDword(key, "TRIGGERS", triggers);
        store.SetDword(key, "FLAGS", 1);
        store.SetString(key, "PATH", QString::fromStdString(m_reports.path()));
        CCrashHandler::SerializeSettings(store, true);
    }

    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        for (const std::string& name : FilesIn(m_reports.path())) {
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dmp") == 0)
                reports.push_back(name);
        }
        return reports;
    }
    bool CallbackRan() const { return access(g_markPath.c_str(), F_OK) == 0; }

    TempDir m_runtime;
    TempDir m_reports;
};

// What a fault leads to, by settings.
TEST_F(CrashHandlerTest, NullWriteEndsAsTheTriggersSay)
{
    SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT();
    const struct
    {
        const char* name;
        uint32_t triggers;
        uint32_t enabled;
        bool report;
        int exitCode; // -1: ended by SIGSEGV
    } cases[] = {
        {"dump and exit", 0x20002, 1, true, 1},
        {"dump only: the signal ends it", 0x2, 1, true, -1},
        {"exit only", 0x20000, 1, false, 1},
        {"disabled: no dump, no exit", 0x20002, 0, false, -1},
    };
    for (const auto& c : cases) {
        const ChildEnd end = RunInChild(
            [&] {
                PrepareChild();
                LoadSettings(c.triggers, c.enabled);
                CrashByNullWrite();
            },
            kChildBoundMs);
        ASSERT_TRUE(end.finished) << c.name;
        if (c.exitCode >= 0) {
            EXPECT_TRUE(end.exited) << c.name;
            EXPECT_EQ(end.exitCode, c.exitCode) << c.name;
            EXPECT_TRUE(CallbackRan()) << c.name;
        } else {
            EXPECT_EQ(end.signal, SIGSEGV) << c.name;
            EXPECT_FALSE(CallbackRan()) << c.name;
        }
        EXPECT_EQ(Reports().size(), c.report ? 1u : 0u) << c.name;
        for (const std::string& r : Reports())
            std::remove(m_reports.file(r).c_str());
        std::remove(g_markPath.c_str());
    }
}

TEST_F(CrashHandlerTest, ReportHoldsTheSignalAndTheStack)
{
    SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT();
    const ChildEnd end = RunInChild(
        [&] {
            PrepareChild();
            CCrashHandler::SetTriggers(0x20002);
            if (!CCrashHandler::SetDumpFolder(m_reports.path()))
                _exit(97);
            std::thread idle(SleepForever);
            idle.detach();
            if (!IdleThreadSleeps())
                _exit(96);
            CrashByNullWrite();
        },
        kChildBoundMs);
    ASSERT_TRUE(end.finished);
    ASSERT_TRUE(end.exited);
    ASSERT_NE(end.exitCode, 96) << "the idle thread never went to sleep";
    ASSERT_EQ(end.exitCode, 1) << "97: the service refused the folder";

    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(std::regex_match(reports[0], kReportName)) << reports[0];
    struct stat st{};
    ASSERT_EQ(stat(m_reports.file(reports[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = orvia::test::readFile(m_reports.file(reports[0]));
    EXPECT_NE(text.find("Signal:          11 (SIGSEGV), code 1 (SEGV_MAPERR)"), std::string::npos) << text;
    EXPECT_NE(text.find("Fault address:   0x0\n"), std::string::npos);
    EXPECT_NE(text.find("Exception:       0xC0000005 ACCESS_VIOLATION"), std::string::npos);
    EXPECT_NE(text.find("Trigger:         0x2 (Unhandled Win32 Exception)"), std::string::npos);
    EXPECT_NE(text.find("Stack of the crashing thread"), std::string::npos);
    // The faulting frame is named, with its function.
    const std::regex faultFrame(R"(#\d+ +0x[0-9a-f]+ .*CrashByNullWrite.*<-- fault)");
    EXPECT_TRUE(std::regex_search(text, faultFrame)) << text;
    // The other thread was read from outside, registers and all.
    const std::regex otherThread(R"(\nThread \d+ "[^"]*" S \(sleeping\):\n  rax +0x[0-9a-f]{16})");
    EXPECT_TRUE(std::regex_search(text, otherThread)) << text;
    EXPECT_NE(text.find("Memory map:"), std::string::npos);
    EXPECT_NE(text.find("Process status:"), std::string::npos);
    EXPECT_NE(text.find("Log tail ("), std::string::npos);

    // The crashed process could not log from its signal handler; the service
    // logged its lines for it.
    const std::string log = orvia::test::readFile(orvia::test::testRoot() + "/state/Orvia/logs/StdLog.log");
    EXPECT_NE(log.find("Generated minidump " + m_reports.file(reports[0])), std::string::npos) << log;
    EXPECT_NE(log.find("Terminating due to exception, trigger = 2"), std::string::npos);
}

volatile int g_sink = 0;

FAULT_UNSANITIZED void DivideByZero()
{
    // Both operands unknown to the compiler, so it must divide.
    volatile int one = 1;
    volatile int zero = 0;
    g_sink = one / zero;
}

void IllegalInstruction()
{
    __builtin_trap();
}

__attribute__((noinline)) void Throw()
{
    throw std::runtime_error("nobody catches this");
}

#ifdef ALLOCATION_FAILURE_REACHES_THE_HANDLER
void* volatile g_block = nullptr;

// More than any address space: the allocation fails for sure. A direct call
// of operator new, which the compiler may not leave out.
void AllocateTooMuch()
{
    volatile size_t huge = size_t(1) << 62;
    g_block = ::operator new(huge);
}
#endif

// An exception that leaves a noexcept function reaches std::terminate.
void ThrowPastNoexcept() noexcept
{
    Throw();
}

void CallPureVirtual()
{
    const crash_test_shapes::Square square;
    static_cast<void>(square.Corners());
}

// Each hardware fault keeps its own signal and exception code in the report.
TEST_F(CrashHandlerTest, HardwareFaultsCarryTheirCodes)
{
    SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT();
    const struct
    {
        void (*fault)();
        const char* signal;
        const char* exception;
    } cases[] = {
        {CrashByNullWrite, "11 (SIGSEGV), code 1 (SEGV_MAPERR)", "0xC0000005 ACCESS_VIOLATION"},
        {DivideByZero, "8 (SIGFPE), code 1 (FPE_INTDIV)", "0xC0000094 INT_DIVIDE_BY_ZERO"},
        {IllegalInstruction, "4 (SIGILL), code 2 (ILL_ILLOPN)", "0xC000001D ILLEGAL_INSTRUCTION"},
    };
    for (const auto& c : cases) {
        const ChildEnd end = RunInChild(
            [&] {
                PrepareChild();
                LoadSettings(0x20002);
                c.fault();
            },
            kChildBoundMs);
        ASSERT_TRUE(end.finished) << c.signal;
        EXPECT_EQ(end.exitCode, 1) << c.signal;
        const auto reports = Reports();
        ASSERT_EQ(reports.size(), 1u) << c.signal;
        const std::string text = orvia::test::readFile(m_reports.file(reports[0]));
        EXPECT_NE(text.find(std::string("Signal:          ") + c.signal), std::string::npos) << text.substr(0, 1200);
        EXPECT_NE(text.find(std::string("Exception:       ") + c.exception), std::string::npos) << c.exception;
        std::remove(m_reports.file(reports[0]).c_str());
    }
}

// Events without a fault: an unhandled C++ exception and a failed allocation.
TEST_F(CrashHandlerTest, CppEventsAreReportedUnderTheirTriggers)
{
    SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT();
    const struct
    {
        void (*event)();
        uint32_t trigger;
        const char* label;
    } cases[] = {
        {ThrowPastNoexcept, 0x4, "0x4 (Unhandled C++ Exception)"},
#ifdef ALLOCATION_FAILURE_REACHES_THE_HANDLER
        {AllocateTooMuch, 0x20, "0x20 (Memory allocation failure)"},
#endif
        {CallPureVirtual, 0x8, "0x8 (Pure Virtual Function Call)"},
    };
    for (const auto& c : cases) {
        const ChildEnd end = RunInChild(
            [&] {
                PrepareChild();
                LoadSettings(c.trigger | (c.trigger << 16));
                c.event();
            },
            kChildBoundMs);
        ASSERT_TRUE(end.finished) << c.label;
        EXPECT_EQ(end.exitCode, 1) << c.label;
        EXPECT_TRUE(CallbackRan()) << c.label;
        const auto reports = Reports();
        ASSERT_EQ(reports.size(), 1u) << c.label;
        const std::string text = orvia::test::readFile(m_reports.file(reports[0]));
        EXPECT_NE(text.find(std::string("Trigger:         ") + c.label), std::string::npos) << text.substr(0, 1200);
        std::remove(m_reports.file(reports[0]).c_str());
        std::remove(g_markPath.c_str());
    }
}

TEST_F(CrashHandlerTest, HandlerStartsTheServiceItself)
{
    SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT();
    const ChildEnd end = RunInChild(
        [&] {
            PrepareChild();
            LoadSettings(0x20002);
            CrashByNullWrite();
        },
        kChildBoundMs);
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 1);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(std::regex_match(Reports()[0], kReportName));
}

TEST_F(CrashHandlerTest, HungServiceDelaysTheEndOnlyByTheTimeOut)
{
    SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT();
    // A server that takes connections and never answers.
    orvia::LocalServer hung;
    {
        EnvOverride runtime("XDG_RUNTIME_DIR", m_runtime.path());
        ASSERT_TRUE(hung.Listen("orvia-crashsvc")) << hung.LastError();
    }
    std::vector<orvia::LocalSocket> held;
    const ChildEnd end = RunInChild(
        [&] {
            PrepareChild(300);
            LoadSettings(0x20002);
            CrashByNullWrite();
        },
        kChildBoundMs,
        [&] {
            orvia::LocalSocket connection;
            if (hung.Accept(connection, 0) == orvia::IpcStatus::Ok)
                held.push_back(std::move(connection));
        });
    ASSERT_TRUE(end.finished) << "the crashing process hung";
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_FALSE(held.empty()) << "the handler never reached the server";
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(CallbackRan());
}

TEST_F(CrashHandlerTest, MissingServiceEndsTheProcessWithoutAReport)
{
    // Under the sanitizers the child would end with their exit code 1 and no
    // report as well, without the crash handler having run.
    SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT();
    const ChildEnd end = RunInChild(
        [&] {
            PrepareChild(300, m_runtime.file("no-such-program"));
            LoadSettings(0x20002);
            CrashByNullWrite();
        },
        kChildBoundMs);
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CrashHandlerTest, TwoThreadsFaultingAtOnceGiveOneReport)
{
    SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT();
    const ChildEnd end = RunInChild(
        [&] {
            PrepareChild();
            LoadSettings(0x20002);
            std::atomic<int> ready{0};
            auto fault = [&ready] {
                CCrashHandler::InstallThreadHandlers();
                ready.fetch_add(1);
                while (ready.load() < 2) {
                }
                CrashByNullWrite();
            };
            std::thread a(fault);
            std::thread b(fault);
            a.join();
            b.join();
        },
        kChildBoundMs);
    ASSERT_TRUE(end.finished) << "deadlock";
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(CrashHandlerTest, StackOverflowIsReportedFromTheAlternateStack)
{
    const ChildEnd end = RunInChild(
        [&] {
            PrepareChild();
            LoadSettings(0x20002);
            struct Recurse
            {
                static int Deeper(int depth)
                {
                    volatile int level = depth;
                    if (level < 0)
                        return 0;
                    volatile char pad[4096];
                    pad[0] = static_cast<char>(level);
                    return Deeper(level + 1) + pad[0];
                }
            };
            Recurse::Deeper(0);
        },
        kChildBoundMs);
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 1);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string text = orvia::test::readFile(m_reports.file(reports[0]));
    EXPECT_NE(text.find("0xC00000FD STACK_OVERFLOW"), std::string::npos) << text.substr(0, 2000);
}

// The child's standard error goes to `path` (the handler's notices).
void SendStandardErrorTo(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0)
        _exit(95);
    close(fd);
}

// A termination callback that faults: a fault after the report was made.
FAULT_UNSANITIZED void FaultInCallback()
{
    LeaveMark();
    CrashByNullWrite();
}

#if defined(__x86_64__)
// Damages its frame pointer, which its unwinding information names as the
// way to its caller's frame, then writes to address 0: a stack walk from the
// fault reads unmapped memory, as it does on a corrupted stack.
extern "C" void CrashTestFaultOnDamagedFrame();
asm(R"(
    .text
    .globl CrashTestFaultOnDamagedFrame
    .type CrashTestFaultOnDamagedFrame, @function
CrashTestFaultOnDamagedFrame:
    .cfi_startproc
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movq %rsp, %rbp
    .cfi_def_cfa_register %rbp
    movq $0x10, %rbp
    movl $42, 0
    .cfi_endproc
    .size CrashTestFaultOnDamagedFrame, .-CrashTestFaultOnDamagedFrame
)");
#endif

// A fault inside the handling names the first fault, and a fault of the
// stack walk still gives the first fault's report.
TEST_F(CrashHandlerTest, AFaultWhileHandlingACrashNamesTheFirstFault)
{
    SKIP_WHERE_THE_SANITIZERS_STOP_THE_FAULT();
    const std::string errors = m_runtime.file("stderr.txt");
    {
        const ChildEnd end = RunInChild(
            [&] {
                PrepareChild();
                LoadSettings(0x20002);
                CCrashHandler::InstallProcessHandlers(FaultInCallback);
                SendStandardErrorTo(errors);
                CrashByNullWrite();
            },
            kChildBoundMs);
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, 1);
        EXPECT_EQ(Reports().size(), 1u) << "the report was made before the callback faulted";
        const std::string text = orvia::test::readFile(errors);
        EXPECT_NE(text.find("Orvia: SIGSEGV at 0x"), std::string::npos) << text;
        EXPECT_NE(text.find("(fault address 0x0), thread "), std::string::npos) << text;
        EXPECT_NE(text.find("while handling a crash of\nOrvia:   SIGSEGV at 0x"), std::string::npos) << text;
        EXPECT_NE(text.find("fault while handling a crash; ending the process"), std::string::npos) << text;
        for (const std::string& r : Reports())
            std::remove(m_reports.file(r).c_str());
        std::remove(g_markPath.c_str());
    }
#if defined(__x86_64__)
    const ChildEnd end = RunInChild(
        [&] {
            PrepareChild();
            LoadSettings(0x20002);
            SendStandardErrorTo(errors);
            CrashTestFaultOnDamagedFrame();
        },
        kChildBoundMs);
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_TRUE(CallbackRan());
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u) << orvia::test::readFile(errors);
    const std::string report = orvia::test::readFile(m_reports.file(reports[0]));
    EXPECT_NE(report.find("Exception:       0xC0000005 ACCESS_VIOLATION"), std::string::npos) << report;
    const std::string text = orvia::test::readFile(errors);
    EXPECT_NE(text.find("while handling a crash of\nOrvia:   SIGSEGV at 0x"), std::string::npos) << text;
#endif
}

TEST_F(CrashHandlerTest, SignalsSentBySoftwareUseTheirOwnTriggers)
{
    const struct
    {
        int signal;
        uint32_t trigger;
        const char* label;
    } cases[] = {
        {SIGABRT, 0x40, "Abnormal Termination Signal"},
        {SIGTERM, 0x800, "Termination Request Signal"},
        {SIGSEGV, 0x400, "Segmentation Fault Signal"},
    };
    for (const auto& c : cases) {
        const ChildEnd end = RunInChild(
            [&] {
                PrepareChild();
                LoadSettings(c.trigger | (c.trigger << 16));
                raise(c.signal);
            },
            kChildBoundMs);
        ASSERT_TRUE(end.finished) << c.label;
        EXPECT_EQ(end.exitCode, 1) << c.label;
        const auto reports = Reports();
        ASSERT_EQ(reports.size(), 1u) << c.label;
        const std::string text = orvia::test::readFile(m_reports.file(reports[0]));
        EXPECT_NE(text.find(c.label), std::string::npos) << text.substr(0, 1500);
        EXPECT_NE(text.find("Sent by:         pid "), std::string::npos) << c.label;
        std::remove(m_reports.file(reports[0]).c_str());
    }
}

// ---- in this process: results, settings and names --------------------------

class CrashHandlerStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCrashHandler::ResetForTesting();
        CCrashHandler::SetServicePathForTesting(orvia::test::CrashServiceProgram());
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CCrashHandler::kSettingsKey);
    }
    void TearDown() override { CCrashHandler::ResetForTesting(); }

    TempDir m_reports;
};

TEST_F(CrashHandlerStateTest, TriggerResultsFollowTheSettings)
{
    CCrashHandler handler;
    ASSERT_TRUE(CCrashHandler::SetDumpFolder(m_reports.path()));
    orvia::ExceptionRecord record;
    record.code = 0xC0000005;
    record.address = 0x1234;
    const orvia::ExceptionPointers pointers{&record, nullptr};

    CCrashHandler::SetEnabled(0);
    EXPECT_EQ(CCrashHandler::TriggerMiniDump(0x1, &pointers), CCrashHandler::kResultDisabled);
    CCrashHandler::SetEnabled(1);
    CCrashHandler::SetTriggers(0x2);
    EXPECT_EQ(CCrashHandler::TriggerMiniDump(0x1, &pointers), CCrashHandler::kResultNotTriggered);
    EXPECT_TRUE(FilesIn(m_reports.path()).empty());

    CCrashHandler::SetTriggers(0x1001);
    EXPECT_EQ(CCrashHandler::TriggerMiniDump(0x1, &pointers), CCrashHandler::kResultOk);
    // The same code at the same address again: skipped, the trigger returned.
    EXPECT_EQ(CCrashHandler::TriggerMiniDump(0x1, &pointers), 0x1);
    record.address = 0x5678;
    EXPECT_EQ(CCrashHandler::TriggerMiniDump(0x1, &pointers), CCrashHandler::kResultOk);
    EXPECT_EQ(FilesIn(m_reports.path()).size(), 2u);
    EXPECT_EQ(CCrashHandler::DumpCountForTesting(), 2u);
    EXPECT_EQ(CCrashHandler::FindNewestDump(), m_reports.path() + "/" + CCrashHandler::GetBaseName() + "_2.dmp");
}

// A report lifts the fault handlers and puts them in force again; when other
// code has replaced one, they cannot be lifted faithfully: the report says so
// in the log, goes on, and leaves the other code's handler in place.
TEST_F(CrashHandlerTest, AReportLiftsTheFaultHandlersAndPutsThemBack)
{
    const ChildEnd end = RunInChild(
        [&] {
            PrepareChild();
            LoadSettings(0x2);
            orvia::test::LogCapture log;
            struct sigaction ours{};
            sigaction(SIGSEGV, nullptr, &ours);
            if (!(ours.sa_flags & SA_SIGINFO) || !CCrashHandler::RestoreFilter())
                _exit(10);
            // Intact: lifted and put back without a word.
            CCrashHandler::TriggerMiniDump(0x1, nullptr);
            struct sigaction after{};
            sigaction(SIGSEGV, nullptr, &after);
            if (after.sa_sigaction != ours.sa_sigaction || log.Count("Main", "DisableSehFilter Failed") != 0)
                _exit(11);
            // Replaced by other code: restore answers false, the report goes on.
            struct sigaction theirs{};
            theirs.sa_handler = SIG_IGN;
            sigaction(SIGBUS, &theirs, nullptr);
            if (CCrashHandler::RestoreFilter())
                _exit(12);
            if (CCrashHandler::TriggerMiniDump(0x1, nullptr) != CCrashHandler::kResultNotTriggered)
                _exit(13);
            struct sigaction bus{};
            sigaction(SIGBUS, nullptr, &bus);
            if ((bus.sa_flags & SA_SIGINFO) || bus.sa_handler != SIG_IGN)
                _exit(14);
            _exit(log.Count("Main", "DisableSehFilter Failed") == 1 ? 0 : 15);
        },
        kChildBoundMs);
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0);
}

TEST_F(CrashHandlerStateTest, RefusedSettingsFallBack)
{
    CCrashHandler handler;
    const std::string open = m_reports.file("open");
    mkdir(open.c_str(), 0777);
    chmod(open.c_str(), 0777);
    EXPECT_FALSE(CCrashHandler::SetDumpFolder(open));
    EXPECT_EQ(CCrashHandler::GetDumpFolder(), CCrashHandler::DefaultDumpFolder());
    EXPECT_FALSE(CCrashHandler::SetFlags(0x80000));
    EXPECT_EQ(CCrashHandler::GetFlags(), 1u);
    EXPECT_TRUE(CCrashHandler::SetFlags(0x4));
    EXPECT_EQ(CCrashHandler::GetFlags(), 0x4u);
}

TEST_F(CrashHandlerStateTest, DumpBitClearStillExits)
{
    TempDir runtime;
    chmod(runtime.path().c_str(), 0700);
    const ChildEnd end = RunInChild(
        [&] {
            setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
            CCrashHandler::ResetForTesting();
            new CCrashHandler;
            CCrashHandler::SetTriggers(0x40000);
            CCrashHandler::TriggerMiniDump(0x4, orvia::CaptureExceptionPointers(0));
        },
        kChildBoundMs);
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 1);
}

TEST_F(CrashHandlerStateTest, FirstRunStoresTheInitialSettings)
{
    CCrashHandler::SerializeSettings(true);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = CCrashHandler::kSettingsKey;
    EXPECT_EQ(store.GetDword(key, "ENABLE", 99), 1u);
    EXPECT_EQ(store.GetDword(key, "FLAGS", 99), 1u);
    EXPECT_EQ(store.GetDword(key, "TRIGGERS", 99), 3u);
    EXPECT_EQ(store.GetString(key, "PATH").toStdString(), CCrashHandler::DefaultDumpFolder());
    EXPECT_EQ(CCrashHandler::GetTriggers(), 3u);
}

TEST_F(CrashHandlerStateTest, LoadingAnExistingKey)
{
    const QString key = CCrashHandler::kSettingsKey;
    const struct
    {
        const char* name;
        std::optional<uint32_t> enable;
        std::optional<uint32_t> triggers;
        std::optional<uint32_t> flags;
        uint32_t enabledBefore;
        uint32_t expectEnabled;
        uint32_t expectTriggers;
        uint32_t expectFlags;
    } cases[] = {
        {"all present", 0u, 0x40004u, 0x10u, 1, 0, 0x40004, 0x10},
        {"missing values", std::nullopt, std::nullopt, std::nullopt, 0, 1, 0x20003, 1},
        {"ENABLE 2 leaves the switch", 2u, 3u, 1u, 0, 0, 3, 1},
    };
    for (const auto& c : cases) {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.DeleteKey(key);
        store.CreateKey(key);
        if (c.enable)
            store.SetDword(key, "ENABLE", *c.enable);
        if (c.triggers)
            store.SetDword(key, "TRIGGERS", *c.triggers);
        if (c.flags)
            store.SetDword(key, "FLAGS", *c.flags);
        store.SetString(key, "PATH", QString::fromStdString(m_reports.path()));
        CCrashHandler::SetEnabled(c.enabledBefore);
        CCrashHandler::SerializeSettings(true);
        EXPECT_EQ(CCrashHandler::GetEnabled(), c.expectEnabled) << c.name;
        EXPECT_EQ(CCrashHandler::GetTriggers(), c.expectTriggers) << c.name;
        EXPECT_EQ(CCrashHandler::GetFlags(), c.expectFlags) << c.name;
        EXPECT_EQ(CCrashHandler::GetDumpFolder(), m_reports.path()) << c.name;
    }
}

TEST_F(CrashHandlerStateTest, MissingPathFolderIsCreatedPrivate)
{
    const QString key = CCrashHandler::kSettingsKey;
    const std::string folder = m_reports.file("new/dumps");
    orvia::ServiceOrDefault<CRegistryStore>().CreateKey(key);
    orvia::ServiceOrDefault<CRegistryStore>().SetString(key, "PATH", QString::fromStdString(folder));
    CCrashHandler::SerializeSettings(true);
    struct stat st{};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(CrashHandlerStateTest, DumpFileNamesAndTriggerBits)
{
    const std::regex base(R"(Orvia_8\.7\.1998_\d{2}(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\d{4}_\d{6})");
    EXPECT_TRUE(std::regex_match(CCrashHandler::GetBaseName(), base)) << CCrashHandler::GetBaseName();
    EXPECT_EQ(CCrashHandler::GetDumpFileName("/x/"), "/x/" + CCrashHandler::GetBaseName() + "_0.dmp");
    EXPECT_EQ(CCrashHandler::GetDumpFileName("/x"), "/x/" + CCrashHandler::GetBaseName() + "_0.dmp");

    CCrashHandler::SetTriggers(0x40405);
    EXPECT_TRUE(CCrashHandler::IsDumpTrigger(0x4));
    EXPECT_TRUE(CCrashHandler::IsDumpTrigger(0x401));
    EXPECT_FALSE(CCrashHandler::IsDumpTrigger(0x2));
    EXPECT_TRUE(CCrashHandler::IsExitTrigger(0x4));
    EXPECT_FALSE(CCrashHandler::IsExitTrigger(0x400));
}

TEST_F(CrashHandlerStateTest, NewestDumpIsTheLatestMatchingFile)
{
    orvia::ServiceOrDefault<CRegistryStore>().CreateKey(CCrashHandler::kSettingsKey);
    orvia::ServiceOrDefault<CRegistryStore>().SetString(CCrashHandler::kSettingsKey, "PATH", QString::fromStdString(m_reports.path()));
    CCrashHandler::SerializeSettings(true);
    EXPECT_EQ(CCrashHandler::FindNewestDump(), "");
    // The pauses only make the files' creation times differ (the file
    // system's clock advances in ticks); nothing here measures time.
    orvia::test::writeFile(m_reports.file("Orvia_a_1.dmp"), "a");
    usleep(20000);
    orvia::test::writeFile(m_reports.file("Orvia_b_2.dmp"), "b");
    usleep(20000);
    orvia::test::writeFile(m_reports.file("Other_c_3.dmp"), "c");
    EXPECT_EQ(CCrashHandler::FindNewestDump(), m_reports.file("Orvia_b_2.dmp"));
}

} // namespace
