#include "render/TextureManager.h"

#include "core/strings/StringConversions.h"
#include "gl/GLSelect.h"
#include "platform/paths/PathService.h"
#include "render/Dib.h"
#include "render/GLObjectRelease.h"
#include "render/ImageFileReader.h"
#include "render/MissingImageList.h"
#include "render/PixelBlock.h"
#include "render/PooledImage.h"
#include "render/RampImage.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureLog.h"
#include "render/TextureNames.h"
#include "render/TextureUploader.h"
#include "render/Thumbnails.h"
#include "render/MaterialLayerTexture.h"
#include "scene/primitive/Primitive.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <unistd.h>

using orvia::PooledImage;
using orvia::TextureLog;

namespace {

// A layer name "<file>[<index>]": the file and the index; false otherwise.
bool SplitLayerName(const QString& name, QString* file, int* index)
{
    static const QRegularExpression pattern(QStringLiteral("^(.+)\\[(\\d+)\\]$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const int value = match.captured(2).toInt(&ok);
    if (!ok)
        return false;
    *file = match.captured(1);
    *index = value;
    return true;
}

// The local file of a stored or local name.
std::string LocalPath(const QString& name)
{
    return orvia::ServiceOrDefault<orvia::PathService>().Resolve(name);
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A pooled picture holding a copy of a DIB's pixels, in the DIB's own order.
std::shared_ptr<PooledImage> ImageFromDib(const CDib& dib)
{
    const int32_t bpp = dib.BytesPerPixel();
    if (dib.IsEmpty() || (bpp != 3 && bpp != 4))
        return nullptr;
    PixelBlock* block = PixelBlock::Create(dib.Width(), dib.Height(), bpp);
    if (!block)
        return nullptr;
    const size_t row = static_cast<size_t>(dib.Width()) * static_cast<size_t>(bpp);
    for (int32_t y = 0; y < dib.Height(); ++y)
        std::memcpy(block->pBits + static_cast<size_t>(y) * row, dib.Row(y), row);
    auto image = std::make_shared<PooledImage>(block);
    image->width = dib.Width();
    image->height = dib.Height();
    image->bytesPerPixel = bpp;
    image->rgbOrder = false;
    image->topDown = false;
    image->hasAlpha = bpp == 4;
    return image;
}

const char* StatusText(orvia::ImageReadStatus status)
{
    switch (status) {
    case orvia::ImageReadStatus::Ok:
        return "ok";
    case orvia::ImageReadStatus::NotFound:
        return "not found";
    case orvia::ImageReadStatus::Unreadable:
        return "unreadable";
    case orvia::ImageReadStatus::TooLarge:
        return "too large";
    case orvia::ImageReadStatus::Corrupt:
        return "corrupt";
    }
    return "?";
}

std::string Narrow(const QString& text)
{
    return text.toStdString();
}

// More textures than any object has: an iteration that runs past it is
// taken as a loop in the object's list and stopped.
constexpr int kMaxObjectTextures = 1 << 16;

// Where the object's texture iteration lists `texture`: its surface and its
// index among the textures of that surface. False when it is not listed.
bool LocateTexture(CPrimitive* primitive, const void* texture, int32_t* surface, int32_t* index)
{
    if (!primitive || !texture)
        return false;
    std::unordered_map<int32_t, int32_t> perSurface;
    void* handle = nullptr;
    for (int step = 0; step < kMaxObjectTextures; ++step) {
        int32_t at = 0;
        QString name;
        handle = primitive->GetNextTexture(handle, &at, 0, &name);
        if (!handle)
            return false;
        const int32_t position = perSurface[at]++;
        if (handle == texture) {
            *surface = at;
            *index = position;
            return true;
        }
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and keys

CTextureManager::CTextureManager() = default;

CTextureManager::~CTextureManager()
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    for (auto& [name, entries] : m_entries) {
        for (auto& droplet : entries)
            orvia::ReleaseTextureName(droplet->TakeTextureName());
    }
    m_entries.clear();
    m_images.clear();
    m_pictures.clear();
}

CTextureManager* CTextureManager::MakeProcessDefault()
{
    return new CTextureManager();
}

QString CTextureManager::MakeKey(const QString& name, uint32_t flags)
{
    const uint32_t bits = flags & orvia::kTexKeyBits;
    if (bits == 0)
        return name;
    return name + QStringLiteral("|0x%1").arg(bits, 2, 16, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------
// Look-ups under the lock

TextureDroplet* CTextureManager::FindLocked(const QString& name, uint32_t keyBits, const TexParams& params) const
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end())
        return nullptr;
    for (const auto& droplet : found->second) {
        if (droplet->KeyFlags() == (keyBits & orvia::kTexKeyBits) && droplet->params == params)
            return droplet.get();
    }
    return nullptr;
}

std::shared_ptr<PooledImage> CTextureManager::KnownImageLocked(const QString& name) const
{
    const auto found = m_images.find(name);
    return found == m_images.end() ? nullptr : found->second;
}

void CTextureManager::HitLocked(TextureDroplet* droplet, uint32_t flags)
{
    if (!(flags & orvia::kTexNoReference))
        droplet->nRefCount.fetch_add(1);
    if (droplet->IsOwnerFilled())
        return;
    bool upload = !droplet->IsUploaded() || droplet->IsStale();
    if (!(flags & orvia::kTexNoMipmaps) && (droplet->RequestFlags() & orvia::kTexNoMipmaps)) {
        droplet->SetRequestFlags(droplet->RequestFlags() & ~orvia::kTexNoMipmaps);
        upload = true;
    }
    if (!upload)
        return;
    // Without a context the texture cannot be made now: the entry is marked
    // stale so that the next request on a thread with a context uploads it
    // (with the mipmaps a request has just asked for).
    if (orvia::HasCurrentContext())
        droplet->Upload();
    else
        droplet->MarkStale();
}

size_t CTextureManager::RemoveLocked(const TextureDroplet* droplet)
{
    const auto found = m_entries.find(droplet->Name());
    if (found == m_entries.end())
        return 0;
    const std::shared_ptr<PooledImage> image = droplet->Image();
    Entries& entries = found->second;
    const auto same = [droplet](const std::unique_ptr<TextureDroplet>& entry) { return entry.get() == droplet; };
    entries.erase(std::remove_if(entries.begin(), entries.end(), same), entries.end());
    if (entries.empty())
        m_entries.erase(found);
    if (!image)
        return 0;
    // The picture goes with its last entry: only the table's names (and the
    // copy here) still hold it.
    long tableNames = 0;
    for (const auto& [name, known] : m_images)
        tableNames += known == image ? 1 : 0;
    if (tableNames == 0 || image.use_count() != tableNames + 1)
        return 0;
    size_t dropped = 0;
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it->second == image) {
            it = m_images.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

void CTextureManager::DropLocked(TextureDroplet* droplet, bool keepPixels, bool maskObject)
{
    if (maskObject)
        droplet->nMaskCount.fetch_sub(1);
    const int32_t left = droplet->nRefCount.fetch_sub(1) - 1;
    if (left > 0)
        return;
    droplet->nRefCount.store(0);
    const uint32_t textureName = droplet->TakeTextureName();
    orvia::ReleaseTextureName(textureName);
    TextureLog(1, "DELETED %s (texid %u)%s", Narrow(MakeKey(droplet->Name(), droplet->KeyFlags())).c_str(),
               textureName, keepPixels ? ", pixels kept" : "");
    if (!keepPixels)
        RemoveLocked(droplet);
}

// ---------------------------------------------------------------------------
// Gradient (ramp) textures

bool CTextureManager::GetRampTexture(TexData* out, QString* name, const TexParams* params,
                                     const AnchorInformation* anchors, DrawingCasesDef drawingCase,
                                     std::shared_ptr<CDib>* picture)
{
    *out = TexData{};
    if (picture)
        picture->reset();
    const QString rampName = CDib::GradatedName(anchors, drawingCase);
    if (name)
        *name = rampName;
    int32_t horizontal = 0;
    int32_t vertical = 0;
    if (rampName.isEmpty() || !orvia::RampLineCounts(drawingCase, &horizontal, &vertical)) {
        TextureLog(7, "No ramp texture: %s", anchors ? "bad drawing case" : "no anchors");
        return false;
    }
    std::shared_ptr<CDib> dib = FindPicture(rampName);
    if (!dib) {
        auto drawn = std::make_shared<CDib>();
        if (!drawn->CreateDibFromAnchor(kRampSize, kRampSize, anchors, drawingCase)) {
            TextureLog(7, "Cannot draw the ramp %s", Narrow(rampName).c_str());
            return false;
        }
        drawn->Name(rampName);
        std::lock_guard<std::mutex> lock(m_poolLock);
        // Another thread may have drawn it meanwhile: keep the first.
        dib = m_pictures.try_emplace(rampName, std::move(drawn)).first->second;
    }
    if (!RetrieveTexture(out, rampName, orvia::kTexPicture, params, dib.get()))
        return false;
    if (picture)
        *picture = std::move(dib);
    return true;
}

bool CTextureManager::MakeGradientTexture(TexData* out, const QString& name, const TexParams* params,
                                          const AnchorInformation* anchors, DrawingCasesDef drawingCase)
{
    if (name.isEmpty())
        return GetRampTexture(out, nullptr, params, anchors, drawingCase);
    *out = TexData{};
    auto dib = std::make_shared<CDib>();
    if (!dib->CreateDibFromAnchor(kRampSize, kRampSize, anchors, drawingCase)) {
        TextureLog(7, "Cannot draw the ramp %s", Narrow(name).c_str());
        return false;
    }
    dib->Name(name);
    // Kept, so that the texture can be made again from the name alone.
    HandBackPicture(name, dib);
    return RetrieveTexture(out, name, orvia::kTexPicture, params, dib.get());
}

std::shared_ptr<CDib> CTextureManager::FindPicture(const QString& name, uint32_t, const TexParams*) const
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    const auto found = m_pictures.find(name);
    return found == m_pictures.end() ? nullptr : found->second;
}

bool CTextureManager::HandBackPicture(const QString& name, std::shared_ptr<CDib> picture, uint32_t,
                                      const TexParams*)
{
    if (name.isEmpty() || !picture || picture->IsEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_poolLock);
    m_pictures[name] = std::move(picture);
    return true;
}

size_t CTextureManager::PictureCount() const
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    return m_pictures.size();
}

// ---------------------------------------------------------------------------
// Images

std::shared_ptr<PooledImage> CTextureManager::ObtainImage(const QString& name)
{
    // Its owner fills the texture: there is no file to read.
    if (IsOwnerFilledTextureName(name))
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (std::shared_ptr<PooledImage> known = KnownImageLocked(name))
            return known;
        // A picture kept under the name (a ramp) makes its texture; a ramp
        // has no file to fall back on.
        const auto picture = m_pictures.find(name);
        if (picture != m_pictures.end())
            return ImageFromDib(*picture->second);
        if (orvia::IsRampName(name)) {
            TextureLog(7, "No picture for the ramp %s", Narrow(name).c_str());
            return nullptr;
        }
    }

    std::string path = LocalPath(name);
    QString file;
    int layer = -1;
    const bool layerName = !FileExists(path) && SplitLayerName(name, &file, &layer);
    orvia::ImageReadResult result;
    std::shared_ptr<PooledImage> image;
    std::vector<std::shared_ptr<PooledImage>> layers;
    if (layerName) {
        path = LocalPath(file);
        if (orvia::ImageFileReader::ReadLayers(path, &layers, &result)) {
            if (layer < static_cast<int>(layers.size()))
                image = layers[static_cast<size_t>(layer)];
            else
                result = {orvia::ImageReadStatus::Corrupt, "the file has no layer " + std::to_string(layer)};
        }
    } else {
        image = orvia::ImageFileReader::Read(path, CDib::m_bMergeLayers.load(), &result);
    }

    if (!image) {
        TextureLog(7, "Cannot load image %s (%s): %s", Narrow(name).c_str(), StatusText(result.status),
                   result.error.c_str());
        if (result.status == orvia::ImageReadStatus::NotFound)
            orvia::ServiceOrDefault<CMissingImageList>().Update(name, false);
        return nullptr;
    }
    orvia::ServiceOrDefault<CMissingImageList>().Update(name, true);
    TextureLog(1, "LOADED %s (%d x %d)", Narrow(name).c_str(), image->width, image->height);

    std::lock_guard<std::mutex> lock(m_poolLock);
    if (std::shared_ptr<PooledImage> known = KnownImageLocked(name))
        return known;  // another thread read it meanwhile
    for (size_t i = 0; i < layers.size(); ++i)
        m_images.emplace(file + QStringLiteral("[%1]").arg(i), layers[i]);
    m_images[name] = image;
    return image;
}

bool CTextureManager::FindImage(const void*, const QString& name, int surface, int channel)
{
    if (name.isEmpty() || IsClearTextureName(name))
        return false;
    const bool surfaceKey = surface != -1 || channel != -1;
    const QString key = surfaceKey ? QStringLiteral("%1-{%2,%3}").arg(name, QString::number(surface),
                                                                       QString::number(channel))
                                   : name;
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (m_images.count(key))
            return true;
    }
    std::shared_ptr<PooledImage> image = ObtainImage(name);
    if (!image)
        return false;
    std::lock_guard<std::mutex> lock(m_poolLock);
    m_images.emplace(key, std::move(image));
    return true;
}

bool CTextureManager::FindLayerImage(CPrimitive* primitive, const QString& name, const TexParams*,
                                     const orvia::MaterialLayerTexture* layer, int32_t position, const void* listedAs)
{
    if (!layer) {
        TextureLog(7, "No layer to find the image %s for", Narrow(name).c_str());
        return false;
    }
    int32_t surface = layer->groupIndex + 1;
    int32_t listed = 0;
    LocateTexture(primitive, listedAs ? listedAs : layer, &surface, &listed);
    return FindImage(primitive, name, surface, position);
}

bool CTextureManager::ReplaceTexture(CPrimitive* primitive, const QString& file, const void* texture,
                                     int32_t surface)
{
    if (file.isEmpty() || IsClearTextureName(file)) {
        TextureLog(7, "REPLACE texture: no file");
        return false;
    }
    int32_t listedSurface = surface;
    int32_t index = 0;
    if (!LocateTexture(primitive, texture, &listedSurface, &index)) {
        TextureLog(7, "REPLACE %s: the object does not list the texture", Narrow(file).c_str());
        return false;
    }
    if (listedSurface != surface)
        TextureLog(3, "REPLACE %s: the texture is on surface %d, not %d", Narrow(file).c_str(), listedSurface,
                   surface);
    const bool found = FindImage(primitive, file, listedSurface, index);
    TextureLog(found ? 1 : 7, "REPLACE %s-{%d,%d}: %s", Narrow(file).c_str(), listedSurface, index,
               found ? "done" : "the image cannot be had");
    return found;
}

bool CTextureManager::LoadSurfaceTexture(CPrimitive* primitive, const char* file, const void* texture,
                                         int32_t surface)
{
    return ReplaceTexture(primitive, file ? AnsiToWide(file) : QString(), texture, surface);
}

bool CTextureManager::Purge(const QString& name)
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    bool purged = false;
    for (auto it = m_images.begin(); it != m_images.end();) {
        const QString& key = it->first;
        const bool matches = key == name || (key.startsWith(name) && (key.mid(name.size()).startsWith(u'[') ||
                                                                       key.mid(name.size()).startsWith(u"-{")));
        if (matches) {
            it = m_images.erase(it);
            purged = true;
        } else {
            ++it;
        }
    }
    if (m_pictures.erase(name) > 0)
        purged = true;
    if (purged)
        TextureLog(1, "PURGED %s", Narrow(name).c_str());
    return purged;
}

size_t CTextureManager::Purge()
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    size_t removed = 0;
    std::vector<TextureDroplet*> unused;
    for (const auto& [name, entries] : m_entries) {
        for (const auto& droplet : entries) {
            if (droplet->nRefCount.load() <= 0)
                unused.push_back(droplet.get());
        }
    }
    for (TextureDroplet* droplet : unused) {
        orvia::ReleaseTextureName(droplet->TakeTextureName());
        removed += 1 + RemoveLocked(droplet);
    }
    // A picture only the image table holds is used by no entry.
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it->second.use_count() == 1) {
            it = m_images.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    // Several table names may share a picture no entry uses.
    std::set<const PooledImage*> used;
    for (const auto& [name, entries] : m_entries) {
        for (const auto& droplet : entries)
            used.insert(droplet->Image().get());
    }
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (!used.count(it->second.get())) {
            it = m_images.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    // Ramp pictures no entry is made from.
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (!m_entries.count(it->first)) {
            it = m_pictures.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    TextureLog(1, "PURGE removed %zu entries and pictures", removed);
    return removed;
}

int CTextureManager::GetLayerCount(const QString& path, uint32_t)
{
    orvia::ImageReadResult result;
    const int count = orvia::ImageFileReader::LayerCount(LocalPath(path), &result);
    if (!result.Ok())
        TextureLog(7, "Cannot count the layers of %s: %s", Narrow(path).c_str(), result.error.c_str());
    return count;
}

// ---------------------------------------------------------------------------
// Entries

void CTextureManager::UploadIfCurrent(TextureDroplet* droplet)
{
    if (orvia::HasCurrentContext())
        droplet->Upload();
}

bool CTextureManager::RetrieveTexture(TexData* out, const QString& name, uint32_t flags, const TexParams* params,
                                      const CDib* dib)
{
    *out = TexData{};
    if (name.isEmpty() || IsClearTextureName(name))
        return false;
    const TexParams wanted = params ? *params : TexParams{};
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (TextureDroplet* droplet = FindLocked(name, flags, wanted)) {
            HitLocked(droplet, flags);
            *out = *droplet;
            return true;
        }
    }

    std::shared_ptr<PooledImage> image = dib ? ImageFromDib(*dib) : ObtainImage(name);
    if (!image) {
        if (dib)
            TextureLog(7, "Cannot take the picture for %s: the DIB is empty", Narrow(name).c_str());
        return false;
    }
    auto created = std::make_unique<TextureDroplet>(name, flags & orvia::kTexKeyBits, wanted, std::move(image));
    created->SetRequestFlags(flags);
    UploadIfCurrent(created.get());

    std::lock_guard<std::mutex> lock(m_poolLock);
    if (TextureDroplet* droplet = FindLocked(name, flags, wanted)) {
        // Another thread made the entry meanwhile: use it.
        orvia::ReleaseTextureName(created->TakeTextureName());
        HitLocked(droplet, flags);
        *out = *droplet;
        return true;
    }
    created->nRefCount.store(flags & orvia::kTexNoReference ? 0 : 1);
    TextureLog(1, "CREATED %s (%d x %d, texid %u)", Narrow(MakeKey(name, flags)).c_str(), created->nWidth,
               created->nHeight, created->TextureName());
    *out = *created;
    m_entries[name].push_back(std::move(created));
    return true;
}

bool CTextureManager::RegisterOwnerTexture(TexData* out, const QString& name, uint32_t flags, const TexInfo& info)
{
    *out = TexData{};
    if (!IsOwnerFilledTextureName(name))
        return false;
    const TexParams defaults;
    std::lock_guard<std::mutex> lock(m_poolLock);
    if (TextureDroplet* droplet = FindLocked(name, flags, defaults)) {
        if (!droplet->IsOwnerFilled())
            return false;
        HitLocked(droplet, flags);
        *out = *droplet;
        return true;
    }
    auto created = std::make_unique<TextureDroplet>(name, flags & orvia::kTexKeyBits, defaults, nullptr);
    created->MakeOwnerFilled(flags);
    created->SetDisplaySize(info.nWidth, info.nHeight);
    created->SetOwnerTexture(info.nTexName, info.nTexWidth, info.nTexHeight);
    created->nRefCount.store(flags & orvia::kTexNoReference ? 0 : 1);
    TextureLog(1, "REGISTERED %s (%d x %d, filled by its owner)", Narrow(MakeKey(name, flags)).c_str(), info.nWidth,
               info.nHeight);
    *out = *created;
    m_entries[name].push_back(std::move(created));
    return true;
}

bool CTextureManager::FillOwnerTexture(const QString& name, uint32_t flags, uint32_t textureName,
                                       int32_t textureWidth, int32_t textureHeight)
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    TextureDroplet* droplet = FindLocked(name, flags, TexParams{});
    if (!droplet || !droplet->IsOwnerFilled())
        return false;
    droplet->SetOwnerTexture(textureName, textureWidth, textureHeight);
    return true;
}

