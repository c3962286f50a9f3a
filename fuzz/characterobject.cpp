// Fuzz target: the character-object record of a 3D character (field 5 of the
// character record), CharacterObjectRecord::Load (src/templates3d/characters/).
//
// Input: the archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException (badSchema or endOfFile) or
//   CFileException, and leaves the object as it was (no mesh, no text);
// - a read record's mesh indexes only its own vertices and normals, and its
//   settings are in range;
// - a read record stores again, and the stored record reads again to the
//   same bytes.

#include "FuzzSupport.h"

#include "core/types/CharacterObject.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "templates3d/characters/CharacterObjectRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

bool Read(CCharacterObject& object, std::optional<orvia::LogFontA>& font, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        orvia::CharacterObjectRecord::Load(ar, &object, &font);
        ar.Abort();
        return true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("record refused: %s", e.what());
        if (e.m_cause != CArchiveException::badSchema && e.m_cause != CArchiveException::endOfFile)
            Fail("a refused record threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
    } catch (const CFileException& e) {
        orvia::fuzz::Note("record refused by the file: %s", e.what());
    }
    if (object.GetMeshElementCount() != 0 || !object.GetText().empty())
        Fail("a refused record changed the object");
    return false;
}

std::vector<uint8_t> Store(const CCharacterObject& object, const std::optional<orvia::LogFontA>& font)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        orvia::CharacterObjectRecord::Store(ar, object, font ? &*font : nullptr);
        ar.Close();
    }
    const auto data = file.GetData();
    return std::vector<uint8_t>(data.begin(), data.end());
}

void Check(const CCharacterObject& object)
{
    const int32_t vertices = object.GetVerticies()->GetSize();
    const int32_t normals = object.GetNormals()->GetSize();
    const CMeshTriangleArray& triangles = *object.GetTriangles();
    for (int32_t t = 0; t < triangles.GetSize(); ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            if (triangles.GetElement(t)->GetVertexArray()[corner] >= vertices
                || triangles.GetElement(t)->GetNormalArray()[corner] >= normals)
                Fail("a read triangle indexes outside its mesh");
        }
    }
    if (object.GetCornerStyle() < 0 || object.GetCornerStyle() > 5 || object.GetCornerLocation() < 0
        || object.GetCornerLocation() > 2 || object.GetCurveSmoothness() == 0)
        Fail("a read record has extrusion settings out of range");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCharacterObject object;
    std::optional<orvia::LogFontA> font;
    if (!Read(object, font, std::span<const uint8_t>(data, size)))
        return 0;
    Check(object);
    const std::vector<uint8_t> stored = Store(object, font);
    CCharacterObject again;
    std::optional<orvia::LogFontA> againFont;
    if (!Read(again, againFont, stored))
        Fail("a stored record does not read again");
    if (Store(again, againFont) != stored)
        Fail("a stored record reads back to other bytes");
    return 0;
}
