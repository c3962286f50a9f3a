// CCharacterPrimitive: the stored record of a type-1 primitive in the node
// stream (docs/formats/character-3d.md): after the base primitive record, the
// character's version, flags, code, character object (our own record,
// CharacterObjectRecord), three surfaces with their texture layers, polygon
// lists, mesh and polygon counts, movie, own vertex buffer, scale vector,
// glyph reference and texture transforms. Storing writes version 12; loading
// reads versions up to 12.

#include "templates3d/characters/CharacterPrimitive.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include "core/types/FontData.h"
#include "platform/archive/Archive.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "render/3DTextVBO.h"
#include "render/PixelBlock.h"
#include "render/TexData.h"
#include "render/TextureManager.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterObjectRecord.h"
#include "templates3d/characters/GlyphSource.h"
#include "scene/ports/PluginTextures.h"
#include "templates3d/common/EmbeddedMediaPath.h"
#include "templates3d/common/RecordIo.h"
#include "templates3d/ports/CharacterMoviePlayback.h"
#include "templates3d/ports/TemplateMediaFolders.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/RichTextGlyph.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

using orvia::SurfaceLayer;

// Record flags (field 2).
constexpr uint32_t kEmbedGeometry = 0x1;
constexpr uint32_t kKindPicture = 0x2;
constexpr uint32_t kKindMovie = 0x4;
constexpr uint32_t kClippedH = 0x8;
constexpr uint32_t kClippedV = 0x10;
// Versions at which fields arrive.
constexpr uint32_t kWideCodeVersion = 2;
constexpr uint32_t kMovieVersion = 3;
constexpr uint32_t kBufferVersion = 4;
constexpr uint32_t kSurfacesVersion = 5;
constexpr uint32_t kModesVersion = 6;
constexpr uint32_t kFlagsVersion = 7;
constexpr uint32_t kScaleVersion = 8;
constexpr uint32_t kExtensionVersion = 9;
constexpr uint32_t kGlyphReferenceVersion = 10;
constexpr uint32_t kTransformVersion = 11;
constexpr uint32_t kWideNameVersion = 12;
// The layer extension block this program writes: layer id and GUID.
constexpr uint32_t kExtensionLength = 20;
constexpr uint32_t kMaxExtensionLength = 1u << 16;
constexpr uint32_t kMaxReservedLength = 1u << 16;
constexpr int32_t kMaxLastLayer = 63;
constexpr int32_t kMaxEmbeddedSide = 16384;
constexpr std::size_t kCharacterLinkTextLimit = SurfaceLayer::kLinkTextChars - 1;
constexpr uint32_t kTextureTransformSets = 1;
// The largest font height a stored character may ask for, in pixels: far
// above any on-air size, well below what the font metrics can measure.
constexpr int32_t kMaxStoredFontHeight = 1 << 15;
// Generation modes a stored reflection or projection flag stands for.
constexpr int32_t kSphereMapBaseVersion = 14;

[[noreturn]] void RefuseCharacter(CArchive& ar, const QString& what)
{
    throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName, QStringLiteral("3D character: ") + what);
}

std::string CharacterLinkText(CArchive& ar)
{
    std::string name;
    ar >> name;
    if (name.size() > kCharacterLinkTextLimit)
        name.resize(kCharacterLinkTextLimit);
    return name;
}

uint32_t StoredBool(bool value)
{
    return value ? 1u : 0u;
}

void WriteColour(CArchive& ar, const std::array<float, 4>& colour)
{
    for (float component : colour)
        ar << component;
}

void ReadColour(CArchive& ar, std::array<float, 4>& colour)
{
    for (float& component : colour)
        ar >> component;
}

// An embedded picture: width, height, then four bytes a pixel.
void WritePixels(CArchive& ar, const SurfaceLayer& layer)
{
    const PixelBlock& block = *layer.pixels;
    ar << static_cast<uint32_t>(block.nTexWidth) << static_cast<uint32_t>(block.nTexHeight);
    const std::size_t pixels = static_cast<std::size_t>(block.nTexWidth) * static_cast<std::size_t>(block.nTexHeight);
    for (std::size_t p = 0; p < pixels; ++p) {
        const uint8_t* source = block.pBits + p * static_cast<std::size_t>(layer.bytesPerPixel);
        const uint8_t pixel[4] = {source[0], source[1], source[2], layer.bytesPerPixel == 4 ? source[3] : uint8_t{0xFF}};
        ar.Write(pixel, sizeof(pixel));
    }
}