bool CTextureManager::RetrieveTexture(TexData* out, const char* name, uint32_t flags, const TexParams* params,
                                      const CDib* dib)
{
    return RetrieveTexture(out, AnsiToWide(name), flags, params, dib);
}

TexData CTextureManager::RetrieveTexture(const QString& name, uint32_t flags, const TexParams* params)
{
    TexData record;
    RetrieveTexture(&record, name, flags, params);
    return record;
}

bool CTextureManager::Release(const QString& name, uint32_t flags, const TexParams* params, bool keepPixels,
                              bool maskObject)
{
    const TexParams wanted = params ? *params : TexParams{};
    std::lock_guard<std::mutex> lock(m_poolLock);
    TextureDroplet* droplet = FindLocked(name, flags, wanted);
    if (!droplet) {
        TextureLog(7, "CANNOT FIND %s to decrement", Narrow(MakeKey(name, flags)).c_str());
        return false;
    }
    DropLocked(droplet, keepPixels, maskObject);
    return true;
}

bool CTextureManager::Release(const char* name, uint32_t flags, const TexParams* params, bool keepPixels,
                              bool maskObject)
{
    return Release(AnsiToWide(name), flags, params, keepPixels, maskObject);
}

bool CTextureManager::ReleaseFieldTextures(const QString& name, int32_t parity)
{
    const uint32_t wanted = parity ? orvia::kTexOddField : 0;
    std::lock_guard<std::mutex> lock(m_poolLock);
    const auto found = m_entries.find(name);
    if (found == m_entries.end())
        return false;
    // Dropping may remove entries from the list: collect them first.
    std::vector<TextureDroplet*> matching;
    for (const auto& droplet : found->second) {
        if ((droplet->KeyFlags() & orvia::kTexOddField) == wanted && droplet->nRefCount.load() > 0)
            matching.push_back(droplet.get());
    }
    for (TextureDroplet* droplet : matching)
        DropLocked(droplet, false, false);
    if (!matching.empty())
        TextureLog(1, "RELEASED %zu %s-field textures of %s", matching.size(), parity ? "odd" : "even",
                   Narrow(name).c_str());
    return !matching.empty();
}

