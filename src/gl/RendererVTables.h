#pragma once

// The kinds of function table of the renderer hardware's libraries
// (gl/VTable.h): each fixes its list of entry names (gl/RendererEntries.def)
// and how it loads.
//
//   PelVTable        35 renderer entries of "pelgl.so"; reports the newer
//                    generation when the library exports "pelGetVersion"
//   GlVTable         113 OpenGL 1.1 entries of "pelgl.so"
//   GluVTable        7 entries of "pelglu.so"
//   PelVideoVTable   25 entries of "pelvideo.so"; always reports the newer
//                    generation once loaded
//   WglVTable        6 window-system context entries (no part of the program
//                    loads one)
//
// The names are stored with the prefix "VTable_", which GetProcAddress
// removes before the lookup. Each kind's Index enumerates its entries in list
// order, so that callers write table[PelVTable::Index::pelMakeCurrent].

#include "gl/VTable.h"

#include <cstddef>

// How one kind loads: its names and whether it reads the generation.
enum class VTableGeneration
{
    Never,        // never reports the newer generation
    ByVersion,    // the newer one when the library exports "pelGetVersion"
    Always,       // the newer one whenever the library is loaded
};

template <class Kind>
class NamedVTable : public VTable
{
public:
    using Index = typename Kind::Index;
    static constexpr size_t kCount = Kind::kCount;

    NamedVTable() = default;
    ~NamedVTable() override = default;

    bool LoadLibraryA(const char* file) override
    {
        if (!VTable::LoadLibraryA(file))
            return false;
        if (Kind::kGeneration == VTableGeneration::ByVersion)
            StdCall(GetProcAddress("pelGetVersion") != nullptr);
        if (!BindEntries(Kind::kNames, kCount))
            return false;
        if (Kind::kGeneration == VTableGeneration::Always)
            StdCall(true);
        return true;
    }
    Entry operator[](long index) override { return EntryAt(index); }

    // The name at `index` without its prefix, or null.
    static const char* Name(long index)
    {
        return index >= 0 && static_cast<size_t>(index) < kCount ? Kind::kNames[index] + 7 : nullptr;
    }
};

struct PelEntries
{
    static constexpr VTableGeneration kGeneration = VTableGeneration::ByVersion;
    struct Index
    {
        enum : long {
#define ORVIA_PEL_ENTRY(name) name,
#include "gl/RendererEntries.def"
        };
    };
    static constexpr const char* kNames[] = {
#define ORVIA_PEL_ENTRY(name) "VTable_" #name,
#include "gl/RendererEntries.def"
    };
    static constexpr size_t kCount = sizeof(kNames) / sizeof(kNames[0]);
};

struct GlEntries
{
    static constexpr VTableGeneration kGeneration = VTableGeneration::Never;
    struct Index
    {
        enum : long {
#define ORVIA_PELGL_ENTRY(name) name,
#include "gl/RendererEntries.def"
        };
    };
    static constexpr const char* kNames[] = {
#define ORVIA_PELGL_ENTRY(name) "VTable_" #name,
#include "gl/RendererEntries.def"
    };
    static constexpr size_t kCount = sizeof(kNames) / sizeof(kNames[0]);
};

struct GluEntries
{
    static constexpr VTableGeneration kGeneration = VTableGeneration::Never;
    struct Index
    {
        enum : long {
#define ORVIA_PELGLU_ENTRY(name) name,
#include "gl/RendererEntries.def"
        };
    };
    static constexpr const char* kNames[] = {
#define ORVIA_PELGLU_ENTRY(name) "VTable_" #name,
#include "gl/RendererEntries.def"
    };
    static constexpr size_t kCount = sizeof(kNames) / sizeof(kNames[0]);
};

struct PelVideoEntries
{
    static constexpr VTableGeneration kGeneration = VTableGeneration::Always;
    struct Index
    {
        enum : long {
#define ORVIA_PELVIDEO_ENTRY(name) name,
#include "gl/RendererEntries.def"
        };
    };
    static constexpr const char* kNames[] = {
#define ORVIA_PELVIDEO_ENTRY(name) "VTable_" #name,
#include "gl/RendererEntries.def"
    };
    static constexpr size_t kCount = sizeof(kNames) / sizeof(kNames[0]);
};

struct WglEntries
{
    static constexpr VTableGeneration kGeneration = VTableGeneration::Never;
    struct Index
    {
        enum : long {
#define ORVIA_PELWGL_ENTRY(name) name,
#include "gl/RendererEntries.def"
        };
    };
    static constexpr const char* kNames[] = {
#define ORVIA_PELWGL_ENTRY(name) "VTable_" #name,
#include "gl/RendererEntries.def"
    };
    static constexpr size_t kCount = sizeof(kNames) / sizeof(kNames[0]);
};

using PelVTable = NamedVTable<PelEntries>;
using GlVTable = NamedVTable<GlEntries>;
using GluVTable = NamedVTable<GluEntries>;
using PelVideoVTable = NamedVTable<PelVideoEntries>;
using WglVTable = NamedVTable<WglEntries>;

static_assert(PelVTable::kCount == 35 && GlVTable::kCount == 113 && GluVTable::kCount == 7 &&
              PelVideoVTable::kCount == 25 && WglVTable::kCount == 6);

// The file names CZarnGL loads the tables from, in its folder.
inline constexpr const char* kRendererGLLibrary = "pelgl.so";
inline constexpr const char* kRendererGLULibrary = "pelglu.so";
inline constexpr const char* kRendererVideoLibrary = "pelvideo.so";

// The index of an OpenGL or GLU operation's entry, by the operation's name
// ("Enable" -> glEnable), or -1 when the table has no entry of that name.
namespace orvia {
constexpr bool SameName(const char* a, const char* prefix, const char* b)
{
    while (*prefix) {
        if (*a++ != *prefix++)
            return false;
    }
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
template <class Kind>
constexpr long EntryIndexOf(const char* prefix, const char* operation)
{
    for (size_t i = 0; i < Kind::kCount; ++i) {
        if (SameName(Kind::kNames[i] + 7, prefix, operation))
            return static_cast<long>(i);
    }
    return -1;
}
} // namespace orvia
