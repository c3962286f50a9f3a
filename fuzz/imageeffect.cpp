// Fuzz target: the image-effect record as a 2D image stores it: the kind
// number, then the effect record (version, kind, reserved word) with the
// shared parameter record and the kind's own fields
// (src/effects/image/ImageEffect.h), the effect made by the application's
// maker: every kind it makes, the Flipboard's back picture and the Bulge's
// stored fields included.
//
// Input: the kind word and the effect record.
//
// Checked besides crashes: a kind the maker does not make is refused
// (nothing is read); a refused record throws CArchiveException or
// CFileException; an accepted record keeps its counts within their limits
// and stores a record that reads back into one storing the same bytes.

#include "FuzzSupport.h"

#include "effects/image/ImageEffect.h"
#include "effects/image/ImageEffectMaker.h"
#include "effects/image/AssembleParams.h"
#include "effects/image/CrumbleParams.h"
#include "effects/image/CurtainParams.h"
#include "effects/image/DetonateParams.h"
#include "effects/image/ExplosionParams.h"
#include "effects/image/FlipboardParams.h"
#include "effects/image/MatrixParams.h"
#include "effects/image/RippleParams.h"
#include "effects/image/VenetianParams.h"
#include "effects/image/WipePageParams.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::vector<uint8_t> Stored(orvia::CImageEffect& effect)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        effect.Serialize(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

bool Read(orvia::CImageEffect& effect, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        effect.Serialize(ar);
        ar.Abort();
        return true;
    } catch (CArchiveException e) {
        orvia::fuzz::Note("image effect record refused: %s", e.what());
    } catch (CFileException e) {
        orvia::fuzz::Note("image effect record refused by the file: %s", e.what());
    }
    return false;
}

void CheckLimits(const orvia::CImageEffect& effect)
{
    if (const auto* venetian = dynamic_cast<const orvia::CVenetianParams*>(&effect.Params()))
        if (venetian->m_nFolds < 0 || venetian->m_nFolds > 999)
            Fail("a Venetian effect of %d folds was kept", venetian->m_nFolds);
    auto grid = [](const char* kind, int32_t rows, int32_t columns, int32_t most) {
        if (rows < 1 || rows > most || columns < 1 || columns > most)
            Fail("a %s grid of %d x %d was kept", kind, rows, columns);
    };
    const orvia::CEffectParams2D* params = &effect.Params();
    if (const auto* p = dynamic_cast<const orvia::CExplosionParams*>(params))
        grid("Explosion", p->m_nLayers, p->m_nSections, 50);
    if (const auto* p = dynamic_cast<const orvia::CDetonateParams*>(params))
        grid("Detonate", p->m_nRows, p->m_nColumns, 60);
    if (const auto* p = dynamic_cast<const orvia::CCrumbleParams*>(params))
        grid("Crumble", p->m_nRows, p->m_nColumns, 60);
    if (const auto* p = dynamic_cast<const orvia::CAssembleParams*>(params))
        grid("Assemble", p->m_nRows, p->m_nColumns, 60);
    if (const auto* p = dynamic_cast<const orvia::CCurtainParams*>(params))
        grid("Curtain", p->m_nRows, p->m_nColumns, 60);
    if (const auto* p = dynamic_cast<const orvia::CRippleParams*>(params))
        grid("Ripple", p->m_nRows, p->m_nColumns, 60);
    if (const auto* p = dynamic_cast<const orvia::CMatrixParams*>(params))
        grid("Matrix", p->m_nRows, p->m_nColumns, 20);
    if (const auto* p = dynamic_cast<const orvia::CFlipboardParams*>(params)) {
        grid("Flipboard", p->m_nRows, p->m_nColumns, 40);
        if (p->m_pBackPicture && !p->HasValidPicture())
            Fail("a Flipboard back picture was kept with pixels that do not fit its size");
    }
    if (const auto* wipe = dynamic_cast<const orvia::CWipePageParams*>(&effect.Params()))
        if (wipe->m_nSoftness < 0 || wipe->m_nSoftness > 100)
            Fail("a Page Wipe softness of %d was kept", wipe->m_nSoftness);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    int32_t kind = 0;
    std::memcpy(&kind, data, 4);
    orvia::CImageEffectMaker maker;
    std::unique_ptr<orvia::IImageEffect> made = maker.Create(kind);
    if (!made) {
        orvia::fuzz::Note("kind %d is refused as an unknown kind", kind);
        return 0;
    }
    auto* effect = dynamic_cast<orvia::CImageEffect*>(made.get());
    if (!effect || effect->GetKind() != kind)
        Fail("the maker made no effect of kind %d", kind);
    if (!Read(*effect, std::span<const uint8_t>(data + 4, size - 4)))
        return 0;
    CheckLimits(*effect);
    const std::vector<uint8_t> once = Stored(*effect);
    std::unique_ptr<orvia::CImageEffect> again = orvia::CImageEffect::CreateEffect(kind);
    if (!Read(*again, once))
        Fail("a stored image effect record does not load");
    if (Stored(*again) != once)
        Fail("a stored image effect record reads back into one that stores differently");
    return 0;
}
