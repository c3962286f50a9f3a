#pragma once

// VTable: the loader and holder of one function table of the renderer
// hardware's libraries. The program does not link against those libraries:
// it loads them at run time and binds their entries by name into a numbered
// table; each kind of table (gl/RendererVTables.h) fixes its list of names,
// and callers address an entry by its index in that list.
//
// Where the libraries come from. A library is named by its bare file name
// ("pelgl.so") and is loaded only from the table's folder, an absolute path
// (the renderer object gives its tables the folder that the setting
// "Renderer Library Folder" of the section "Settings" names, ConfiguredFolder). A file name with a path separator,
// a relative or empty folder, or a folder that does not name a directory is
// refused: a library found by a search of the system's paths could be one
// that someone planted there. As with the plug-ins, the file must be a
// regular file inside the folder (links resolved), and a file or folder
// writable by everyone is refused (logged).
//
// Loading twice. A table that holds its library refuses a second load. A
// library that another table has already loaded is not read again: the table
// takes a reference of its own on it (so that Free releases only what this
// table holds) and reads no version information.
//
// Version. After a fresh load the library's file version text is read from
// its export "pelFileVersion" (a function returning the text, such as
// "2.1.0 Build 345"): the version is the part before "Build" and the build the
// number after it; without "Build" the version is the whole text and the
// build 0. A library without the export keeps the empty version and build 0.
//
// Not thread-safe: a table is loaded and freed by its owner, and read-only
// while others call through it.

#include <cstddef>
#include <string>

class VTable
{
public:
    // An entry as it is stored; callers cast it to the entry's own type.
    using Entry = void (*)();

    // Not loaded, no entries, empty version, build 0, no folder (so nothing
    // loads until the owner names one, for example ConfiguredFolder()).
    VTable();
    // Calls Free.
    /* 0 */ virtual ~VTable();
    VTable(const VTable&) = delete;
    VTable& operator=(const VTable&) = delete;

    // Loads `file` from the table's folder (see above). The base class binds
    // no entries; each kind binds its list after the base load.
    /* 1 */ virtual bool LoadLibraryA(const char* file);
    // The library's export `name`, after removing a leading "VTable_"; null
    // when no library is held, the name is null or longer than 127
    // characters, or the library lacks it.
    /* 2 */ virtual Entry GetProcAddress(const char* name);
    // Deletes the entries and releases the table's reference on its library.
    // True when the table no longer holds a library.
    /* 3 */ virtual bool Free();
    // The entry at `index`; the base class has no list and answers null.
    /* 4 */ virtual Entry operator[](long index);
    // Whether the library is of the newer generation, whose entries are
    // called in the newer form. On this platform both forms are the same
    // call, so the flag is only reported.
    /* 5 */ virtual bool IsStdCall();
    /* 6 */ virtual char* Version();
    /* 7 */ virtual int Build();

    // The folder the setting names ("" when it is not set).
    static std::string ConfiguredFolder();
    // The folder the next load looks in (tests and the renderer object may
    // set another; it is checked at load time).
    void Folder(std::string folder) { m_folder = std::move(folder); }
    const std::string& Folder() const { return m_folder; }

    bool Loaded() const { return m_loaded; }
    // The full path of the library this table loaded ("" when none).
    const std::string& Path() const { return m_path; }

    // Splits a file version text: `version` gets the part before the word
    // "Build" (all of it without the word), cut to 127 characters; `build`
    // the decimal number after the word (0 without one, at most INT_MAX).
    static void ParseFileVersion(const char* text, char (&version)[128], int* build);

    // The longest name GetProcAddress looks up after the prefix is removed.
    static constexpr size_t kMaxNameLength = 127;

protected:
    // Binds `count` entries by looking each name up through slot 2 in index
    // order (null for a name the library lacks). False when the array cannot
    // be allocated; the library stays held then.
    bool BindEntries(const char* const* names, size_t count);
    // The bound entry at `index` when 0 <= index < the bound count, else null.
    Entry EntryAt(long index) const;
    void StdCall(bool on) { m_stdCall = on; }

private:
    // The absolute path of `file` in the folder, or "" when either is refused.
    std::string ResolvePath(const char* file) const;
    void ReadVersion();

    bool m_loaded = false;
    bool m_stdCall = false;
    void* m_module = nullptr;
    Entry* m_entries = nullptr;
    size_t m_entryCount = 0;
    std::string m_path;
    char m_version[128] = {};
    int m_build = 0;
    std::string m_folder;
};
