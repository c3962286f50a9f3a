#include "core/crash/CrashHandler.h"

#include "core/crash/CrashSerializer.h"
#include "core/crash/CrashSignals.h"
#include "core/crash/CrashTriggers.h"
#include "core/crash/MiniDumpStarter.h"
#include "core/crash/PureCallHandler.h"
#include "core/crash/SeException.h"
#include "core/crash/SeTranslator.h"
#include "core/crash/SignalSafeBuffer.h"
#include "core/crash/SignalSafeText.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/paths/UserFolders.h"
#include "platform/registry/RegistryStore.h"

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

using orvia::CrashSerializer;
using orvia::CrashSignals;
using orvia::ExceptionPointers;

namespace {

// The version numbers that the report names carry.
constexpr int kNameVersionMajor = 8;
constexpr int kNameVersionMinor = 7;
constexpr int kNameVersionBuild = 1998;
constexpr size_t kBaseNameCapacity = 129; // at most 128 bytes and the NUL
constexpr size_t kPathCapacity = orvia::kCrashMaxPathBytes + 1 + orvia::kCrashMaxFileNameBytes + 1;

// Everything the handler shares between threads. Constant-initialised, so a
// signal handler never meets a half-built object.
struct State
{
    std::atomic<uint32_t> enabled{1};
    std::atomic<uint32_t> flags{1};
    std::atomic<uint32_t> triggers{orvia::kInitialTriggers};
    std::atomic<uint32_t> counter{0};
    std::atomic<uint32_t> lastCode{0};
    std::atomic<uint64_t> lastAddress{0};
    orvia::SignalSafeText folder;
    orvia::SignalSafeText logPath;
    std::mutex baseMutex; // guards the making of the base name
    std::atomic<bool> haveBase{false};
    char baseName[kBaseNameCapacity] = {};
    std::atomic<MiniDumpStarter*> client{nullptr};
    std::atomic<CCrashHandler::TerminationCallback> callback{nullptr};
    std::atomic<int> timeoutMs{MiniDumpStarter::kRequestTimeoutMs};
    std::mutex clientMutex; // guards the creation of the client and the override below
    std::string servicePathOverride;
    // The request of the dump in progress; used under the crash gate only.
    orvia::CrashExceptionRequest request;
    orvia::CrashReply reply;
};

State g_state;

thread_local bool t_inNewHandler = false;
std::atomic<std::terminate_handler> g_previousTerminate{nullptr};

void LogLine(bool inSignal, int32_t level, const char* format, const char* text)
{
    if (!inSignal)
        CLogger::Instance().Log(level, "Main", format, text);
}

void Notice(const char* text)
{
    orvia::SafeWriteAll(STDERR_FILENO, text, orvia::SafeLength(text, kPathCapacity + 128));
}

// "Orvia_8.7.1998_16Dec2026_035124": the version, then the local time in the
// C locale's month names.
std::string MakeBaseName()
{
    char format[64];
    std::snprintf(format, sizeof format, "Orvia_%d.%d.%d_%%d%%b%%Y_%%H%%M%%S", kNameVersionMajor,
                  kNameVersionMinor, kNameVersionBuild);
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char name[kBaseNameCapacity] = {};
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const size_t length = c ? strftime_l(name, sizeof name, format, &local, c) : 0;
    if (c)
        freelocale(c);
    return length > 0 ? std::string(name, length) : std::string("Orvia");
}

void EnsureBaseName()
{
    if (g_state.haveBase.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(g_state.baseMutex);
    if (g_state.haveBase.load(std::memory_order_relaxed))
        return;
    const std::string name = MakeBaseName();
    std::memcpy(g_state.baseName, name.c_str(), name.size() + 1);
    g_state.haveBase.store(true, std::memory_order_release);
}

// "<folder>/<base>_<n>.dmp" into `out`. Async-signal-safe.
bool FormatDumpPath(char* out, size_t capacity, const char* folder, uint32_t number)
{
    orvia::SignalSafeBuffer text(out, capacity);
    text.Append(folder);
    if (text.Length() == 0 || text.Text()[text.Length() - 1] != '/')
        text.AppendChar('/');
    text.Append(g_state.haveBase.load(std::memory_order_acquire) ? g_state.baseName : "Orvia");
    text.AppendChar('_').AppendUnsigned(number).Append(".dmp");
    return !text.Overflowed();
}

// Creates `path` and any missing parents with mode 0700; existing folders are
// left as they are (the service checks that reports may go there).
bool EnsureFolder(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Falls back to the default folder, made private when missing.
void UseDefaultFolder()
{
    const std::string folder = CCrashHandler::DefaultDumpFolder();
    EnsureFolder(folder);
    g_state.folder.Set(folder);
}

std::string CurrentFolder()
{
    if (g_state.folder.Get().empty())
        UseDefaultFolder();
    return g_state.folder.Get();
}

void SetFolderOrDefault(const std::string& folder)
{
    if (folder.empty() || folder[0] != '/' || !g_state.folder.Set(folder)) {
        if (!folder.empty())
            CLogger::Instance().Log(7, "Main", "Crash dump folder '%s' cannot be used; using the default",
                                    folder.c_str());
        UseDefaultFolder();
    }
}

// The standard log's file as the logger knows it now; the service reads the
// tail of this file.
void RefreshLogPath()
{
    std::string path;
    if (CLogger::Instance().GetLogFile(&path, false))
        g_state.logPath.Set(path);
}

// Set while the handling walks its own stack: a damaged stack can make the
// walk fault, and the report is then made without it.
std::atomic<bool> g_walkingStack{false};
std::atomic<bool> g_skipStackWalk{false};

void FillFrames(orvia::CrashExceptionRequest& request)
{
    request.frameCount = 0;
    if (g_skipStackWalk.load())
        return;
    void* frames[orvia::kCrashMaxFrames];
    g_walkingStack.store(true);
    const int count = backtrace(frames, static_cast<int>(orvia::kCrashMaxFrames));
    g_walkingStack.store(false);
    request.frameCount = count > 0 ? static_cast<uint32_t>(count) : 0;
    for (uint32_t i = 0; i < request.frameCount; ++i)
        request.frames[i] = reinterpret_cast<uint64_t>(frames[i]);
}

// Unhandled C++ exception: report under its trigger, then the run-time's own
// course (the previous handler, which aborts).
[[noreturn]] void OnTerminate()
{
    CCrashHandler::TriggerMiniDump(orvia::kTriggerTerminate, orvia::CaptureExceptionPointers(0));
    const std::terminate_handler previous = g_previousTerminate.load();
    if (previous && previous != OnTerminate)
        previous();
    std::abort();
}

// A pure virtual call: report under its trigger; the call then aborts.
void OnPureCall()
{
    CCrashHandler::TriggerMiniDump(orvia::kTriggerPureCall, orvia::CaptureExceptionPointers(0));
}

// Allocation failure: report, then let the allocation fail as usual (a new
// handler that returned would make operator new retry for ever).
void OnAllocationFailure()
{
    if (!t_inNewHandler) {
        t_inNewHandler = true;
        CCrashHandler::TriggerMiniDump(orvia::kTriggerAllocation, orvia::CaptureExceptionPointers(0));
        t_inNewHandler = false;
    }
    throw std::bad_alloc();
}

int64_t CreationTime(const std::string& path)
{
    struct statx sx{};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &sx) != 0)
        return INT64_MIN;
    const statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

} // namespace

// ---- object ------------------------------------------------------------------

CCrashHandler::CCrashHandler()
{
    Client();
    g_state.lastCode.store(0);
    g_state.lastAddress.store(0);
}

CCrashHandler::~CCrashHandler()
{
    orvia::SetSeTranslator(nullptr);
    DisableSehFilter();
    delete g_state.client.exchange(nullptr);
}

MiniDumpStarter* CCrashHandler::Client()
{
    if (MiniDumpStarter* client = g_state.client.load(std::memory_order_acquire))
        return client;
    std::lock_guard lock(g_state.clientMutex);
    if (MiniDumpStarter* client = g_state.client.load(std::memory_order_relaxed))
        return client;
    auto* client = new MiniDumpStarter;
    if (!client->IsPrepared())
        CLogger::Instance().Log(7, "Main", "Crash service unreachable: %s", client->PrepareError().c_str());
    if (!g_state.servicePathOverride.empty())
        client->SetServicePath(g_state.servicePathOverride);
    client->SetTimeoutMs(g_state.timeoutMs.load());
    g_state.client.store(client, std::memory_order_release);
    return client;
}

// ---- installation --------------------------------------------------------------

bool CCrashHandler::InstallProcessHandlers(TerminationCallback callback)
{
    g_state.callback.store(callback);
    EnsureBaseName();
    CurrentFolder();
    RefreshLogPath();
    Client();
    // The first backtrace loads the unwinder library; do it now, not in a
    // signal handler.
    void* warmUp[4];
    backtrace(warmUp, 4);
    std::set_new_handler(OnAllocationFailure);
    orvia::SetPureCallHandler(OnPureCall);
    const bool faults = InstallFilter();
    const bool signals = CrashSignals::InstallProcessSignals();
    return faults && signals;
}

bool CCrashHandler::InstallThreadHandlers()
{
    orvia::SetSeTranslator(TranslateSeException);
    const std::terminate_handler previous = std::set_terminate(OnTerminate);
    if (previous != OnTerminate)
        g_previousTerminate.store(previous);
    const bool stack = CrashSignals::InstallAltStack();
    return CrashSignals::InstallFaultHandlers() && stack;
}

bool CCrashHandler::InstallFilter()
{
    return CrashSignals::InstallFaultHandlers() && EnforceFilter();
}

bool CCrashHandler::EnforceFilter()
{
    int restored = 0;
    const bool ok = CrashSignals::EnforceFaultHandlers(&restored);
    if (restored > 0)
        CLogger::Instance().Log(3, "Main", "EnforceFilter put back %d replaced fault handler(s)", restored);
    return ok;
}

bool CCrashHandler::RestoreFilter()
{
    // Taking the fault handlers away gives the signals back what they had
    // before ours. That is faithful only while ours are still in place: one
    // that other code replaced since would be lost, so nothing is restored.
    return CrashSignals::FaultHandlersIntact();
}

bool CCrashHandler::DisableSehFilter()
{
    return RestoreFilter() && CrashSignals::RemoveFaultHandlers();
}

// ---- settings --------------------------------------------------------------------

std::string CCrashHandler::DefaultDumpFolder()
{
    return orvia::XdgFolder(orvia::ProcessEnvironment(), "XDG_STATE_HOME", ".local/state") + "/Orvia/crashdumps";
}

void CCrashHandler::SerializeSettings(bool load)
{
    SerializeSettings(orvia::ServiceOrDefault<CRegistryStore>(), load);
}

void CCrashHandler::SerializeSettings(CRegistryStore& store, bool load)
{
    const QString key = QString::fromLatin1(kSettingsKey);
    const bool existed = store.KeyExists(key);
    if (!existed && !store.CreateKey(key))
        CLogger::Instance().Log(7, "Main", "Cannot create the settings key %s", kSettingsKey);
    CurrentFolder();
    EnsureBaseName();
    if (load && existed) {
        if (store.GetValue(key, "ENABLE")) {
            const uint32_t value = store.GetDword(key, "ENABLE", 1);
            if (value <= 1)
                g_state.enabled.store(value);
        } else {
            g_state.enabled.store(1);
        }
        if (const auto path = store.GetValue(key, "PATH"); path && !path->text.isEmpty())
            SetFolderOrDefault(orvia::ServiceOrDefault<orvia::PathService>().ToLocal(path->text));
        g_state.flags.store(store.GetValue(key, "FLAGS") ? store.GetDword(key, "FLAGS", 1) : 1);
        g_state.triggers.store(store.GetValue(key, "TRIGGERS") ? store.GetDword(key, "TRIGGERS", orvia::kMissingTriggers)
                                                                : orvia::kMissingTriggers);
        const uint32_t triggers = g_state.triggers.load();
        CLogger::Instance().Log(1, "Main", "Diagnostic Triggers %x, exit = %x", triggers & 0xFFFF, triggers >> 16);
        EnsureFolder(CurrentFolder());
        return;
    }
    store.SetDword(key, "ENABLE", g_state.enabled.load());
    store.SetDword(key, "FLAGS", g_state.flags.load());
    store.SetDword(key, "TRIGGERS", g_state.triggers.load());
    store.SetString(key, "PATH", QString::fromStdString(CurrentFolder()));
}

uint32_t CCrashHandler::GetEnabled()
{
    return g_state.enabled.load();
}

void CCrashHandler::SetEnabled(uint32_t value)
{
    g_state.enabled.store(value);
}

std::string CCrashHandler::GetDumpFolder()
{
    return CurrentFolder();
}

bool CCrashHandler::SetDumpFolder(const std::string& folder)
{
    EnsureFolder(folder);
    if (MiniDumpStarter* client = Client()) {
        orvia::CrashReply reply;
        const int32_t r = client->SendSettings(GetDumpFileName(folder).c_str(), g_state.flags.load(), &reply);
        if (r < 0) {
            CLogger::Instance().Log(7, "Main", "The crash service refused the dump folder '%s' (0x%x): %s",
                                    folder.c_str(), static_cast<unsigned>(r), reply.reason);
            UseDefaultFolder();
            return false;
        }
    }
    SetFolderOrDefault(folder);
    return true;
}

uint32_t CCrashHandler::GetFlags()
{
    return g_state.flags.load();
}

bool CCrashHandler::SetFlags(uint32_t flags)
{
    if (MiniDumpStarter* client = Client()) {
        orvia::CrashReply reply;
        const int32_t r = client->SendSettings(GetDumpFileName().c_str(), flags, &reply);
        if (r < 0) {
            CLogger::Instance().Log(7, "Main", "The crash service refused the dump flags 0x%x (0x%x): %s", flags,
                                    static_cast<unsigned>(r), reply.reason);
            g_state.flags.store(1);
            return false;
        }
    }
    g_state.flags.store(flags);
    return true;
}

uint32_t CCrashHandler::GetTriggers()
{
    return g_state.triggers.load();
}

void CCrashHandler::SetTriggers(uint32_t word)
{
    g_state.triggers.store(word);
}

bool CCrashHandler::IsDumpTrigger(uint32_t trigger)
{
    return (g_state.triggers.load() & trigger) == trigger;
}

bool CCrashHandler::IsExitTrigger(uint32_t trigger)
{
    const uint32_t bits = trigger << 16;
    return (g_state.triggers.load() & bits) == bits;
}

// ---- names -----------------------------------------------------------------------

std::string CCrashHandler::GetBaseName()
{
    EnsureBaseName();
    return g_state.baseName;
}

std::string CCrashHandler::GetDumpFileName(const std::string& folder)
{
    EnsureBaseName();
    const std::string from = folder.empty() ? CurrentFolder() : folder;
    std::string path(from.size() + kBaseNameCapacity + 16, '\0');
    FormatDumpPath(path.data(), path.size(), from.c_str(), g_state.counter.load());
    path.resize(std::strlen(path.c_str()));
    return path;
}

std::string CCrashHandler::FindNewestDump()
{
    const std::string folder = CurrentFolder();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return std::string();
    std::string newest;
    int64_t newestTime = INT64_MIN;
    while (const dirent* entry = readdir(dir)) {
        if (fnmatch("Orv*.*mp", entry->d_name, 0) != 0)
            continue;
        const std::string path = folder + "/" + entry->d_name;
        const int64_t created = CreationTime(path);
        if (created != INT64_MIN && (newest.empty() || created > newestTime)) {
            newest = path;
            newestTime = created;
        }
    }
    closedir(dir);
    return newest;
}

// ---- dumping ---------------------------------------------------------------------

int CCrashHandler::HandlingBoundMs()
{
    // Starting the service, then the two requests, each within the time-out.
    return 3 * g_state.timeoutMs.load(std::memory_order_relaxed) + 2000;
}

int32_t CCrashHandler::TriggerMiniDump(uint32_t trigger, const ExceptionPointers* pointers)
{
    CLogger::Instance().Log(15, "Main", "Exception %d triggered in thread %d", static_cast<int>(trigger),
                            CurrentThreadId());
    if (CrashSerializer::Enter(HandlingBoundMs()) != CrashSerializer::Entry::Acquired) {
        CLogger::Instance().Log(7, "Main", "Another crash report is in progress; trigger %d not reported",
                                static_cast<int>(trigger));
        return kResultBusy;
    }
    RefreshLogPath();
    // The fault handlers are lifted while the report is made, so a fault in
    // the reporting takes the signal's own course instead of re-entering,
    // and put in force again afterwards.
    const bool hadFaultHandlers = CrashSignals::HasFaultHandlers();
    const bool lifted = DisableSehFilter();
    if (!lifted)
        CLogger::Instance().Log(7, "Main", "DisableSehFilter Failed");
    const int32_t result = Trigger(trigger, pointers, false);
    if (lifted && hadFaultHandlers)
        InstallFilter();
    CrashSerializer::Leave();
    if (result != kResultDisabled)
        CLogger::Instance().Log(1, "Main", "TriggerMiniDump completed with retval 0x%x", static_cast<unsigned>(result));
    return result;
}

int32_t CCrashHandler::TriggerFromSignal(uint32_t trigger, const ExceptionPointers* pointers)
{
    return Trigger(trigger, pointers, true);
}

bool CCrashHandler::ReportWithoutStackAfterWalkFault(uint32_t trigger, const ExceptionPointers* pointers)
{
    if (!g_walkingStack.exchange(false))
        return false;
    g_skipStackWalk.store(true);
    if (g_state.enabled.load() != 0) {
        DumpIfTriggered(trigger, pointers, true);
        ExitIfTriggered(trigger, true);
    }
    return true;
}

int32_t CCrashHandler::Trigger(uint32_t trigger, const ExceptionPointers* pointers, bool inSignal)
{
    if (g_state.enabled.load() == 0) {
        if (!inSignal)
            CLogger::Instance().Log(3, "Main", "Crash dumps disabled");
        return kResultDisabled;
    }
    const int32_t result = DumpIfTriggered(trigger, pointers, inSignal);
    ExitIfTriggered(trigger, inSignal);
    return result;
}

int32_t CCrashHandler::DumpIfTriggered(uint32_t trigger, const ExceptionPointers* pointers, bool inSignal)
{
    const uint32_t triggers = g_state.triggers.load();
    if ((triggers & trigger) != trigger)
        return kResultNotTriggered;
    if ((triggers & orvia::kTriggerPreventDuplicates) && pointers && pointers->record
        && pointers->record->code == g_state.lastCode.load() && pointers->record->address == g_state.lastAddress.load())
        return static_cast<int32_t>(trigger);
    return CreateMiniDump(trigger, pointers, inSignal);
}

int32_t CCrashHandler::CreateMiniDump(uint32_t trigger, const ExceptionPointers* pointers, bool inSignal)
{
    MiniDumpStarter* client = g_state.client.load(std::memory_order_acquire);
    if (!client)
        return kResultNoClient;
    char folder[orvia::SignalSafeText::kCapacity];
    char path[kPathCapacity];
    g_state.folder.CopyTo(folder, sizeof folder);
    FormatDumpPath(path, sizeof path, folder, g_state.counter.fetch_add(1) + 1);
    LogLine(inSignal, 15, "Creating minidump %s", path);

    orvia::CrashExceptionRequest& request = g_state.request;
    request = orvia::CrashExceptionRequest{};
    request.trigger = trigger;
    request.options = (inSignal ? 0 : orvia::CrashExceptionRequest::kOptionClientLogged)
                      | (g_state.enabled.load() && IsExitTrigger(trigger) ? orvia::CrashExceptionRequest::kOptionExits : 0);
    FillFrames(request);
    g_state.logPath.CopyTo(request.logPath, sizeof request.logPath);
    request.logPathLength = static_cast<uint32_t>(orvia::SafeLength(request.logPath, sizeof request.logPath));
    orvia::CrashReply& reply = g_state.reply;
    reply = orvia::CrashReply{};
    const int32_t r = client->WriteDump(pointers, request, path, g_state.flags.load(), &reply);

    char notice[kPathCapacity + 128];
    orvia::SignalSafeBuffer text(notice, sizeof notice);
    if (r < 0) {
        if (!inSignal)
            CLogger::Instance().Log(15, "Main", "Failed to generate minidump %s\nError code %x", path,
                                    static_cast<unsigned>(r));
        text.Append("Orvia: the crash report could not be written (error ").AppendHex(static_cast<uint32_t>(r));
        text.Append(")\n");
    } else {
        if (pointers && pointers->record) {
            g_state.lastCode.store(pointers->record->code);
            g_state.lastAddress.store(pointers->record->address);
        }
        const char* written = reply.pathLength > 0 ? reply.path : path;
        std::string newest;
        if (r == kResultNotTriggered && reply.pathLength == 0 && !inSignal) {
            newest = FindNewestDump();
            written = newest.c_str();
        }
        LogLine(inSignal, 15, "Generated minidump %s", written);
        text.Append("Orvia: crash report written to ").Append(written).AppendChar('\n');
    }
    if (inSignal)
        Notice(text.Text());
    return r;
}

void CCrashHandler::ExitIfTriggered(uint32_t trigger, bool inSignal)
{
    if (!IsExitTrigger(trigger))
        return;
    if (!inSignal)
        CLogger::Instance().Log(15, "Main", "Terminating due to exception, trigger = %d", static_cast<int>(trigger));
    if (TerminationCallback callback = g_state.callback.load()) {
        // The callback gets a fresh time-out of its own; if it hangs or
        // deadlocks, the watchdog still ends the process.
        if (inSignal)
            CrashSignals::ArmWatchdog(g_state.timeoutMs.load());
        callback();
    }
    _exit(orvia::kCrashExitCode);
}

// ---- tests -------------------------------------------------------------------------

void CCrashHandler::SetServiceTimeoutForTesting(int milliseconds)
{
    g_state.timeoutMs.store(milliseconds < 1 ? 1 : milliseconds);
    if (MiniDumpStarter* client = g_state.client.load())
        client->SetTimeoutMs(milliseconds);
}

bool CCrashHandler::SetServicePathForTesting(const std::string& absolutePath)
{
    std::lock_guard lock(g_state.clientMutex);
    g_state.servicePathOverride = absolutePath;
    MiniDumpStarter* client = g_state.client.load();
    return !client || client->SetServicePath(absolutePath);
}

void CCrashHandler::ResetForTesting()
{
    g_state.enabled.store(1);
    g_state.flags.store(1);
    g_state.triggers.store(orvia::kInitialTriggers);
    g_state.counter.store(0);
    g_state.lastCode.store(0);
    g_state.lastAddress.store(0);
    g_walkingStack.store(false);
    g_skipStackWalk.store(false);
    g_state.folder.Set(std::string());
    g_state.logPath.Set(std::string());
    {
        std::lock_guard lock(g_state.baseMutex);
        g_state.haveBase.store(false);
        g_state.baseName[0] = '\0';
    }
    g_state.callback.store(nullptr);
    g_state.timeoutMs.store(MiniDumpStarter::kRequestTimeoutMs);
    {
        // The next client is made afresh, for the environment as it is now.
        std::lock_guard lock(g_state.clientMutex);
        g_state.servicePathOverride.clear();
        delete g_state.client.exchange(nullptr);
    }
    CrashSerializer::ResetForTesting();
}

uint32_t CCrashHandler::DumpCountForTesting()
{
    return g_state.counter.load();
}
