// Fuzz target: an advanced text effect pair as a ".tfx" file and inside a
// stored template (TextFXPair::Load, src/templates3d/textfx/;
// docs/formats/text-fx.md).
//
// Input: the bytes of one ".tfx" file.
//
// Checked besides crashes, hangs and over-allocation (a record size of
// 0xFFFFFFFF allocates nothing):
// - a refused pair throws CArchiveException badSchema and leaves the pair
//   loaded into as it was;
// - a read pair's two texts end inside their fields;
// - a read pair stores again, and the stored pair reads again to the same
//   bytes.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "templates3d/textfx/TextFXPair.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

bool Read(TextFXPair& pair, std::span<const uint8_t> bytes)
{
    const TextFXPair before = pair;
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        pair.Load(ar);
        ar.Abort();
        return true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("pair refused: %s", e.what());
        if (e.m_cause != CArchiveException::badSchema)
            Fail("a refused pair threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
    }
    if (pair.in.ToBytes() != before.in.ToBytes() || pair.out.ToBytes() != before.out.ToBytes())
        Fail("a refused pair changed the records");
    return false;
}

std::vector<uint8_t> Store(const TextFXPair& pair)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        pair.Store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

void Check(const TextFXParams& record)
{
    if (!std::memchr(record.szName, '\0', sizeof(record.szName)))
        Fail("a read effect name has no end");
    if (!std::memchr(record.szTransform, '\0', sizeof(record.szTransform)))
        Fail("a read transformation name has no end");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextFXPair pair;
    if (!Read(pair, std::span<const uint8_t>(data, size)))
        return 0;
    Check(pair.in);
    Check(pair.out);
    const std::vector<uint8_t> stored = Store(pair);
    TextFXPair again;
    if (!Read(again, stored))
        Fail("a stored pair does not read again");
    if (Store(again) != stored)
        Fail("a stored pair reads back to other bytes");
    return 0;
}