bool CTextureManager::FindRecord(TexData* out, const TexData& record)
{
    *out = TexData{};
    if (record.IsEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_poolLock);
    for (const auto& [name, entries] : m_entries) {
        for (const auto& droplet : entries) {
            const bool samePixels = record.pPixels && droplet->pPixels == record.pPixels;
            const bool sameTexture = record.pTexId && droplet->pTexId == record.pTexId;
            if (sameTexture || (samePixels && !record.pTexId)) {
                *out = *droplet;
                return true;
            }
        }
    }
    return false;
}

TextureDroplet* CTextureManager::FindTexture(const QString& name, uint32_t flags, const TexParams* params)
{
    const TexParams wanted = params ? *params : TexParams{};
    std::lock_guard<std::mutex> lock(m_poolLock);
    return FindLocked(name, flags, wanted);
}

bool CTextureManager::GetTextureByName(TexData* out, const char* name, uint32_t flags)
{
    *out = TexData{};
    std::lock_guard<std::mutex> lock(m_poolLock);
    const TextureDroplet* droplet = FindLocked(AnsiToWide(name), flags, TexParams{});
    if (!droplet)
        return false;
    *out = *droplet;
    return true;
}

bool CTextureManager::GetTexInfo(TexInfo* out, const QString& name, uint32_t flags, const TexParams* params)
{
    out->Clear();
    const TexParams wanted = params ? *params : TexParams{};
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (const TextureDroplet* droplet = FindLocked(name, flags, wanted)) {
            *out = static_cast<const TexInfo&>(*droplet);
            if (flags & orvia::kTexNoReference) {
                if (std::shared_ptr<PooledImage> latest = KnownImageLocked(name)) {
                    out->nWidth = latest->width;
                    out->nHeight = latest->height;
                }
            }
            return true;
        }
    }
    QString file;
    int layer = -1;
    if (!SplitLayerName(name, &file, &layer))
        return false;
    const std::shared_ptr<PooledImage> image = ObtainImage(name);
    if (!image)
        return false;
    out->nWidth = image->width;
    out->nHeight = image->height;
    out->nLeft = image->left;
    out->nTop = image->top;
    out->nTransparency = image->transparency;
    out->nFlags = (image->rgbOrder ? orvia::kTexRGBOrder : 0) | (image->topDown ? orvia::kTexTopDown : 0);
    out->strName = image->layerName;
    return true;
}

