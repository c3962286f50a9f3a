#pragma once

// CharacterObjectRecord: the stored form of a 3D character's character
// object (field 5 of the character record): how its glyph is chosen (text,
// glyph ids, logical font), how it is extruded (corners, smoothness, scale
// vector with the depth), its advance and scale value, and, while the
// process-wide save-meshes switch is on, the extruded mesh itself, so that a
// message shows its 3D text even where the font is not installed. Layout:
// docs/formats/character-object.md.
//
// The record starts with its own signature: bytes that another program
// wrote for this field (its own library's record) do not carry it and are
// refused with CArchiveException badSchema, as are versions above
// kVersion, unknown flag bits, settings out of range, non-finite numbers and
// mesh indices outside the mesh. A short record throws endOfFile. Nothing is
// allocated by a stored count before its elements are read, and a refused
// record leaves the object as it was.

#include "core/types/FontRecords.h"

#include <cstdint>
#include <optional>

class CArchive;
class CCharacterObject;

namespace orvia {

class CharacterObjectRecord
{
public:
    static constexpr uint32_t kSignature = 0x3343524F;   // "ORC3"
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kHasFont = 0x1;
    static constexpr uint32_t kHasMesh = 0x2;
    static constexpr uint32_t kKnownFlags = kHasFont | kHasMesh;
    static constexpr uint32_t kMaxTextBytes = 16;
    static constexpr uint32_t kMaxGlyphIds = 64;
    static constexpr uint32_t kMaxMeshIndices = 65535;
    static constexpr uint32_t kMaxTriangles = 1u << 20;

    // Writes the object; its logical font is `font` (none for null).
    static void Store(CArchive& ar, const CCharacterObject& object, const LogFontA* font);
    // Reads a record into the object; *font receives the stored logical font
    // (nullopt without one), which the caller looks up among the installed
    // fonts. The object's font data pointer is not touched.
    static void Load(CArchive& ar, CCharacterObject* object, std::optional<LogFontA>* font);
};

} // namespace orvia
