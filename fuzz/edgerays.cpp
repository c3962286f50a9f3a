// Fuzz target: the stored edge rays and sketch, the key-record form they
// share (CEdgeRays::Serialize and CSketchEffect::Serialize over
// CEdgeRayKeyRecords, src/effects/rays/).
//
// Input: a steering byte (bit 0: the sketch), then the archive bytes of one
// record.
//
// Checked besides crashes, hangs and over-allocation (a stored key count
// beyond the bytes left is refused before a key is kept):
// - a refused record throws CArchiveException (badSchema or endOfFile) and
//   keeps no key;
// - a read record stores again, and the stored record reads again to the
//   same bytes.

#include "FuzzSupport.h"

#include "effects/rays/EdgeRays.h"
#include "effects/rays/SketchEffect.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::unique_ptr<CObjectEffect> Make(bool sketch)
{
    if (sketch)
        return std::make_unique<CSketchEffect>(nullptr);
    return std::make_unique<CEdgeRays>(nullptr);
}

size_t KeyCount(const CObjectEffect& effect)
{
    if (const auto* sketch = dynamic_cast<const CSketchEffect*>(&effect))
        return sketch->GetKeys().size();
    return dynamic_cast<const CEdgeRays&>(effect).GetKeys().size();
}

bool Read(CObjectEffect& effect, std::span<const uint8_t> bytes)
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

std::vector<uint8_t> Store(CObjectEffect& effect)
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool sketch = (data[0] & 1) != 0;
    std::unique_ptr<CObjectEffect> effect = Make(sketch);
    if (!Read(*effect, std::span<const uint8_t>(data + 1, size - 1))) {
        if (KeyCount(*effect) != 0)
            Fail("a refused record kept %zu keys", KeyCount(*effect));
        return 0;
    }
    const std::vector<uint8_t> stored = Store(*effect);
    std::unique_ptr<CObjectEffect> again = Make(sketch);
    if (!Read(*again, stored))
        Fail("a stored record does not read again");
    if (Store(*again) != stored)
        Fail("a stored record reads back to other bytes");
    return 0;
}