bool CTextureManager::GetTexInfoDefault(TexInfo* out, const QString& name, uint32_t flags)
{
    const TexParams defaults;
    return GetTexInfo(out, name, flags, &defaults);
}

TexData* CTextureManager::Rekey(const QString& name, const TexParams& oldParams, const TexParams& newParams,
                                bool apply, uint32_t flags)
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    TextureDroplet* droplet = FindLocked(name, flags, oldParams);
    if (!droplet) {
        TextureLog(3, "REKEY %s: no entry under the old parameters", Narrow(name).c_str());
        return nullptr;
    }
    if (TextureDroplet* target = FindLocked(name, flags, newParams); target && target != droplet) {
        target->nRefCount.fetch_add(1);
        DropLocked(droplet, false, false);
        return target;
    }
    const bool current = orvia::HasCurrentContext();
    if (droplet->nRefCount.load() <= 1) {
        droplet->params = newParams;
        if (apply && current && droplet->IsUploaded())
            droplet->Upload();
        else if (droplet->IsUploaded())
            droplet->MarkStale();
        return droplet;
    }
    // Others still use the old parameters: the caller gets an entry of its own.
    auto split = std::make_unique<TextureDroplet>(name, droplet->KeyFlags(), newParams, droplet->Image());
    split->SetRequestFlags(droplet->RequestFlags());
    split->SetDisplaySize(droplet->nWidth, droplet->nHeight);
    split->nRefCount.store(1);
    droplet->nRefCount.fetch_sub(1);
    if (apply && current)
        split->Upload();
    TextureDroplet* made = split.get();
    m_entries[name].push_back(std::move(split));
    return made;
}