void ReadPixels(CArchive& ar, SurfaceLayer& layer)
{
    const uint32_t width = orvia::record::Read<uint32_t>(ar);
    const uint32_t height = orvia::record::Read<uint32_t>(ar);
    if (width < 1 || height < 1 || width > static_cast<uint32_t>(kMaxEmbeddedSide)
        || height > static_cast<uint32_t>(kMaxEmbeddedSide)
        || PixelBlock::ByteCount(static_cast<int32_t>(width), static_cast<int32_t>(height), 4) == 0)
        RefuseCharacter(ar, QStringLiteral("an embedded picture of %1 x %2").arg(width).arg(height));
    orvia::PixelBlockPtr block(
        PixelBlock::Create(static_cast<int32_t>(width), static_cast<int32_t>(height), 4));
    if (!block)
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName);
    // Row by row, so that a record that ends early stops before the whole block is read.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (uint32_t y = 0; y < height; ++y) {
        if (ar.Read(block->pBits + y * rowBytes, rowBytes) != rowBytes)
            throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
    layer.pixels = std::move(block);
    layer.bytesPerPixel = 4;
    layer.flags |= SurfaceLayer::kDecodedPixels;
}

bool EmbedsPixels(const SurfaceLayer& layer, uint32_t embedTextures, bool sceneCharacter)
{
    return layer.textureType == SurfaceLayer::kPicture && !layer.fileName.isEmpty() && embedTextures != 0
        && sceneCharacter;
}

} // namespace

uint32_t CCharacterPrimitive::GetRecordFlags() const
{
    uint32_t flags = (GetOptionWord() & 1) != 0 ? kEmbedGeometry : 0;
    if (m_nKind == kPicture)
        flags |= kKindPicture;
    if (m_nKind == kMovie)
        flags |= kKindMovie;
    if (m_bClippedH)
        flags |= kClippedH;
    if (m_bClippedV)
        flags |= kClippedV;
    return flags;
}

void CCharacterPrimitive::SetRecordFlags(uint32_t flags)
{
    // The embed-geometry bit travels in the base record too, which has set it already.
    m_nKind = (flags & kKindPicture) ? kPicture : (flags & kKindMovie) ? kMovie : kGlyph;
    m_bClippedH = (flags & kClippedH) != 0;
    m_bClippedV = (flags & kClippedV) != 0;
}

void CCharacterPrimitive::StoreSurfaces(CArchive& ar) const
{
    for (int32_t surface = 0; surface < GetSurfaceCount(); ++surface) {
        const SurfaceLayer* own = m_surfaces.Surface(surface);
        WriteColour(ar, own->ambient);
        WriteColour(ar, own->diffuse);
        WriteColour(ar, own->specular);
        WriteColour(ar, own->emission);
        ar << own->shininess << StoredBool(own->colourFlag);
        const int32_t last = std::max(0, m_surfaces.LayerCount(surface) - 1);
        ar << last;
        const SurfaceLayer* layer = own;
        for (int32_t i = 0; i <= last && layer; ++i, layer = layer->next.get()) {
            ar << layer->textureType << layer->fileName << StoredBool(layer->rgba);
            ar << layer->resizeX << layer->resizeY << layer->sourceWord;
            ar << layer->extentX << layer->extentY << layer->offsetX << layer->offsetY << layer->rotation
               << layer->transparency;
            ar << StoredBool(layer->reflection) << StoredBool(layer->projection) << StoredBool(layer->extendToAll)
               << StoredBool(layer->horizontalFlip) << StoredBool(layer->verticalFlip);
            ar << static_cast<uint32_t>(layer->environmentMode);
            ar << layer->linkTexts[0] << layer->linkTexts[1] << layer->linkWords[0] << layer->linkTexts[2]
               << layer->linkWords[1];
            ar << layer->wrapMode << layer->generationMode;
            if (EmbedsPixels(*layer, m_recordEmbedTextures, IsSceneCharacter())) {
                ar << StoredBool(layer->pixels != nullptr);
                if (layer->pixels)
                    WritePixels(ar, *layer);
            }
            if (layer->textureType == SurfaceLayer::kRamp) {
                ar.Write(layer->ramp.data(), sizeof(layer->ramp));
                ar << layer->anchorCount;
            }
            ar << kExtensionLength << layer->layerId;
            ar.Write(layer->pluginGuid.data(), layer->pluginGuid.size());
        }
    }
}

