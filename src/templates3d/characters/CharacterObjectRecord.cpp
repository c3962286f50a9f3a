#include "templates3d/characters/CharacterObjectRecord.h"

#include "core/types/CharacterObject.h"
#include "platform/archive/Archive.h"
#include "templates3d/common/RecordIo.h"

#include <cmath>
#include <cstring>

namespace orvia {

namespace {

[[noreturn]] void RefuseObject(CArchive& ar, const char* what)
{
    throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                            QStringLiteral("3D character object: %1").arg(QLatin1String(what)));
}

float ReadFiniteFloat(CArchive& ar)
{
    const float value = record::Read<float>(ar);
    if (!std::isfinite(value))
        RefuseObject(ar, "a number that is not finite");
    return value;
}

double ReadFiniteNumber(CArchive& ar)
{
    const double value = record::Read<double>(ar);
    if (!std::isfinite(value))
        RefuseObject(ar, "a number that is not finite");
    return value;
}

// The settings of the record, read into a copy first so that a refused record
// changes nothing.
struct StoredSettings
{
    std::string text;
    int32_t textFlags = 0;
    std::vector<uint16_t> glyphIds;
    int32_t vertical = 0, legacy = 0, fontSizeMethod = 0;
    uint32_t libraryVersion = 0;
    float cornerDepth = 0, maximumCornerDepth = 0, characterSpacing = 0, lineSpacing = 0;
    int32_t cornerLocation = 0, cornerStyle = 0, justification = 0;
    uint32_t smoothness = 5, textObjectFlags = 0, meshFlags = 0;
    double scale[3] = {1, 1, 0};
    double scaleValue = 1, advanceScale = 1;
    float advance[2] = {0, 0};
};

void LoadObjectMesh(CArchive& ar, CCharacterObject& mesh)
{
    const uint32_t vertexCount = record::Read<uint32_t>(ar);
    if (vertexCount > CharacterObjectRecord::kMaxMeshIndices)
        RefuseObject(ar, "too many mesh vertices");
    CSVectorArray vertices;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const float x = ReadFiniteFloat(ar), y = ReadFiniteFloat(ar), z = ReadFiniteFloat(ar);
        vertices.Add(CSVector(x, y, z));
    }
    const uint32_t normalCount = record::Read<uint32_t>(ar);
    if (normalCount > CharacterObjectRecord::kMaxMeshIndices)
        RefuseObject(ar, "too many mesh normals");
    CSVectorArray normals;
    for (uint32_t i = 0; i < normalCount; ++i) {
        const float x = ReadFiniteFloat(ar), y = ReadFiniteFloat(ar), z = ReadFiniteFloat(ar);
        normals.Add(CSVector(x, y, z));
    }
    const uint32_t triangleCount = record::Read<uint32_t>(ar);
    if (triangleCount > CharacterObjectRecord::kMaxTriangles)
        RefuseObject(ar, "too many mesh triangles");
    CMeshTriangleArray triangles;
    for (uint32_t t = 0; t < triangleCount; ++t) {
        uint16_t v[3], n[3];
        ar >> v[0] >> v[1] >> v[2] >> n[0] >> n[1] >> n[2];
        const uint32_t flags = record::Read<uint32_t>(ar);
        for (int k = 0; k < 3; ++k) {
            if (v[k] >= vertexCount || n[k] >= normalCount)
                RefuseObject(ar, "a triangle outside the mesh");
        }
        CMeshTriangle triangle(v[0], v[1], v[2], n[0], n[1], n[2]);
        triangle.SetFlags(flags);
        triangles.Add(triangle);
    }
    *mesh.GetVerticies() = std::move(vertices);
    *mesh.GetNormals() = std::move(normals);
    *mesh.GetTriangles() = std::move(triangles);
}

void StoreObjectMesh(CArchive& ar, const CCharacterObject& mesh)
{
    const CSVectorArray& vertices = *mesh.GetVerticies();
    const CSVectorArray& normals = *mesh.GetNormals();
    const CMeshTriangleArray& triangles = *mesh.GetTriangles();
    ar << static_cast<uint32_t>(vertices.GetSize());
    for (int32_t i = 0; i < vertices.GetSize(); ++i)
        ar << vertices.GetElement(i)->x << vertices.GetElement(i)->y << vertices.GetElement(i)->z;
    ar << static_cast<uint32_t>(normals.GetSize());
    for (int32_t i = 0; i < normals.GetSize(); ++i)
        ar << normals.GetElement(i)->x << normals.GetElement(i)->y << normals.GetElement(i)->z;
    ar << static_cast<uint32_t>(triangles.GetSize());
    for (int32_t t = 0; t < triangles.GetSize(); ++t) {
        const CMeshTriangle& triangle = *triangles.GetElement(t);
        const uint16_t* v = triangle.GetVertexArray();
        const uint16_t* n = triangle.GetNormalArray();
        ar << v[0] << v[1] << v[2] << n[0] << n[1] << n[2] << triangle.GetFlags();
    }
}

} // namespace