bool CTextureManager::AddPixels(const QString& name, PixelBlock* block, uint32_t flags, uint32_t textureName,
                                int32_t width, int32_t height, const TexParams* params, bool flip)
{
    if (!block || !block->pBits || block->nTexWidth < 1 || block->nTexHeight < 1 || name.isEmpty())
        return false;
    const TexParams wanted = params ? *params : TexParams{};
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (FindLocked(name, flags, wanted))
            return false;
    }
    auto image = std::make_shared<PooledImage>(block);
    image->width = block->nTexWidth;
    image->height = block->nTexHeight;
    image->bytesPerPixel = flags & orvia::kTexBelow32Bits ? 3 : 4;
    image->rgbOrder = (flags & orvia::kTexRGBOrder) != 0;
    image->topDown = !flip;
    image->hasAlpha = image->bytesPerPixel == 4;
    auto created = std::make_unique<TextureDroplet>(name, flags & orvia::kTexKeyBits, wanted, image);
    created->SetRequestFlags(flags);
    if (width > 0 && height > 0)
        created->SetDisplaySize(width, height);
    UploadIfCurrent(created.get());

    std::lock_guard<std::mutex> lock(m_poolLock);
    if (FindLocked(name, flags, wanted)) {
        // Another thread added the name meanwhile: the caller keeps its block.
        orvia::ReleaseTextureName(created->TakeTextureName());
        image->TakeBlock();
        return false;
    }
    TextureLog(1, "ADDED %s (%d x %d pixels, caller's texid %u)", Narrow(MakeKey(name, flags)).c_str(),
               block->nTexWidth, block->nTexHeight, textureName);
    m_entries[name].push_back(std::move(created));
    return true;
}

