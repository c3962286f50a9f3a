#include "core/crash/SeException.h"

#include "core/crash/CrashHandler.h"
#include "core/crash/CrashTriggers.h"
#include "core/crash/GuardedCall.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <link.h>
#include <unistd.h>

namespace {

struct CodeName
{
    uint32_t code;
    const char* name;
};

constexpr CodeName kCodeNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
    {0xE06D7363, "MICROSOFT C++ EXCEPTION"},
};

// Bounded copy that always terminates (when there is room for anything).
void CopyBounded(char* out, size_t size, const char* text)
{
    if (size == 0)
        return;
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

struct ModuleSearch
{
    uintptr_t address = 0;
    bool found = false;
    std::string name;
    uint32_t section = 0;
    uint64_t offset = 0;
};

// dl_iterate_phdr callback: the first loadable segment of a module that
// holds the address, both ends inclusive.
int FindModule(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    uint32_t loadIndex = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        ++loadIndex;
        const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        if (search->address < start || search->address > start + ph.p_memsz)
            continue;
        search->found = true;
        search->name = info->dlpi_name ? info->dlpi_name : "";
        search->section = loadIndex;
        search->offset = search->address - start;
        return 1;
    }
    return 0;
}

std::string ExecutablePath()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

} // namespace

std::string ExceptionCodeName(uint32_t code)
{
    for (const CodeName& entry : kCodeNames) {
        if (entry.code == code)
            return entry.name;
    }
    char text[48];
    std::snprintf(text, sizeof text, "Unknown exception code 0x%08X", code);
    return text;
}

bool GetLogicalAddress(const void* address, char* moduleName, size_t size, uint32_t* section, uint64_t* offset)
{
    ModuleSearch search;
    search.address = reinterpret_cast<uintptr_t>(address);
    dl_iterate_phdr(FindModule, &search);
    if (!search.found)
        return false;
    // The main program is listed without a name.
    const std::string name = search.name.empty() ? ExecutablePath() : search.name;
    if (name.empty())
        return false;
    CopyBounded(moduleName, size, name.c_str());
    *section = search.section;
    *offset = search.offset;
    return true;
}

CSeException::CSeException(uint32_t code, const orvia::ExceptionPointers* pointers)
    : m_code(code)
    , m_pointers(pointers)
{
    SetWhat(GetErrorMessage());
}

CSeException::CSeException(const CSeException& other)
    : CException(other)
    , m_code(other.m_code)
    , m_pointers(other.m_pointers)
{
}

uint64_t CSeException::GetAddress() const
{
    return m_pointers && m_pointers->record ? m_pointers->record->address : 0;
}

QString CSeException::GetErrorMessage() const
{
    return QString::fromStdString(ExceptionCodeName(m_code));
}

bool CSeException::GetErrorMessage(char* buffer, size_t size, unsigned*) const
{
    if (!m_pointers || !m_pointers->record)
        return false;
    CopyBounded(buffer, size, ExceptionCodeName(m_pointers->record->code).c_str());
    return true;
}

std::string CSeException::DetailText() const
{
    if (!m_pointers || !m_pointers->record)
        return std::string();
    const orvia::ExceptionRecord& record = *m_pointers->record;
    char module[PATH_MAX] = {};
    uint32_t section = 0;
    uint64_t offset = 0;
    GetLogicalAddress(reinterpret_cast<const void*>(record.address), module, sizeof module, &section, &offset);
    const std::string name = ExceptionCodeName(record.code);
    std::string text(sizeof module + name.size() + 128, '\0');
    const int length = std::snprintf(text.data(), text.size(),
                                     "  Module: %s\n  Code: 0x%x - %s\n  Flags: 0x%x\n  Address 0x%llx", module,
                                     record.code, name.c_str(), record.flags,
                                     static_cast<unsigned long long>(record.address));
    text.resize(length > 0 ? std::min(static_cast<size_t>(length), text.size() - 1) : 0);
    return text;
}

int32_t CSeException::ReportError(uint32_t type, uint32_t) const
{
    const orvia::CatchAllOptions plain{"Main", false};
    // The box must show even while prompts are suppressed for automation.
    orvia::GuardedCall("CSeException::ReportError: EnableModelSuppressor",
                       [] { orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false); }, plain);
    std::string detail;
    if (!orvia::GuardedCall("CSeException::ReportError: GetLogicalAddress", [&] { detail = DetailText(); }, plain))
        detail.clear();
    int32_t answer = 0;
    orvia::GuardedCall("CSeException::ReportError: AfxMessageBox", [&] {
        const QString text = QStringLiteral("Orvia Exception Detected\n") + QString::fromStdString(detail);
        answer = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(text, type));
    }, plain);
    return answer;
}

bool CSeException::MiniDump() const
{
    try {
        return CCrashHandler::TriggerMiniDump(orvia::kTriggerTranslatedFault, m_pointers) >= 0;
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "CSeException::MiniDump: Caught exception");
        return false;
    }
}

void TranslateSeException(uint32_t code, const orvia::ExceptionPointers* pointers)
{
    CSeException exception(code, pointers);
    exception.MiniDump();
    if (pointers && pointers->record)
        CLogger::Instance().Log(15, "Main", "%s detected", ExceptionCodeName(pointers->record->code).c_str());
    else
        CLogger::Instance().Log(15, "Main", "Unknown exception detected");
    throw exception;
}
