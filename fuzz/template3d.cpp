// Fuzz target: the record of a 3D template, versions 0 to 17, with its two
// format characters, editor record, paragraph and text effect pair
// (C3DTemplate::Serialize, src/templates3d/template/;
// docs/formats/template-3d.md), base primitive record first.
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException (or CFileException from the
//   stream);
// - a read template is left for its deferred initialisation;
// - a read record stores again, and the stored record reads again to a
//   template that stores the same bytes (from the second store on: the base
//   primitive record settles some values on its first pass).

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "templates3d/template/Template3D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

bool Read(C3DTemplate& target, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        target.Serialize(ar);
        ar.Abort();
        return true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("record refused: %s", e.what());
    } catch (const CFileException& e) {
        orvia::fuzz::Note("record refused by the file: %s", e.what());
    }
    return false;
}

std::vector<uint8_t> Store(C3DTemplate& target)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        target.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto target = std::make_unique<C3DTemplate>();
    if (!Read(*target, std::span<const uint8_t>(data, size)))
        return 0;
    if (target->IsInitialised())
        Fail("a read template skips its deferred initialisation");
    // The base primitive record settles some stored values on its first
    // pass (a word of -1 reads back as 1): the second store is the one that
    // must come back unchanged.
    const std::vector<uint8_t> first = Store(*target);
    auto again = std::make_unique<C3DTemplate>();
    if (!Read(*again, first))
        Fail("a stored record does not read again");
    const std::vector<uint8_t> stored = Store(*again);
    auto third = std::make_unique<C3DTemplate>();
    if (!Read(*third, stored))
        Fail("a stored record does not read again");
    if (Store(*third) != stored)
        Fail("a stored record reads back to other bytes");
    return 0;
}

// Fontconfig keeps its configuration (allocated on the first font lookup) for
// the life of the process; the leak checker passes over what the library
// itself holds, and nothing else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