bool CTextureManager::ReloadTexture(const QString& name, bool rgbOrder, const TexParams* params)
{
    const TexParams wanted = params ? *params : TexParams{};
    Purge(name);
    const std::shared_ptr<PooledImage> image = ObtainImage(name);
    if (!image)
        return false;
    bool reloaded = false;
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        const auto found = m_entries.find(name);
        if (found != m_entries.end()) {
            for (const auto& droplet : found->second) {
                if (droplet->params != wanted)
                    continue;
                orvia::ReleaseTextureName(droplet->TakeTextureName());
                droplet->ReplaceImage(image);
                uint32_t request = droplet->RequestFlags();
                if (orvia::TextureUploader::IsMipmapFilter(wanted.minFilter))
                    request &= ~(orvia::kTexExactSize | orvia::kTexRectangle | orvia::kTexNoMipmaps);
                droplet->SetRequestFlags(request);
                UploadIfCurrent(droplet.get());
                reloaded = true;
            }
        }
    }
    TextureLog(reloaded ? 1 : 7, "RELOAD %s (%s order): %s", Narrow(name).c_str(), rgbOrder ? "RGB" : "BGR",
               reloaded ? "done" : "no entry uses it");
    const std::function<void()> hook = m_repaintHook.Get();
    if (reloaded && hook)
        hook();
    return reloaded;
}