bool CCharacterPrimitive::ResolveMovedTexture(QString& path, const QString& category)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    // The message's own list of its texture files first, then the file's
    // name in the media folder of its kind.
    QString listed = path;
    if (ResolveTextureFileNameW(listed) && listed != path && QFileInfo::exists(listed)) {
        path = listed;
        return true;
    }
    const orvia::ITemplateMediaFolders* folders = orvia::Service<orvia::ITemplateMediaFolders>();
    if (!folders)
        return false;
    QString bare = path;
    bare.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bare = bare.mid(bare.lastIndexOf(QLatin1Char('/')) + 1);
    const QString found = ResolveEmbeddedMedia(bare, folders->GetMediaFolder(category));
    if (found.isEmpty())
        return false;
    CLogger::Instance().Log(3, "Primitive Load", "Updating texture path from \"%s\" to \"%s\"",
                            path.toUtf8().constData(), found.toUtf8().constData());
    path = found;
    return true;
}

void CCharacterPrimitive::LoadLayerTexture(SurfaceLayer& layer, int32_t surface, int32_t index, uint32_t version,
                                           uint32_t embedTextures)
{
    if (layer.fileName.isEmpty())
        return;
    auto fetch = [&] {
        TexData record;
        uint32_t flags = 0;
        if (!LoadPoolTexture(layer.fileName, &record, layer.rgba, &flags))
            return;
        layer.texture = record.TextureName();
        layer.hasTexture = layer.texture != 0;
        layer.pooled = true;
        layer.realised = layer.hasTexture;
        CLogger::Instance().Log(1, "Textures", "Retrieved %s for character %d surf=%d,layer=%d",
                                layer.fileName.toLatin1().constData(), m_nCharCode, surface, index);
    };
    switch (layer.textureType) {
    case SurfaceLayer::kImageFile:
        // A file the message carries is looked up in the pool by its name
        // as stored; any other may have moved with the media.
        if (embedTextures == 0)
            ResolveMovedTexture(layer.fileName, QStringLiteral("IMAGES"));
        fetch();
        break;
    case SurfaceLayer::kMovieFile:
        ResolveMovedTexture(layer.fileName, QStringLiteral("MOVIES"));
        break;
    case SurfaceLayer::kLiveSource: {
        // "Name{GUID}": the plug-in's texture under the GUID the host gives
        // it for this run; the plug-in object may turn the picture over.
        orvia::IPluginTextureHost* host = orvia::Service<orvia::IPluginTextureHost>();
        if (host) {
            QString name, guid;
            if (orvia::SplitNameAndGuid(layer.fileName, &name, &guid)) {
                if (const orvia::IPluginTextureSource* source = host->FindPluginObjectByName(name)) {
                    const uint32_t flags = source->GetFlags();
                    if (flags & orvia::IPluginTextureSource::kFlipVToggle)
                        layer.verticalFlip = !layer.verticalFlip;
                    if (flags & orvia::IPluginTextureSource::kFlipHToggle)
                        layer.horizontalFlip = !layer.horizontalFlip;
                }
            }
            layer.fileName = host->ResolvePluginTextureName(layer.fileName);
        }
        layer.flags |= SurfaceLayer::kPluginLayer;
        fetch();
        break;
    }
    default:
        break;
    }
    (void)version;
}

