#include "core/crash/Symbolizer.h"

#include "platform/ipc/IpcDeadline.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <elf.h>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr size_t kMaxProgramHeaders = 512;
constexpr size_t kMaxAddr2LineOutput = 4 * 1024 * 1024;

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SymbolHex(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

bool ReadAt(int fd, void* out, size_t size, off_t offset)
{
    return pread(fd, out, size, offset) == static_cast<ssize_t>(size);
}

// The PT_LOAD headers of a 64-bit ELF file; empty for anything else.
std::vector<Elf64_Phdr> LoadSegments(const std::string& path)
{
    std::vector<Elf64_Phdr> loads;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return loads;
    struct stat st{};
    Elf64_Ehdr header{};
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAt(fd, &header, sizeof header, 0)
                    && std::equal(header.e_ident, header.e_ident + SELFMAG, ELFMAG)
                    && header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_phentsize == sizeof(Elf64_Phdr)
                    && header.e_phnum <= kMaxProgramHeaders;
    for (size_t i = 0; ok && i < header.e_phnum; ++i) {
        Elf64_Phdr ph{};
        if (!ReadAt(fd, &ph, sizeof ph, static_cast<off_t>(header.e_phoff + i * sizeof ph)))
            break;
        if (ph.p_type == PT_LOAD)
            loads.push_back(ph);
    }
    close(fd);
    return loads;
}

// "function (file:line)" from one addr2line answer; "" when it knew nothing.
std::string Combine(const std::string& function, const std::string& location)
{
    const bool knownFunction = !function.empty() && function != "??";
    const bool knownLocation = !location.empty() && location.rfind("??", 0) != 0;
    if (!knownFunction && !knownLocation)
        return std::string();
    std::string text = knownFunction ? function : "??";
    if (knownLocation)
        text += " (" + location.substr(0, location.find(" (discriminator")) + ")";
    return text;
}

} // namespace

// The build's lookup tool (src/CMakeLists.txt); the system's when it chose none.
#ifndef ORVIA_ADDR2LINE
#define ORVIA_ADDR2LINE "/usr/bin/addr2line"
#endif

std::string Symbolizer::DefaultAddr2Line()
{
    return ChooseAddr2Line(ORVIA_ADDR2LINE);
}

std::string Symbolizer::ChooseAddr2Line(const std::string& preferred)
{
    struct stat info = {};
    const bool usable = !preferred.empty() && stat(preferred.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                        && access(preferred.c_str(), X_OK) == 0;
    return usable ? preferred : std::string(kSystemAddr2Line);
}

Symbolizer::Symbolizer(std::vector<MemoryMapping> mappings, std::string addr2line)
    : m_mappings(std::move(mappings))
    , m_addr2line(std::move(addr2line))
{
    std::sort(m_mappings.begin(), m_mappings.end(),
              [](const MemoryMapping& a, const MemoryMapping& b) { return a.start < b.start; });
}

std::vector<MemoryMapping> Symbolizer::ParseMaps(const std::string& text)
{
    std::vector<MemoryMapping> mappings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        MemoryMapping m;
        char permissions[8] = {};
        unsigned long long start = 0, end = 0, offset = 0, inode = 0;
        int pathStart = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx %7s %llx %*s %llu %n", &start, &end, permissions, &offset, &inode,
                        &pathStart) < 5
            || end <= start)
            continue;
        m.start = start;
        m.end = end;
        m.offset = offset;
        m.permissions = permissions;
        if (pathStart > 0 && static_cast<size_t>(pathStart) < line.size())
            m.path = line.substr(static_cast<size_t>(pathStart));
        mappings.push_back(std::move(m));
    }
    return mappings;
}

uint64_t Symbolizer::FileOffsetToAddress(const std::string& path, uint64_t fileOffset)
{
    for (const Elf64_Phdr& ph : LoadSegments(path)) {
        if (fileOffset >= ph.p_offset && fileOffset < ph.p_offset + std::max(ph.p_filesz, ph.p_memsz))
            return ph.p_vaddr + (fileOffset - ph.p_offset);
    }
    return fileOffset;
}

const MemoryMapping* Symbolizer::Find(uint64_t address) const
{
    auto it = std::upper_bound(m_mappings.begin(), m_mappings.end(), address,
                               [](uint64_t a, const MemoryMapping& m) { return a < m.start; });
    if (it == m_mappings.begin())
        return nullptr;
    --it;
    return address < it->end ? &*it : nullptr;
}

bool Symbolizer::IsCode(uint64_t address) const
{
    const MemoryMapping* m = Find(address);
    return m && m->Executable();
}

void Symbolizer::Resolve(const std::vector<uint64_t>& addresses, int timeoutMs)
{
    std::map<std::string, std::vector<Lookup>> byModule;
    for (uint64_t address : addresses) {
        const MemoryMapping* m = Find(address);
        // Only real files: not "[vdso]", not memory of deleted files.
        if (!m || m->path.empty() || m->path[0] != '/' || m->path.find(" (deleted)") != std::string::npos)
            continue;
        const uint64_t fileOffset = address - m->start + m->offset;
        byModule[m->path].push_back({address, FileOffsetToAddress(m->path, fileOffset)});
    }
    const IpcDeadline deadline(timeoutMs);
    for (const auto& [path, lookups] : byModule) {
        if (deadline.Expired())
            break;
        ResolveModule(path, lookups, deadline.RemainingMs());
    }
}

void Symbolizer::ResolveModule(const std::string& path, const std::vector<Lookup>& lookups, int timeoutMs)
{
    if (m_addr2line.empty() || access(m_addr2line.c_str(), X_OK) != 0)
        return;
    std::vector<std::string> args{"-f", "-C", "-e", path};
    for (const Lookup& lookup : lookups)
        args.push_back(SymbolHex(lookup.moduleAddress));
    const CommandRunner::Result run = CommandRunner::Run(m_addr2line, args, timeoutMs, kMaxAddr2LineOutput);
    // Two lines per address: the function, then "file:line".
    std::istringstream lines(run.output);
    for (const Lookup& lookup : lookups) {
        std::string function, location;
        if (!std::getline(lines, function) || !std::getline(lines, location))
            break;
        const std::string name = Combine(function, location);
        if (!name.empty())
            m_names[lookup.address] = name;
    }
}

std::string Symbolizer::Describe(uint64_t address, uint64_t lookup) const
{
    std::string where;
    if (const MemoryMapping* m = Find(address)) {
        const std::string module = m->path.empty() ? std::string("[anonymous]") : BaseName(m->path);
        where = "[" + module + "+" + SymbolHex(address - m->start + m->offset) + "]";
    } else {
        where = "[not mapped]";
    }
    const auto it = m_names.find(lookup);
    return it == m_names.end() ? where : it->second + " " + where;
}

} // namespace orvia