std::string CTextureManager::GetXmp(const QString& name, uint32_t flags, const TexParams* params)
{
    const TexParams wanted = params ? *params : TexParams{};
    std::lock_guard<std::mutex> lock(m_poolLock);
    if (const TextureDroplet* droplet = FindLocked(name, flags, wanted))
        return droplet->Image() ? droplet->Image()->xmp : std::string();
    const std::shared_ptr<PooledImage> image = KnownImageLocked(name);
    return image ? image->xmp : std::string();
}

bool CTextureManager::SetXmp(const QString& name, uint32_t flags, const TexParams* params, const std::string& xmp)
{
    const TexParams wanted = params ? *params : TexParams{};
    std::lock_guard<std::mutex> lock(m_poolLock);
    const TextureDroplet* droplet = FindLocked(name, flags, wanted);
    if (!droplet || !droplet->Image())
        return false;
    droplet->Image()->xmp = xmp;
    return true;
}

std::unique_ptr<CDib> CTextureManager::GetThumbnailBitmap(const QString& path, int size, int* width, int* height)
{
    const std::shared_ptr<PooledImage> image = ObtainImage(path);
    if (!image)
        return nullptr;
    if (width)
        *width = image->width;
    if (height)
        *height = image->height;
    return orvia::FittedThumbnail(*image, size, size);
}

// ---------------------------------------------------------------------------
// Messages and missing images

void CTextureManager::NoteSceneRead(const QString& sceneName)
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    m_lastScene = sceneName.isEmpty() ? QStringLiteral("Untitled") : sceneName;
}

QString CTextureManager::LastSceneName() const
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    return m_lastScene.isEmpty() ? QStringLiteral("Untitled") : m_lastScene;
}

void CTextureManager::ClearMissingImages()
{
    orvia::ServiceOrDefault<CMissingImageList>().Clear();
}

bool CTextureManager::ReportMissingImages(const QString& sceneName, orvia::PromptService* prompts)
{
    return orvia::ServiceOrDefault<CMissingImageList>().Report(sceneName.isEmpty() ? LastSceneName() : sceneName, prompts);
}

// ---------------------------------------------------------------------------
// Accounting and the report

size_t CTextureManager::EntryCount() const
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    size_t count = 0;
    for (const auto& [name, entries] : m_entries)
        count += entries.size();
    return count;
}

size_t CTextureManager::ImageCount() const
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    return m_images.size();
}