void CCharacterPrimitive::LoadSurfaces(CArchive& ar, uint32_t version, uint32_t embedTextures)
{
    const int32_t baseVersion = GetProcessedRecordVersion();
    int32_t live = 0;
    // Read into fresh surfaces: a refused record leaves the character's as they were.
    orvia::CharacterSurfaces loaded;
    for (int32_t surface = 0; surface < GetSurfaceCount(); ++surface) {
        SurfaceLayer* own = loaded.Surface(surface);
        ReadColour(ar, own->ambient);
        ReadColour(ar, own->diffuse);
        ReadColour(ar, own->specular);
        ReadColour(ar, own->emission);
        ar >> own->shininess;
        own->colourFlag = orvia::record::Read<uint32_t>(ar) == 1;
        const int32_t last = orvia::record::Read<int32_t>(ar);
        if (last < 0 || last > kMaxLastLayer)
            RefuseCharacter(ar, QStringLiteral("%1 texture layers on one surface").arg(static_cast<int64_t>(last) + 1));
        SurfaceLayer* layer = own;
        for (int32_t i = 0; i <= last; ++i) {
            ar >> layer->textureType;
            if (version >= kWideNameVersion) {
                ar >> layer->fileName;
            } else {
                std::string narrow;
                ar >> narrow;
                layer->fileName = QString::fromLatin1(narrow.c_str());
            }
            layer->rgba = orvia::record::Read<uint32_t>(ar) == 1;
            ar >> layer->resizeX >> layer->resizeY;
            if (version >= kFlagsVersion)
                ar >> layer->sourceWord;
            ar >> layer->extentX >> layer->extentY >> layer->offsetX >> layer->offsetY >> layer->rotation
                >> layer->transparency;
            layer->reflection = orvia::record::Read<uint32_t>(ar) != 0;
            layer->projection = orvia::record::Read<uint32_t>(ar) != 0;
            layer->extendToAll = orvia::record::Read<uint32_t>(ar) != 0;
            layer->handleWord = 0;
            layer->horizontalFlip = orvia::record::Read<uint32_t>(ar) != 0;
            layer->verticalFlip = orvia::record::Read<uint32_t>(ar) != 0;
            layer->environmentMode = static_cast<int32_t>(orvia::record::Read<uint32_t>(ar));
            layer->linkTexts[0] = CharacterLinkText(ar);
            layer->linkTexts[1] = CharacterLinkText(ar);
            ar >> layer->linkWords[0];
            layer->linkTexts[2] = CharacterLinkText(ar);
            ar >> layer->linkWords[1];
            if (layer->IsLive())
                ++live;
            if (layer->reflection)
                layer->generationMode = baseVersion < kSphereMapBaseVersion ? GL_REFLECTION_MAP : GL_SPHERE_MAP;
            if (layer->projection)
                layer->generationMode = GL_EYE_LINEAR;
            if (version >= kModesVersion)
                ar >> layer->wrapMode >> layer->generationMode;
            if (version >= kFlagsVersion && EmbedsPixels(*layer, embedTextures, IsSceneCharacter())
                && orvia::record::Read<uint32_t>(ar) != 0)
                ReadPixels(ar, *layer);
            if (version >= kExtensionVersion) {
                if (layer->textureType == SurfaceLayer::kRamp) {
                    if (ar.Read(layer->ramp.data(), sizeof(layer->ramp)) != sizeof(layer->ramp))
                        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
                    ar >> layer->anchorCount;
                }
                const uint32_t length = orvia::record::Read<uint32_t>(ar);
                if (length > kMaxExtensionLength)
                    RefuseCharacter(ar, QStringLiteral("a layer extension of %1 bytes").arg(length));
                uint32_t left = length;
                if (left >= 4) {
                    ar >> layer->layerId;
                    left -= 4;
                }
                if (left >= layer->pluginGuid.size()) {
                    if (ar.Read(layer->pluginGuid.data(), layer->pluginGuid.size()) != layer->pluginGuid.size())
                        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
                    left -= static_cast<uint32_t>(layer->pluginGuid.size());
                }
                orvia::record::Skip(ar, left);
            }
            if (i < last)
                layer = loaded.Append(surface);
        }
    }
    // Everything read: the character's old layers go, the new ones come in.
    ReleaseAllTextures();
    for (int32_t surface = 0; surface < GetSurfaceCount(); ++surface) {
        SurfaceLayer* target = m_surfaces.Surface(surface);
        SurfaceLayer* source = loaded.Surface(surface);
        target->ambient = source->ambient;
        target->diffuse = source->diffuse;
        target->specular = source->specular;
        target->emission = source->emission;
        target->shininess = source->shininess;
        target->colourFlag = source->colourFlag;
        for (SurfaceLayer* from = source; from; from = from->next.get()) {
            SurfaceLayer* to = from == source ? target : m_surfaces.Append(surface);
            to->CopySettingsFrom(*from);
            to->fileName = from->fileName;
            to->flags = from->flags;
            to->pixels = std::move(from->pixels);
            to->bytesPerPixel = from->bytesPerPixel;
            to->layerId = from->layerId;
            to->pluginGuid = from->pluginGuid;
            to->handleWord = 0;
            LoadLayerTexture(*to, surface, to->Index(), version, embedTextures);
            if (to->textureType == SurfaceLayer::kRamp && version >= kExtensionVersion) {
                TexData record;
                QString name;
                if (orvia::ServiceOrDefault<CTextureManager>().GetRampTexture(&record, &name, nullptr, to->ramp.data(),
                                                                ROVUColorGradient::DrawingCase(to->ramp.data()))) {
                    to->fileName = name;
                    to->texture = record.TextureName();
                    to->hasTexture = to->texture != 0;
                    to->pooled = true;
                    to->realised = to->hasTexture;
                }
                to->rgba = false;
                to->flags |= SurfaceLayer::kDecodedPixels;
                CLogger::Instance().LogTimed("Textures", "Serialized Color/Ramp for char %d (%p)", m_nCharCode,
                                             static_cast<void*>(this));
            }
        }
    }
    SetObjectTextureCount(live);
}

void CCharacterPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << GetRecordFlags() << m_recordEmbedTextures << m_nCharCode;
        const CFontData* font = m_CharObject.GetFontData();
        const orvia::LogFontA logFont = font ? font->FDLogFont() : orvia::LogFontA{};
        orvia::CharacterObjectRecord::Store(ar, m_CharObject, font ? &logFont : nullptr);
        StoreSurfaces(ar);
        m_PolyMesh.Serialize(ar);
        m_nMeshCount = m_CharObject.GetMeshElementCount();
        ar << static_cast<uint32_t>(m_nMeshCount) << static_cast<uint32_t>(m_nPolygonCount);
        ar << StoredBool(m_pMovie != nullptr);
        if (m_pMovie) {
            m_pMovie->Serialize(ar);
            ar << m_pMovie->MovieWord();
        }
        const bool ownBuffer = m_pVBO && m_pVBO == m_ownVBO.get();
        ar << StoredBool(ownBuffer);
        if (ownBuffer)
            m_ownVBO->Serialize(ar);
        const CVector scale = m_CharObject.GetScale();
        ar << scale.x << scale.y << scale.z;
        ar << uint32_t{0};
        const CRichTextGlyph* glyph = GetGlyph();
        ar << (glyph ? glyph->PackedRef() : m_glyphReference);
        ar << kTextureTransformSets;
        for (float value : m_BlockTexXform)
            ar << value;
        return;
    }

    const uint32_t version = orvia::record::Read<uint32_t>(ar);
    if (version > kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("3D character record version %1").arg(version));
    uint32_t embedTextures = 1;
    if (version >= kFlagsVersion) {
        SetRecordFlags(orvia::record::Read<uint32_t>(ar));
        embedTextures = orvia::record::Read<uint32_t>(ar);
    } else {
        SetRecordFlags(0);
    }
    m_nCharCode = version >= kWideCodeVersion ? orvia::record::Read<int32_t>(ar) : orvia::record::Read<int8_t>(ar);
    std::optional<orvia::LogFontA> logFont;
    orvia::CharacterObjectRecord::Load(ar, &m_CharObject, &logFont);
    if (logFont && (logFont->lfHeight < -kMaxStoredFontHeight || logFont->lfHeight > kMaxStoredFontHeight))
        RefuseCharacter(ar, QStringLiteral("a font of height %1").arg(logFont->lfHeight));
    CFontData* font = logFont ? orvia::ServiceOrDefault<CGlyphFontCache>().AcquireFontData(*logFont) : nullptr;
    SetFontDataPtr(font);
    if (font)
        ReleaseCachedFont(font);   // the character holds its own reference now
    m_glyphIndex = orvia::GlyphSource::GlyphIndex(m_CharObject, m_nCharCode);
    if (logFont && !font)
        CLogger::Instance().Log(7, "Primitive Load", "The font \"%s\" of 3D char %d is not installed",
                                logFont->lfFaceName, m_nCharCode);
    if (version >= kSurfacesVersion)
        LoadSurfaces(ar, version, embedTextures);
    m_recordEmbedTextures = embedTextures;
    m_PolyMesh.Serialize(ar);
    const uint32_t storedMeshCount = orvia::record::Read<uint32_t>(ar);
    m_nPolygonCount = static_cast<int32_t>(orvia::record::Read<uint32_t>(ar));
    // A character saved without its mesh builds it again from its font.
    if (m_CharObject.GetMeshElementCount() == 0 && font && storedMeshCount > 0)
        BuildGlyphMesh();
    m_nMeshCount = static_cast<int32_t>(storedMeshCount);
    if (IsSceneCharacter() && static_cast<uint32_t>(m_CharObject.GetMeshElementCount()) != storedMeshCount) {
        orvia::PromptRequest request;
        request.text = QStringLiteral("Error loading 3D character!");
        request.icon = orvia::PromptIcon::Error;
        request.defaultAnswer = orvia::IDOK;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    }
    m_DrawParams.SetFlags(kDrawPassFlags);
    CTextObject::SetSaveMeshes(true);
    if (version >= kMovieVersion && orvia::record::Read<uint32_t>(ar) == 1) {
        orvia::ICharacterMovieSource* movies = orvia::Service<orvia::ICharacterMovieSource>();
        if (!movies)
            RefuseCharacter(ar, QStringLiteral("a movie, and movies are not available in this version"));
        std::unique_ptr<orvia::ICharacterMovie> movie = movies->CreateMovie(this);
        if (!movie)
            RefuseCharacter(ar, QStringLiteral("a movie that cannot be made"));
        movie->Serialize(ar);
        movie->SetMovieWord(orvia::record::Read<uint32_t>(ar));
        SetMovie(std::move(movie));
        // A character that plays a movie changes every frame.
        if (CNode* owner = GetOwnerNode())
            owner->ClearStaticFlag();
    }
    if (version >= kBufferVersion && orvia::record::Read<uint32_t>(ar) == 1) {
        auto buffer = std::make_unique<C3DTextVBO>(this);
        buffer->Serialize(ar);
        m_bVboDeferred = false;
        ReleaseCachedBuffer();
        if (buffer->Load(&m_CharObject, 0) >= 0) {
            m_ownVBO = std::move(buffer);
            m_pVBO = m_ownVBO.get();
            const orvia::Box3f& box = m_pVBO->BoundingBox();
            m_bufferBox = {box.min[0], box.max[0], box.min[1], box.max[1], box.min[2], box.max[2]};
        }
        CLogger::Instance().LogTimed("Primitive Load", "Serialized embedded VBO for char %d (%p)", m_nCharCode,
                                     static_cast<void*>(this));
    }
    if (version >= kScaleVersion) {
        double x = 0, y = 0, z = 0;
        ar >> x >> y >> z;
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
            RefuseCharacter(ar, QStringLiteral("a scale that is not finite"));
        // The mesh read is the geometry at this scale already.
        const bool valid = !m_CharObject.IsGeometryInvalid();
        m_CharObject.SetScale(x, y, z);
        if (valid)
            m_CharObject.ClearGeometryInvalid();
    }
    if (version >= kExtensionVersion) {
        const uint32_t reserved = orvia::record::Read<uint32_t>(ar);
        if (reserved > kMaxReservedLength)
            RefuseCharacter(ar, QStringLiteral("a reserved block of %1 bytes").arg(reserved));
        orvia::record::Skip(ar, reserved);
    }
    DetachFromGlyph();
    m_pGlyph = nullptr;
    m_glyphReference = version >= kGlyphReferenceVersion ? orvia::record::Read<uint32_t>(ar) : 0;
    m_bGlyphLinked = m_glyphReference == 0;
    if (version >= kTransformVersion) {
        const uint32_t sets = orvia::record::Read<uint32_t>(ar);
        if (sets != kTextureTransformSets)
            RefuseCharacter(ar, QStringLiteral("%1 texture transform sets").arg(sets));
        for (float& value : m_BlockTexXform)
            ar >> value;
    }
    UpdateTexelInsets();
    m_bGeometryPending = m_CharObject.GetMeshElementCount() == 0 && !font && !IsBlankGlyph();
}
