// Fuzz target: the stored particle system, versions 1 and 2 of its record
// with its key records (CParticleSystem::Serialize, src/effects/particles/).
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation (a stored key count
// is refused before anything is made for it):
// - a refused record throws CArchiveException (badSchema or endOfFile) and
//   leaves the system as it was made;
// - a read record's buffers hold one entry per particle of its count (a
//   count below 1 or above the limit, or a picture that cannot be read,
//   keeps the buffers it had);
// - a read record stores again, and the stored record reads again to the
//   same bytes.

#include "FuzzSupport.h"

#include "effects/particles/ParticleSystem.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

bool Read(CParticleSystem& particles, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        particles.Serialize(ar);
        ar.Abort();
        return true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("record refused: %s", e.what());
        if (e.m_cause != CArchiveException::badSchema && e.m_cause != CArchiveException::endOfFile)
            Fail("a refused record threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
    }
    return false;
}

std::vector<uint8_t> Store(CParticleSystem& particles)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        particles.Serialize(ar);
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
    CParticleSystem particles(nullptr, nullptr);
    if (!Read(particles, std::span<const uint8_t>(data, size))) {
        if (particles.GetCount() != 500 || !particles.GetKeys().empty())
            Fail("a refused record changed the system");
        return 0;
    }
    // A count outside 1..kMaxCount, or a picture that cannot be read, keeps
    // the buffers the system was made with.
    const size_t held = particles.GetParticles().size();
    if ((held != static_cast<size_t>(particles.GetCount()) && held != 500u) || particles.GetPositions().size() != held * 12 ||
        particles.GetTexCoords().size() != held * 8 || particles.GetColours().size() != held * 16)
        Fail("the buffers do not hold the count of particles");
    const std::vector<uint8_t> stored = Store(particles);
    CParticleSystem again(nullptr, nullptr);
    if (!Read(again, stored))
        Fail("a stored record does not read again");
    if (Store(again) != stored)
        Fail("a stored record reads back to other bytes");
    return 0;
}
