// Fuzz target: the record of a 3D character, versions 1 to 12
// (CCharacterPrimitive::Serialize, src/templates3d/characters/;
// docs/formats/character-3d.md), base primitive record first.
//
// Input: the archive bytes of one record. The last byte chooses whether the
// character is a glyph of a scene (which reads embedded pictures and checks
// its mesh count) or a template's format character.
//
// Checked besides crashes, hangs and over-allocation (stored counts and
// sizes allocate nothing by themselves):
// - a refused record throws CArchiveException, and a refused character is
//   linked to no glyph;
// - a read character follows no glyph until its glyph refresh resolves
//   the stored reference;
// - a read record stores again, and the stored record reads again.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "templates3d/characters/CharacterPrimitive.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::unique_ptr<CCharacterPrimitive> NewCharacter(bool sceneCharacter)
{
    auto character = std::make_unique<CCharacterPrimitive>(0, nullptr, nullptr, CCharacterPrimitive::kNoGlyphId,
                                                           CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
    character->SetSceneCharacter(sceneCharacter);
    return character;
}

bool Read(CCharacterPrimitive& character, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        character.Serialize(ar);
        ar.Abort();
        return true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("record refused: %s", e.what());
    } catch (const CFileException& e) {
        orvia::fuzz::Note("record refused by the file: %s", e.what());
    }
    if (character.GetGlyph())
        Fail("a refused character is linked to a glyph");
    return false;
}

std::vector<uint8_t> Store(CCharacterPrimitive& character)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        character.Serialize(ar);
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
    if (size == 0)
        return 0;
    const bool sceneCharacter = (data[size - 1] & 1) != 0;
    auto character = NewCharacter(sceneCharacter);
    if (!Read(*character, std::span<const uint8_t>(data, size - 1)))
        return 0;
    if (character->GetGlyph())
        Fail("a read character follows a glyph before its refresh");
    const std::vector<uint8_t> stored = Store(*character);
    auto again = NewCharacter(sceneCharacter);
    if (!Read(*again, stored))
        Fail("a stored record does not read again");
    return 0;
}

// Fontconfig keeps its configuration (allocated on the first font lookup) for
// the life of the process; the leak checker passes over what the library
// itself holds, and nothing else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
