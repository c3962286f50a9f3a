#pragma once

// SimLibrary: a simulated device library the program under test loaded
// itself (the simulated boards' drivers), reached by its entries' names.
// Each simulation names its test entries with one prefix ("hdSim",
// "blixSim", "zarnSim"): <prefix>Set turns a knob, and <prefix>RecordCount,
// <prefix>RecordLine and <prefix>ClearRecord read and clear the record of
// the calls it received. Null entries while the library is not loaded.

#include <string>
#include <utility>
#include <vector>

namespace orvia::test {

class SimLibrary
{
public:
    SimLibrary(std::string path, std::string prefix) : m_path(std::move(path)), m_prefix(std::move(prefix)) {}

    // The entry `name` (the whole name), or null.
    void* Entry(const char* name) const;
    template <typename Fn>
    Fn Get(const char* name) const
    {
        return reinterpret_cast<Fn>(Entry(name));
    }

    // The program has loaded the library.
    bool Loaded() const;
    // The record's lines, oldest first; those that start with `prefix`.
    std::vector<std::string> Lines() const;
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
    void ClearRecord() const;
    void Set(const char* key, long long value) const;

private:
    void* TestEntry(const char* suffix) const;

    std::string m_path;
    std::string m_prefix;
};

} // namespace orvia::test