uint64_t CTextureManager::TextureBytes() const
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    uint64_t bytes = 0;
    for (const auto& [name, entries] : m_entries) {
        for (const auto& droplet : entries)
            bytes += droplet->TextureBytes();
    }
    return bytes;
}

uint64_t CTextureManager::PixelBytesLocked() const
{
    std::set<const PooledImage*> counted;
    uint64_t bytes = 0;
    auto count = [&](const PooledImage* image) {
        if (image && counted.insert(image).second)
            bytes += image->ByteCount();
    };
    for (const auto& [name, image] : m_images)
        count(image.get());
    for (const auto& [name, entries] : m_entries) {
        for (const auto& droplet : entries)
            count(droplet->Image().get());
    }
    return bytes;
}

uint64_t CTextureManager::PixelBytes() const
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    return PixelBytesLocked();
}

void CTextureManager::SetReportPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_poolLock);
    m_reportPath = path;
}

std::string CTextureManager::ReportPath() const
{
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (!m_reportPath.empty())
            return m_reportPath;
    }
    return orvia::ServiceOrDefault<orvia::PathService>().LogFolder() + "/TextureReport.txt";
}

std::string CTextureManager::ReportTextLocked() const
{
    std::vector<const TextureDroplet*> droplets;
    uint64_t textureBytes = 0;
    size_t referenced = 0;
    for (const auto& [name, entries] : m_entries) {
        for (const auto& droplet : entries) {
            droplets.push_back(droplet.get());
            textureBytes += droplet->TextureBytes();
            referenced += droplet->nRefCount.load() > 0 ? 1 : 0;
        }
    }
    std::sort(droplets.begin(), droplets.end(), [](const TextureDroplet* a, const TextureDroplet* b) {
        return MakeKey(a->Name(), a->KeyFlags()) < MakeKey(b->Name(), b->KeyFlags());
    });

    std::string text = "Orvia texture report\n";
    text += "Written\t" + QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + "\n";
    text += "Scene\t" + Narrow(m_lastScene.isEmpty() ? QStringLiteral("Untitled") : m_lastScene) + "\n";
    text += "Entries\t" + std::to_string(droplets.size()) + "\n";
    text += "Referenced\t" + std::to_string(referenced) + "\n";
    text += "Texture bytes\t" + std::to_string(textureBytes) + "\n";
    text += "Pixel bytes\t" + std::to_string(PixelBytesLocked()) + "\n";
    text += "Pictures\t" + std::to_string(m_images.size()) + "\n";

    text += "\n[Textures]\nrefs\tmasks\ttexid\ttarget\twidth\theight\ttexwidth\ttexheight\tflags\tbytes\tkey\n";
    char line[256];
    for (const TextureDroplet* droplet : droplets) {
        std::snprintf(line, sizeof line, "%d\t%d\t%u\t0x%04x\t%d\t%d\t%d\t%d\t0x%04x\t%llu\t",
                      droplet->nRefCount.load(), droplet->nMaskCount.load(), droplet->TextureName(), droplet->nTarget,
                      droplet->nWidth, droplet->nHeight, droplet->nTexWidth, droplet->nTexHeight, droplet->nFlags,
                      static_cast<unsigned long long>(droplet->TextureBytes()));
        text += line + Narrow(MakeKey(droplet->Name(), droplet->KeyFlags())) + "\n";
    }

    std::vector<std::pair<QString, const PooledImage*>> pictures;
    for (const auto& [name, image] : m_images)
        pictures.emplace_back(name, image.get());
    std::sort(pictures.begin(), pictures.end());
    text += "\n[Pictures]\nwidth\theight\tbytes\tname\n";
    for (const auto& [name, image] : pictures) {
        std::snprintf(line, sizeof line, "%d\t%d\t%zu\t", image->width, image->height, image->ByteCount());
        text += line + Narrow(name) + "\n";
    }

    text += "\n[Missing]\n";
    for (const QString& name : orvia::ServiceOrDefault<CMissingImageList>().Names())
        text += Narrow(name) + "\n";
    return text;
}

bool CTextureManager::WriteReport(int flag)
{
    const std::string path = ReportPath();
    std::string text;
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        text = ReportTextLocked();
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    bool written = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.flush();
        written = static_cast<bool>(file);
    }
    if (written)
        written = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        std::remove(temporary.c_str());
        TextureLog(7, "Cannot write the texture report %s", path.c_str());
        return false;
    }
    if (flag != 0) {
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            TextureLog(8, "%s", text.substr(start, end - start).c_str());
            start = end == std::string::npos ? text.size() : end + 1;
        }
    }
    TextureLog(1, "Texture report written to %s", path.c_str());
    return true;
}

void CTextureManager::SetRepaintHook(std::function<void()> hook)
{
    m_repaintHook.Set(std::move(hook));
}
