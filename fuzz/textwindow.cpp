// Fuzz target: the text window record (CWindow2D::Serialize loading: the base
// primitive record, the window block of versions 1 to 20, the engine window's
// record, the backgrounds, embedded primitives and element nodes), as the
// scene node stream hands it to a new text window. The 2D image (background
// images and embedded pictures) and the 2D character primitive (the nodes of
// animated elements, with their composed bitmaps) are registered as the
// program registers them, so that their blocks are read, not refused.
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and leaks:
// - a refused record throws CArchiveException (or CFileException), nothing else;
// - an accepted record stores, the stored record loads into a new window,
//   and that window stores the same bytes (from the second store on).

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "objects2d/2DCharPrimitive.h"
#include "objects2d/ImageRegistration.h"
#include "text/window/Window2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::vector<uint8_t> Stored(CWindow2D& window)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        window.Serialize(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

std::vector<uint8_t> Reloaded(const std::vector<uint8_t>& stored, const char* what)
{
    CWindow2D window;
    try {
        CMemFile file{std::span<const uint8_t>(stored)};
        CArchive ar(&file, CArchive::load);
        window.Serialize(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("%s does not load: %s", what, e.what());
    }
    return Stored(window);
}

} // namespace

// Fontconfig keeps its configuration (allocated on the first font lookup) for
// the life of the process; the leak checker is told to pass over what the
// library itself holds, and nothing else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::RegisterImagePrimitive();
    C2DCharPrimitive::RegisterType();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CWindow2D window;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        window.Serialize(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("record refused: %s", e.what());
        return 0;
    } catch (const CFileException& e) {
        orvia::fuzz::Note("record refused by the file: %s", e.what());
        return 0;
    }
    orvia::fuzz::Note("record read, version %d", window.GetLoadedVersion());
    const std::vector<uint8_t> once = Reloaded(Stored(window), "a record stored from a loaded window");
    const std::vector<uint8_t> twice = Reloaded(once, "a record stored from a reloaded window");
    if (twice != once)
        Fail("a stored record loads into a window that stores differently");
    return 0;
}
