#pragma once

// Symbolizer: turns code addresses of a crashed process into
// "function (file:line) [module+0xoffset]" using the process's memory map
// (/proc/<pid>/maps) and the modules' own files.
//
// Each address is placed in its mapping; the mapping's file offset is turned
// into the module's virtual address through the file's ELF program headers,
// and the addresses of one module are looked up together by addr2line (one
// run per module, bounded in time; binutils' or LLVM's, which take the same
// options and answer in the same two lines an address). Without addr2line,
// or for a module it cannot read, the description is the module and offset
// alone.

#include "core/crash/CommandRunner.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvia {

struct MemoryMapping
{
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t offset = 0;
    std::string permissions; // "r-xp"
    std::string path;        // empty for anonymous memory

    bool Executable() const { return permissions.size() >= 3 && permissions[2] == 'x'; }
};

class Symbolizer
{
public:
    // The system's lookup tool (binutils), which reads gcc's debug
    // information quickly.
    static constexpr const char* kSystemAddr2Line = "/usr/bin/addr2line";

    // The lookup tool of the compiler this program was built with (chosen
    // when it was configured: LLVM's addr2line for a clang build, whose
    // debug information binutils reads several times slower), or the
    // system's when that tool is not there.
    static std::string DefaultAddr2Line();
    // `preferred` when it is an executable file, else the system's tool.
    static std::string ChooseAddr2Line(const std::string& preferred);

    explicit Symbolizer(std::vector<MemoryMapping> mappings, std::string addr2line = DefaultAddr2Line());

    // Parses the text of /proc/<pid>/maps; malformed lines are skipped.
    static std::vector<MemoryMapping> ParseMaps(const std::string& text);
    // The module's virtual address of `fileOffset` per the ELF file at `path`,
    // or the offset itself when the file is not a readable ELF file.
    static uint64_t FileOffsetToAddress(const std::string& path, uint64_t fileOffset);

    const std::vector<MemoryMapping>& Mappings() const { return m_mappings; }
    const MemoryMapping* Find(uint64_t address) const;
    // Whether `address` lies in executable memory.
    bool IsCode(uint64_t address) const;

    // Looks up every address (in one addr2line run per module) within
    // `timeoutMs` overall; later Describe calls use the results.
    void Resolve(const std::vector<uint64_t>& addresses, int timeoutMs);
    // The description of `address`: the name found for `lookup` (the
    // address itself, or a return address minus one, which lies inside the
    // call) and the module and offset of `address`.
    std::string Describe(uint64_t address, uint64_t lookup) const;
    std::string Describe(uint64_t address) const { return Describe(address, address); }

private:
    struct Lookup
    {
        uint64_t address;       // in the process
        uint64_t moduleAddress; // in the module's file
    };
    void ResolveModule(const std::string& path, const std::vector<Lookup>& lookups, int timeoutMs);

    std::vector<MemoryMapping> m_mappings;
    std::string m_addr2line;
    std::map<uint64_t, std::string> m_names;
};

} // namespace orvia
