#include "plugins/objects3d/SurfaceInfo.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "media/movie/MovieMgr.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/archive/Archive.h"
#include "plugins/objects3d/Generic3DPrim.h"
#include "render/TextureManager.h"

#include <QUuid>

#include <algorithm>
#include <cstring>

namespace orvia::plugins {

namespace {

// The chain record's version written; older ones read as far as they go.
constexpr uint32_t kChainVersion = 5;
// File names were narrow texts before this version.
constexpr uint32_t kChainWideNames = 5;
// Ramp blocks, link flags and layer GUIDs came with these versions.
constexpr uint32_t kChainRampBlock = 3;
constexpr uint32_t kChainLinkFlags = 2;
constexpr uint32_t kChainLayerGuid = 4;
constexpr uint32_t kBytesPerPixel = 4;
// A side larger than this cannot be an image the program made.
constexpr uint32_t kMaxEmbeddedSide = 16384;

std::array<uint8_t, 16> NewLayerGuid()
{
    const QByteArray bytes = QUuid::createUuid().toRfc4122();
    std::array<uint8_t, 16> guid{};
    std::copy_n(reinterpret_cast<const uint8_t*>(bytes.constData()), guid.size(), guid.begin());
    return guid;
}

// A database link text of the layer's fixed 80-character field: longer
// texts are cut to 79 characters.
std::string LinkFieldText(std::string text)
{
    if (text.size() >= CSurfaceInfo::kLinkTextBytes)
        text.resize(CSurfaceInfo::kLinkTextBytes - 1);
    return text;
}

uint32_t ReadWord(CArchive& ar)
{
    uint32_t word = 0;
    ar >> word;
    return word;
}

} // namespace

LayerTexture::~LayerTexture()
{
    if (name == 0 || owner == Owner::Elsewhere)
        return;
    if (owner == Owner::Pool) {
        orvia::ServiceOrDefault<CTextureManager>().Release(poolName, 0, &poolParams);
        return;
    }
    if (CGL* gl = GL(ContextTypeCurrent))
        gl->DeleteTextures(1, &name);
}

CSurfaceInfo::CSurfaceInfo(int32_t materialIndex_, CSurfaceInfo* previous_)
    : materialIndex(materialIndex_), previous(previous_), guid(NewLayerGuid())
{
    if (previous)
        name = previous->name;
}

CSurfaceInfo::~CSurfaceInfo()
{
    // A long chain goes layer by layer, not by recursion.
    std::unique_ptr<CSurfaceInfo> rest = std::move(next);
    while (rest)
        rest = std::move(rest->next);
}

bool CSurfaceInfo::IsDynamic() const
{
    return kind == layerkind::Rendered || kind == layerkind::PluginTexture;
}

int32_t CSurfaceInfo::GetLayerIndex() const
{
    int32_t index = 0;
    for (const CSurfaceInfo* at = previous; at; at = at->previous)
        ++index;
    return index;
}

int32_t CSurfaceInfo::GetLayerCount(bool namedOnly) const
{
    int32_t count = 0;
    for (const CSurfaceInfo* layer = this; layer; layer = layer->next.get()) {
        if (namedOnly && layer->fileName.isEmpty())
            break;
        ++count;
    }
    return count;
}

void CSurfaceInfo::TakeMaterialFrom(const CSurfaceInfo& base)
{
    diffuse = base.diffuse;
    secondColour = base.secondColour;
    specular = base.specular;
    materialWord = base.materialWord;
    shininess = base.shininess;
}

void CSurfaceInfo::Serialize(CArchive& ar, bool embedImages, CGeneric3DPrim* owner)
{
    std::vector<QString> embedded;
    if (ar.IsStoring()) {
        ar << kChainVersion << static_cast<uint32_t>(GetLayerCount(false));
        for (const CSurfaceInfo* layer = this; layer; layer = layer->next.get()) {
            layer->StoreLayer(ar, embedImages, embedded);
            ar << static_cast<uint32_t>(layer->next ? 1 : 0);
        }
        return;
    }
    const uint32_t version = ReadWord(ar);
    (void)ReadWord(ar); // the layer count: the has-next words decide
    CSurfaceInfo* layer = this;
    while (true) {
        layer->LoadLayer(ar, version, embedImages, embedded, owner);
        if (ReadWord(ar) != 1)
            break;
        layer->next = std::make_unique<CSurfaceInfo>(materialIndex, layer);
        layer = layer->next.get();
    }
}

void CSurfaceInfo::StoreLayer(CArchive& ar, bool embedImages, std::vector<QString>& embedded) const
{
    ar << diffuse << secondColour << specular << shininess << materialWord << kind;
    if (kind != layerkind::None) {
        ar << fileName << textureGeneration << wrapMode << textureMode;
        ar << static_cast<uint32_t>(flipHorizontal ? 1 : 0) << static_cast<uint32_t>(flipVertical ? 1 : 0);
        if (kind == layerkind::Ramp) {
            ar.Write(ramp.data(), ramp.size());
            ar << rampWord;
        }
        ar << linkDataSource << linkField << linkRecord << linkTable << linkOption;
        if (kind == layerkind::Movie) {
            ar << static_cast<uint32_t>(movie ? 1 : 0);
            if (movie)
                movie->Serialize(ar);
        }
        if (kind == layerkind::Embedded && embedImages
            && std::find(embedded.begin(), embedded.end(), fileName) == embedded.end()) {
            embedded.push_back(fileName);
            const bool whole = pixels && pixels->width > 0 && pixels->height > 0;
            ar << static_cast<uint32_t>(whole ? pixels->width : 0) << static_cast<uint32_t>(whole ? pixels->height : 0);
            if (whole)
                ar.Write(pixels->bytes.data(), pixels->bytes.size());
        }
    }
    ar << linkFlags;
    ar.Write(guid.data(), guid.size());
}

void CSurfaceInfo::LoadLayer(CArchive& ar, uint32_t version, bool embedImages, std::vector<QString>& embedded,
                             CGeneric3DPrim* owner)
{
    ar >> diffuse >> secondColour >> specular >> shininess >> materialWord >> kind;
    if (kind != layerkind::None) {
        if (version < kChainWideNames) {
            std::string narrow;
            ar >> narrow;
            fileName = QString::fromLatin1(narrow.c_str());
        } else {
            ar >> fileName;
        }
        ar >> textureGeneration >> wrapMode >> textureMode;
        flipHorizontal = ReadWord(ar) != 0;
        flipVertical = ReadWord(ar) != 0;
        if (kind == layerkind::Ramp && version >= kChainRampBlock) {
            if (ar.Read(ramp.data(), ramp.size()) != ramp.size())
                throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            ar >> rampWord;
        }
        std::string text;
        ar >> text;
        linkDataSource = LinkFieldText(text);
        ar >> text;
        linkField = LinkFieldText(text);
        ar >> linkRecord;
        ar >> text;
        linkTable = LinkFieldText(text);
        ar >> linkOption;
        if (kind == layerkind::Movie && ReadWord(ar) != 0) {
            // The movie's own record; the movie opens with its file when
            // it can, and the layer then names that file.
            movie = std::make_unique<CMovieMgr>(true, owner);
            movie->Serialize(ar);
            if (movie->LoadMovie(false, false, false))
                fileName = movie->GetPath();
        }
        if (kind == layerkind::Embedded && embedImages
            && std::find(embedded.begin(), embedded.end(), fileName) == embedded.end()) {
            embedded.push_back(fileName);
            const uint32_t width = ReadWord(ar);
            const uint32_t height = ReadWord(ar);
            pixels.reset();
            if (width != 0 && height != 0) {
                // The size comes from the file: it must be a picture's and fit
                // in what is left of the stream before anything is allocated.
                if (width > kMaxEmbeddedSide || height > kMaxEmbeddedSide)
                    throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName,
                                            QStringLiteral("an embedded image of %1 x %2").arg(width).arg(height));
                const uint64_t bytes = uint64_t{width} * height * kBytesPerPixel;
                if (bytes > ar.BytesLeft())
                    throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
                auto block = std::make_shared<LayerPixels>();
                block->width = static_cast<int32_t>(width);
                block->height = static_cast<int32_t>(height);
                block->bytes.resize(static_cast<size_t>(bytes));
                if (ar.Read(block->bytes.data(), block->bytes.size()) != block->bytes.size())
                    throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
                pixels = std::move(block);
            }
        }
        if (fallbackFileName.isEmpty() && (kind == layerkind::ImageFile || kind == layerkind::Movie))
            fallbackFileName = fileName;
    }
    if (version >= kChainLinkFlags)
        ar >> linkFlags;
    if (version >= kChainLayerGuid && ar.Read(guid.data(), guid.size()) != guid.size())
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    if (IsDynamic() && owner)
        owner->SetObjectTextureCount(owner->GetObjectTextureCount() + 1);
}

} // namespace orvia::plugins
