// Fuzz target: the stored advanced text effects, the in and out records of
// a 3D text or a text window and of ".tfx" files
// (CAdvncdTextFX::SerializeRecords, src/effects/textfx/;
// docs/formats/textfx.md).
//
// Input: the archive bytes of one stored form.
//
// Checked besides crashes, hangs and over-allocation (a stored record size
// beyond the bytes left is refused before anything is read):
// - a refused form throws CArchiveException with bad schema and leaves both
//   records as they were;
// - the names read are at most their fields long;
// - a read form stores again, and the stored form reads again to the same
//   bytes; a generator over the read records answers its scope and blur.

#include "FuzzSupport.h"

#include "effects/textfx/AdvncdTextFX.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;
using orvia::effects::TextFXParams;

namespace {

bool Read(TextFXParams& in, TextFXParams& out, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        CAdvncdTextFX::SerializeRecords(ar, in, out);
        ar.Abort();
        return true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("form refused: %s", e.what());
        if (e.m_cause != CArchiveException::badSchema && e.m_cause != CArchiveException::endOfFile)
            Fail("a refused form threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
    }
    return false;
}

std::vector<uint8_t> Store(TextFXParams& in, TextFXParams& out)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CAdvncdTextFX::SerializeRecords(ar, in, out);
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
    TextFXParams in;
    TextFXParams out;
    in.Reset();
    out.Reset();
    const TextFXParams fresh = in;
    if (!Read(in, out, std::span<const uint8_t>(data, size))) {
        if (!(in == fresh) || !(out == fresh))
            Fail("a refused form changed the records");
        return 0;
    }
    if (in.Name().size() > static_cast<qsizetype>(TextFXParams::kNameBytes) ||
        out.Transformation().size() > static_cast<qsizetype>(TextFXParams::kTransformationBytes))
        Fail("a name reads past its field");
    CAdvncdTextFX fx(&in, &out, nullptr);
    int32_t h = 0;
    int32_t v = 0;
    (void)fx.IsPerRow();
    (void)fx.IsPerTemplate();
    (void)fx.GetBlurSize(&h, &v);
    const std::vector<uint8_t> stored = Store(in, out);
    TextFXParams againIn = fresh;
    TextFXParams againOut = fresh;
    if (!Read(againIn, againOut, stored))
        Fail("a stored form does not read again");
    if (Store(againIn, againOut) != stored)
        Fail("a stored form reads back to other bytes");
    return 0;
}
