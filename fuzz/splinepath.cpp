// Fuzz target: the spline window's path record (CSplineWindow::LoadPathRecord,
// the part of a type 22 window's record after the text window's,
// src/effects/paths/), with the motion path it compiles.
//
// Input: the archive bytes of one path record.
//
// Checked besides crashes, hangs and leaks:
// - a refused record throws CArchiveException (a bad schema above version
//   1, or the end of the data), nothing else;
// - an accepted record stores, the stored record loads into a new window,
//   and that window stores the same bytes.

#include "FuzzSupport.h"

#include "effects/paths/SplineWindow.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::vector<uint8_t> Stored(const CSplineWindow& window)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        window.StorePathRecord(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSplineWindow window;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        window.LoadPathRecord(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        if (e.m_cause != CArchiveException::badSchema && e.m_cause != CArchiveException::endOfFile) {
            Fail("a refused path record threw cause %d", e.m_cause);
        }
        orvia::fuzz::Note("record refused: %s", e.what());
        return 0;
    }
    orvia::fuzz::Note("record read: %s path", window.GetPathData() ? "a" : "no");
    const std::vector<uint8_t> once = Stored(window);
    CSplineWindow again;
    try {
        CMemFile file{std::span<const uint8_t>(once)};
        CArchive ar(&file, CArchive::load);
        again.LoadPathRecord(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Fail("a stored path record does not load: %s", e.what());
    }
    if (Stored(again) != once) {
        Fail("a stored path record loads into a window that stores differently");
    }
    return 0;
}