void CharacterObjectRecord::Store(CArchive& ar, const CCharacterObject& object, const LogFontA* font)
{
    const bool mesh = CTextObject::GetSaveMeshes() && object.GetMeshElementCount() > 0;
    const uint32_t flags = (font ? kHasFont : 0) | (mesh ? kHasMesh : 0);
    ar << kSignature << kVersion << flags;
    ar << object.GetText() << object.GetTextSetFlags();
    ar << static_cast<uint32_t>(object.GetGlyphIdCount());
    for (int32_t i = 0; i < object.GetGlyphIdCount(); ++i)
        ar << object.GetGlyphID(i);
    ar << object.Vertical() << object.Legacy() << object.Version() << object.FontSizeNewMethod();
    ar << object.GetCornerDepth() << object.GetCornerLocation() << object.GetCornerStyle()
       << object.GetCurveSmoothness() << object.GetMaximumCornerDepth();
    ar << object.GetInterCharacterSpacing() << object.GetInterLineSpacing() << object.GetJustification();
    ar << (object.GetTextFlags() & ~CTextObject::kGeometryInvalid);
    const CVector scale = object.GetScale();
    ar << scale.x << scale.y << scale.z << object.GetScaleValue(true) << object.GetScaleValue(false);
    ar << object.GetAdvanceWidth() << object.GetAdvanceHeight();
    ar << (object.GetMeshFlags() & ~CMeshObject::kSaveMesh);
    if (font)
        record::StoreLogFont(ar, *font);
    if (mesh)
        StoreObjectMesh(ar, object);
}

void CharacterObjectRecord::Load(CArchive& ar, CCharacterObject* object, std::optional<LogFontA>* font)
{
    if (record::Read<uint32_t>(ar) != kSignature)
        RefuseObject(ar, "not a record of this program (another library's bytes)");
    const uint32_t version = record::Read<uint32_t>(ar);
    if (version == 0 || version > kVersion)
        RefuseObject(ar, "a version this program does not read");
    const uint32_t flags = record::Read<uint32_t>(ar);
    if ((flags & ~kKnownFlags) != 0)
        RefuseObject(ar, "unknown flags");

    StoredSettings s;
    ar >> s.text;
    if (s.text.size() > kMaxTextBytes)
        RefuseObject(ar, "a text longer than a character code");
    ar >> s.textFlags;
    const uint32_t glyphIds = record::Read<uint32_t>(ar);
    if (glyphIds > kMaxGlyphIds)
        RefuseObject(ar, "too many glyph ids");
    for (uint32_t i = 0; i < glyphIds; ++i)
        s.glyphIds.push_back(record::Read<uint16_t>(ar));
    ar >> s.vertical >> s.legacy >> s.libraryVersion >> s.fontSizeMethod;
    s.cornerDepth = ReadFiniteFloat(ar);
    ar >> s.cornerLocation >> s.cornerStyle >> s.smoothness;
    s.maximumCornerDepth = ReadFiniteFloat(ar);
    if (s.cornerDepth < 0 || s.cornerLocation < CTextObject::kFrontFaceOnly || s.cornerLocation > CTextObject::kBothFaces
        || s.cornerStyle < CTextObject::kSquare || s.cornerStyle > CTextObject::kStepUp || s.smoothness == 0)
        RefuseObject(ar, "extrusion settings out of range");
    s.characterSpacing = ReadFiniteFloat(ar);
    s.lineSpacing = ReadFiniteFloat(ar);
    ar >> s.justification >> s.textObjectFlags;
    for (double& component : s.scale)
        component = ReadFiniteNumber(ar);
    s.scaleValue = ReadFiniteNumber(ar);
    s.advanceScale = ReadFiniteNumber(ar);
    s.advance[0] = ReadFiniteFloat(ar);
    s.advance[1] = ReadFiniteFloat(ar);
    ar >> s.meshFlags;
    std::optional<LogFontA> storedFont;
    if (flags & kHasFont)
        storedFont = record::LoadLogFont(ar);
    CCharacterObject mesh;
    if (flags & kHasMesh)
        LoadObjectMesh(ar, mesh);

    // Everything read: the object takes it.
    object->SetText(s.text, s.textFlags);
    object->ClearGlyphIds();
    for (uint16_t id : s.glyphIds)
        object->AddGlyphId(id);
    object->Vertical(s.vertical);
    object->Legacy(s.legacy);
    object->Version(s.libraryVersion);
    object->FontSizeNewMethod(s.fontSizeMethod);
    object->SetCornerDepth(s.cornerDepth);
    object->SetCornerLocation(s.cornerLocation);
    object->SetCornerStyle(s.cornerStyle);
    object->SetCurveSmoothness(s.smoothness);
    object->SetMaximumCornerDepth(s.maximumCornerDepth);
    object->SetInterCharacterSpacing(s.characterSpacing);
    object->SetInterLineSpacing(s.lineSpacing);
    object->SetJustification(s.justification);
    object->SetScale(s.scale[0], s.scale[1], s.scale[2]);
    object->SetScaleValue(s.scaleValue, s.advanceScale);
    object->SetAdvance(s.advance[0], s.advance[1]);
    *object->GetVerticies() = std::move(*mesh.GetVerticies());
    *object->GetNormals() = std::move(*mesh.GetNormals());
    *object->GetTriangles() = std::move(*mesh.GetTriangles());
    // The mesh read is the geometry of these settings: valid unless none came.
    if (s.textObjectFlags & CTextObject::kAdjustSpacingForCorners)
        object->SetAdjustSpacingForCorners();
    else
        object->ClearAdjustSpacingForCorners();
    if (s.textObjectFlags & CTextObject::kScaleCorners)
        object->SetScaleCorners();
    else
        object->ClearScaleCorners();
    if (flags & kHasMesh)
        object->ClearGeometryInvalid();
    else
        object->SetGeometryInvalid();
    *font = storedFont;
}

} // namespace orvia
