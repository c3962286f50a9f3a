// Fuzz target: the record of the 3D edge and border effect, versions 1 to 7
// (C3DEdgeBorder::Serialize, src/templates3d/edge/; docs/formats/edge-border.md).
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation (a stored count of
// per-frame records allocates nothing by itself):
// - a refused record throws CArchiveException (badSchema or endOfFile);
// - a read record's values are in range: Threshold within 1..20, a size
//   index of the table with its texture size, an attribute block that is
//   unassigned or lies at 20000 and above without overflowing;
// - a read record stores again, and the stored record reads again to the
//   same bytes.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "templates3d/edge/EdgeBorder.h"

#include <climits>
#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

bool Read(C3DEdgeBorder& effect, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        effect.Serialize(ar);
        ar.Abort();
        return true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("record refused: %s", e.what());
        if (e.m_cause != CArchiveException::badSchema && e.m_cause != CArchiveException::endOfFile)
            Fail("a refused record threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
    }
    return false;
}

std::vector<uint8_t> Store(C3DEdgeBorder& effect)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        effect.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

void Check(const C3DEdgeBorder& effect)
{
    if (!(effect.GetThreshold() >= 1.0f && effect.GetThreshold() <= 20.0f))
        Fail("a read Threshold %f lies outside 1..20", static_cast<double>(effect.GetThreshold()));
    if (effect.GetSizeIndex() < 0 || effect.GetSizeIndex() > 4)
        Fail("a read size index %d is not a row of the table", effect.GetSizeIndex());
    if (effect.GetTextureWidth() != orvia::edge::TargetSizeOf(effect.GetSizeIndex())
        && effect.GetTextureWidth() != 384)
        Fail("the texture size %d does not follow the size index", effect.GetTextureWidth());
    const int32_t first = effect.GetFirstAttribute();
    if (first != -1 && (first < 20000 || first > INT_MAX - orvia::edge::kAttributeCount))
        Fail("a read attribute block starts at %d", first);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    C3DEdgeBorder effect(nullptr);
    if (!Read(effect, std::span<const uint8_t>(data, size)))
        return 0;
    Check(effect);
    const std::vector<uint8_t> stored = Store(effect);
    C3DEdgeBorder again(nullptr);
    if (!Read(again, stored))
        Fail("a stored record does not read again");
    if (Store(again) != stored)
        Fail("a stored record reads back to other bytes");
    return 0;
}
