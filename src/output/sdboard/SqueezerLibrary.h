#pragma once

// SqueezerLibrary: the binding of the maker's squeezer library, which drives
// squeeze-back effects on a squeezer board. The main window loads it while
// it is created and keeps it loaded for its life; nothing calls into it, so
// loading and holding it is the whole effect. A library that is missing, or
// lacks one of the nine required entry points, is let go again silently.
//
// Where it comes from: the file the setting "Squeezer Library" (section
// "Settings", default "Squeezer.so") names, in the program's own folder, by
// absolute path through the platform's checked loader; a name with a folder
// part is refused.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace orvia {

class CCheckedLibrary;

class SqueezerLibrary
{
public:
    static constexpr int32_t kEntryCount = 22;
    // The export names, in the binding's order (empty: a spare slot).
    static const char* const kEntryNames[kEntryCount];
    static constexpr const char* kDefaultFileName = "Squeezer.so";

    // `folder`: the program folder the library is looked for in (empty: the
    // running program's); `fileName`: the library's name (empty: the setting's).
    explicit SqueezerLibrary(std::string folder = {}, std::string fileName = {});
    ~SqueezerLibrary();
    SqueezerLibrary(const SqueezerLibrary&) = delete;
    SqueezerLibrary& operator=(const SqueezerLibrary&) = delete;

    // Every entry point, the library and the loaded flag cleared.
    void Reset();
    // True at once when loaded; else loads the library and looks every name
    // up: true when the nine required ones are there, otherwise the library
    // is freed again.
    bool Load();
    // Frees the library when loaded (the flag stays as it is).
    void Unload();

    bool IsLoaded() const { return m_loaded; }
    bool IsHeld() const { return m_library != nullptr; }
    void* Entry(int32_t index) const { return m_entries[static_cast<size_t>(index)]; }
    // How many times the library file was opened.
    int32_t LoadCount() const { return m_loadCount; }
    // The file name the setting gives.
    static std::string ConfiguredFileName();

private:
    std::string m_folder;
    std::string m_fileName;
    std::array<void*, kEntryCount> m_entries{};
    std::unique_ptr<CCheckedLibrary> m_library;
    bool m_loaded = false;
    int32_t m_loadCount = 0;
};

} // namespace orvia
