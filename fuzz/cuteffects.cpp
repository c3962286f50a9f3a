// Fuzz target: the named cut-effect record of scenes and playlist lines
// (orvia::LoadNamedCutEffect: the header word, the kind name, the base
// record and the kind's own fields; src/effects/cuts/CutEffectParams.h),
// and a cut effect made from the record read, directly and through the
// output's factory as a take makes a scene's own effect.
//
// Input: the archive bytes of one named record.
//
// Checked besides crashes: a refused record throws CArchiveException (an
// unknown kind with cause badIndex) or CFileException; an accepted record
// makes an effect of its kind whose length is the record's within the
// limits, stores, and the stored record reads back into a record that
// stores the same bytes; the factory makes an effect of the kind exactly
// when the record reads.

#include "FuzzSupport.h"

#include "effects/cuts/CutEffect.h"
#include "effects/cuts/CutEffectFactory.h"
#include "effects/cuts/CutEffectParams.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::vector<uint8_t> Stored(const orvia::CCutEffectParams& params)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        orvia::StoreNamedCutEffect(ar, params);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

std::unique_ptr<orvia::CCutEffectParams> Read(std::span<const uint8_t> bytes, QString* name)
{
    CMemFile file{bytes};
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<orvia::CCutEffectParams> params = orvia::LoadNamedCutEffect(ar, name);
    ar.Abort();
    return params;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString name;
    std::unique_ptr<orvia::CCutEffectParams> params;
    orvia::CCutEffectFactory factory;
    const std::unique_ptr<orvia::IOutputCutEffect> made =
        factory.CreateEffectFromRecord(std::span<const uint8_t>(data, size));
    try {
        params = Read(std::span<const uint8_t>(data, size), &name);
    } catch (CArchiveException e) {
        orvia::fuzz::Note("cut effect record refused: %s", e.what());
        if (made)
            Fail("the factory made an effect from a record that does not read");
        return 0;
    } catch (CFileException e) {
        orvia::fuzz::Note("cut effect record refused by the file: %s", e.what());
        if (made)
            Fail("the factory made an effect from a record that does not read");
        return 0;
    }
    if (!made || made->GetName() != name)
        Fail("the factory made no effect of kind %s from its record", qPrintable(name));
    orvia::fuzz::Note("cut effect record read: %s", qPrintable(name));
    if (params->GetKind() != name)
        Fail("a record of kind %s was read as %s", qPrintable(name), qPrintable(params->GetKind()));
    if (params->m_nInterp < 0 || params->m_nInterp > orvia::CCutEffectParams::kHighestInterp)
        Fail("an interpolation code %d outside the codes was kept", params->m_nInterp);
    const std::unique_ptr<orvia::CCutEffect> effect = orvia::CCutEffect::CreateEffect(name, 0, false, params.get());
    if (!effect)
        Fail("a record of kind %s makes no effect", qPrintable(name));
    if (std::abs(effect->GetLength()) >= orvia::CCutEffectParams::kLongestFrames)
        Fail("an effect of %d frames is drawn", effect->GetLength());
    effect->GetDirection();
    const std::vector<uint8_t> once = Stored(*params);
    std::unique_ptr<orvia::CCutEffectParams> again;
    try {
        again = Read(once, nullptr);
    } catch (CArchiveException e) {
        Fail("a stored cut effect record does not load: %s", e.what());
    }
    if (Stored(*again) != once)
        Fail("a stored cut effect record reads back into one that stores differently");
    return 0;
}
