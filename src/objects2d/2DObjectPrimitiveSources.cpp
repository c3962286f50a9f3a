// Other sources of a 2D image (still servers, raw pixels, blank rasters,
// DIBs, the clipboard), copies between image objects, the embedded-picture
// stream of text windows and the image's XMP metadata.

#include "objects2d/2DObjectPrimitive.h"

#include "objects2d/EmbeddedPicture.h"
#include "objects2d/Objects2dLog.h"
#include "objects2d/PixelBlockPtr.h"
#include "objects2d/PixelsPoolName.h"
#include "objects2d/ports/ImageClipboard.h"
#include "objects2d/ports/StillStore.h"
#include "objects2d/XmpPacket.h"
#include "objects2d/XmpRegistry.h"
#include "platform/archive/Archive.h"
#include "platform/dispatch/Variant.h"
#include "platform/codepages/CodePage.h"
#include "render/Dib.h"
#include "render/MissingImageList.h"
#include "render/PixelBlock.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/node/Node.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const QString kRawXmp = QStringLiteral("Raw XMP Data");
const QString kMetaDataXml = QStringLiteral("Meta Data XML");
const QString kXmpRulesSpace = QStringLiteral("XMP Rules");

// A deep copy of a block of `bytesPerPixel` pixels; null without one or
// without memory.
PixelBlock* CopyBlock(const PixelBlock* block, int32_t bytesPerPixel)
{
    if (!block)
        return nullptr;
    if (!block->pBits || block->nTexWidth < 1 || block->nTexHeight < 1)
        return orvia::MakeEmptyPixelBlock().release();
    PixelBlock* copy = PixelBlock::Create(block->nTexWidth, block->nTexHeight, bytesPerPixel);
    if (copy)
        std::memcpy(copy->pBits, block->pBits, PixelBlock::ByteCount(block->nTexWidth, block->nTexHeight, bytesPerPixel));
    return copy;
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

// ---------------------------------------------------------------------------
// Still servers and pixels

bool C2DObjectPrimitive::LoadFromStillServer(const std::string& name)
{
    std::unique_ptr<orvia::IStillStoreFile> still = orvia::OpenStillStoreFile(name, 0);
    if (!still)
        return false;
    const uint8_t* data = still->GetImageData(0);
    if (!data)
        return false;
    orvia::IImageEffect* effect = m_pEffect.get();
    const bool enabled = effect && effect->IsEnabled();
    if (effect)
        effect->SetEnabled(false);
    struct Restore
    {
        orvia::IImageEffect* effect;
        bool enabled;
        CPrimitive* primitive;
        ~Restore()
        {
            if (effect) {
                effect->SetPrimitive(primitive);
                effect->SetEnabled(enabled);
            }
        }
    } restore{effect, enabled, this};
    int32_t width = 0;
    int32_t height = 0;
    still->GetSize(&width, &height);
    SetNamesFromText(still->Hostname() + "." + name);
    return LoadFromPixels(data, width, height);
}

bool C2DObjectPrimitive::LoadFromPixels(const uint8_t* pixels, int32_t width, int32_t height)
{
    // The picture shown so far goes back to the pool (its entry goes with the
    // last image showing it); the new pixels take a pool name of their own.
    // An image without any name keeps its pixels itself, as the pool takes
    // none without a name.
    if (m_pPixels || !m_TexData.IsEmpty())
        ReleaseImage(true, true);
    if (m_strPath.isEmpty())
        m_strPath = orvia::Cp1252ToUtf16(m_strPathA);
    const QString source = m_strPath.isEmpty() ? GetObjectName() : m_strPath;
    if (!source.isEmpty())
        SetNamesFromPath(orvia::MakePixelsPoolName(source));
    const int32_t displayWidth = m_nOrigWidth;
    const int32_t displayHeight = m_nOrigHeight;
    CDib dib;
    if (!pixels || width < 1 || height < 1 || width > kMaxRecordSide || height > kMaxRecordSide ||
        !dib.CreateDibFromPixels(width, height, pixels, 32, nullptr, false))
        throw std::string("Quelta error: CreateDibFromPixels");
    m_bFlipRows = false;
    m_nBytesPerPixel = 4;
    m_bRGBOrder = true;
    int32_t texWidth = 0;
    int32_t texHeight = 0;
    ComputeTextureSize(&texWidth, &texHeight, static_cast<float>(width), static_cast<float>(height), false);
    const bool ok = LoadPixelsFromDib(dib, width, height, texWidth, texHeight, &m_dScaleX, &m_dScaleY, 0, false);
    m_nOrigWidth = width;
    m_nOrigHeight = height;
    if (ok)
        AddPixelsToPool(false);
    if (displayWidth > 0 && displayHeight > 0) {
        m_nOrigWidth = displayWidth;
        m_nOrigHeight = displayHeight;
    }
    return ok;
}

bool C2DObjectPrimitive::CreateBlankImage(const void* id, int32_t width, int32_t height, bool resize, uint32_t flags)
{
    CDib dib;
    if (!dib.Create(width, height, 32))
        return false;
    Lock();
    if (m_pPixels)
        ReleaseImage(true, true);
    std::string key;
    if (CNode* node = GetOwnerNode())
        key = node->GetDescription(true);
    if (key.empty())
        key = m_strName;
    if (key.empty()) {
        char text[64];
        std::snprintf(text, sizeof text, "%p%dx%d", id, width, height);
        key = text;
    }
    SetNamesFromText(key);
    SetPathAndFile(m_strPath);
    m_bRGBOrder = (flags & 1) != 0;
    if (m_bNonPow2)
        flags |= orvia::kTexExactSize;
    const TexParams params = MakeTexParams();
    TexData record;
    orvia::ServiceOrDefault<CTextureManager>().RetrieveTexture(&record, m_strPath, flags, &params, &dib);
    m_TexData = record;
    if (record.pTexId)
        m_pTexId = record.pTexId;
    TexInfo info;
    orvia::ServiceOrDefault<CTextureManager>().GetTexInfo(&info, m_strPath, flags, &params);
    m_nWidth = info.nWidth;
    m_nHeight = info.nHeight;
    m_nBytesPerPixel = 4;
    m_bRebuild = true;
    if (m_nOrigWidth == 0 || resize) {
        m_nOrigWidth = m_nWidth;
        m_nOrigHeight = m_nHeight;
        UpdateGeometry();
    }
    Unlock();
    return true;
}

bool C2DObjectPrimitive::SetImageFromDib(int32_t kind, int32_t, CDib* dib)
{
    if (!dib || kind != 13)
        return false;
    m_nPictureRevision.fetch_add(1, std::memory_order_relaxed);
    std::unique_ptr<CDib> owned(dib);
    SetPixelAspect(1.0);
    SetEmbedded(false);
    m_bRGBOrder = true;
    const int32_t width = std::abs(dib->Width());
    const int32_t height = std::abs(dib->Height());
    int32_t texWidth = 0;
    int32_t texHeight = 0;
    ComputeTextureSize(&texWidth, &texHeight, static_cast<float>(width), static_cast<float>(height), false);
    m_nOrigWidth = 0;
    m_nOrigHeight = 0;
    bool result = false;
    try {
        if (LoadPixelsFromDib(*dib, width, height, texWidth, texHeight, &m_dScaleX, &m_dScaleY,
                              dib->RowBytes() - width * dib->BytesPerPixel(), false)) {
            RefreshTexture(false);
            UpdateGeometry();
            if (m_pEffect)
                m_pEffect->SetPrimitive(this);
            result = true;
            orvia::ServiceOrDefault<CMissingImageList>().Update(m_strPath, true);
        }
    } catch (...) {
    }
    m_bFlipRows = false;
    return result;
}

// ---------------------------------------------------------------------------
// Clipboard

std::vector<uint8_t> C2DObjectPrimitive::MakeClipboardDib()
{
    std::vector<uint8_t> dib;
    if (!m_pPixels || !m_pPixels->pBits)
        DecompressAndDropTextureObject();
    if (!m_pPixels || !m_pPixels->pBits || (m_nBytesPerPixel != 3 && m_nBytesPerPixel != 4))
        return dib;
    const int32_t width = std::min(m_pPixels->nTexWidth, m_nWidth);
    const int32_t height = std::min(m_pPixels->nTexHeight, m_nHeight);
    if (width < 1 || height < 1)
        return dib;
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const uint32_t imageSize = static_cast<uint32_t>(rowBytes * static_cast<size_t>(height));
    PutU32(dib, 40);
    PutU32(dib, static_cast<uint32_t>(width));
    PutU32(dib, static_cast<uint32_t>(height));
    PutU16(dib, 1);
    PutU16(dib, 24);
    PutU32(dib, 0);
    PutU32(dib, imageSize);
    PutU32(dib, 3780);
    PutU32(dib, 3780);
    PutU32(dib, 0);
    PutU32(dib, 0);
    const size_t header = dib.size();
    dib.resize(header + imageSize, 0);
    const size_t stride = static_cast<size_t>(m_pPixels->nTexWidth) * static_cast<size_t>(m_nBytesPerPixel);
    for (int32_t y = 0; y < height; ++y) {
        // The DIB is bottom-up: block row y becomes DIB row height - 1 - y.
        const uint8_t* in = m_pPixels->pBits + static_cast<size_t>(y) * stride;
        uint8_t* out = dib.data() + header + static_cast<size_t>(height - 1 - y) * rowBytes;
        for (int32_t x = 0; x < width; ++x) {
            std::memcpy(out + static_cast<size_t>(x) * 3, in + static_cast<size_t>(x) * m_nBytesPerPixel, 3);
            // DIB pixels are blue-green-red: red-first pixels are turned
            // round, or a paste (which reads them as a DIB) swaps red and blue.
            if (m_bRGBOrder)
                std::swap(out[static_cast<size_t>(x) * 3], out[static_cast<size_t>(x) * 3 + 2]);
        }
    }
    return dib;
}

bool C2DObjectPrimitive::CopyToClipboard()
{
    orvia::IImageClipboard* clipboard = orvia::Service<orvia::IImageClipboard>();
    const std::vector<uint8_t> dib = MakeClipboardDib();
    if (!clipboard || dib.empty())
        return false;
    return clipboard->SetDib(dib);
}

bool C2DObjectPrimitive::PasteFromClipboard()
{
    orvia::IImageClipboard* clipboard = orvia::Service<orvia::IImageClipboard>();
    if (!clipboard)
        return false;
    if (clipboard->HasMetafile() && HasClipboardMetafile())
        return true;
    if (!clipboard->HasDib())
        return false;
    return PasteDib();
}

bool C2DObjectPrimitive::PasteDib()
{
    orvia::IImageClipboard* clipboard = orvia::Service<orvia::IImageClipboard>();
    std::vector<uint8_t> dib;
    if (!clipboard || !clipboard->GetDib(&dib))
        return false;
    return ImportDib(dib.data(), dib.size(), false);
}

bool C2DObjectPrimitive::ImportDib(const void* dib, size_t size, bool keepAlpha)
{
    if (!ImagePixels::ImportDib(dib, size, keepAlpha))
        return false;
    SetNamesFromPath(GetObjectName());
    uint32_t flags = m_bRGBOrder ? orvia::kTexRGBOrder : 0;
    const TexParams params = MakeTexParams();
    if (m_pPixels && orvia::ServiceOrDefault<CTextureManager>().AddPixels(m_strPath, m_pPixels, flags, m_nTexId, m_nOrigWidth,
                                                           m_nOrigHeight, &params, true)) {
        m_pPixels = nullptr;
        m_dTexU = 1.0;
        m_dTexV = 1.0;
    }
    SetPathAndFile(m_strPath);
    return true;
}

// ---------------------------------------------------------------------------
// Copies

void C2DObjectPrimitive::CopySettingsFrom(const C2DObjectPrimitive& source)
{
    m_nBytesPerPixel = source.m_nBytesPerPixel;
    m_nWidth = source.m_nWidth;
    m_nHeight = source.m_nHeight;
    m_nOrigWidth = source.m_nOrigWidth != 0 ? source.m_nOrigWidth : source.m_nWidth;
    m_nOrigHeight = source.m_nOrigHeight != 0 ? source.m_nOrigHeight : source.m_nHeight;
    m_bRGBOrder = source.m_bRGBOrder;
    m_dTexU = source.m_dTexU;
    m_dTexV = source.m_dTexV;
    m_nFitMode = source.m_nFitMode;
    SetPixelAspect(source.GetPixelAspect());
    SetPixels(CopyBlock(source.m_pPixels, source.m_nBytesPerPixel));
    SetSavedPixels(CopyBlock(source.m_pSavedPixels, source.m_nBytesPerPixel));
    SetNamesFromText(source.m_strPathA);
    m_strName = source.m_strName;
    SetOptionBits(source.GetOptionBits());
    m_nDBLinkIndex = source.m_nDBLinkIndex;
    if (m_pPixels && m_pPixels->pBits) {
        const TexParams params = source.MakeTexParams();
        if (orvia::ServiceOrDefault<CTextureManager>().AddPixels(m_strPath, m_pPixels, (m_bRGBOrder ? orvia::kTexRGBOrder : 0) | PixelDepthFlag(),
                                                  m_nTexId, m_nOrigWidth, m_nOrigHeight, &params, true)) {
            m_pPixels = nullptr;
            AttachTexture(nullptr, 0);
        }
    }
    m_dScaleX = source.m_dScaleX;
    m_dScaleY = source.m_dScaleY;
    SetMaskObject(source.CPrimitive::IsMaskObject());
    m_bOptionBit1 = source.m_bOptionBit1;
}

bool C2DObjectPrimitive::IsDifferent(const C2DObjectPrimitive& other) const
{
    if (m_nBytesPerPixel != other.m_nBytesPerPixel || m_nWidth != other.m_nWidth || m_nHeight != other.m_nHeight ||
        m_bRGBOrder != other.m_bRGBOrder || m_dTexU != other.m_dTexU || m_dTexV != other.m_dTexV ||
        m_nFitMode != other.m_nFitMode)
        return true;
    if (m_pPixels && other.m_pPixels &&
        (m_pPixels->nTexWidth != other.m_pPixels->nTexWidth || m_pPixels->nTexHeight != other.m_pPixels->nTexHeight))
        return true;
    return m_strPathA != other.m_strPathA || m_dScaleX != other.m_dScaleX || m_dScaleY != other.m_dScaleY ||
           GetPixelAspect() != other.GetPixelAspect();
}

void C2DObjectPrimitive::ToggleAlphaBorderShown()
{
    if (CPrimitive::IsMaskObject())
        return;
    const bool off = m_bAlphaBorderOff;
    const bool border = m_bAlphaBorder;
    const bool absent = m_bAlphaBorderAbsent;
    m_bAlphaBorderOff = !m_bAlphaBorderOff;
    m_bAlphaBorder = !m_bAlphaBorderOff;
    m_bAlphaBorderAbsent = m_bAlphaBorder;
    if (!ApplyAlphaBorder(true, false, nullptr)) {
        m_bAlphaBorderOff = off;
        m_bAlphaBorder = border;
        m_bAlphaBorderAbsent = absent;
    }
}

bool C2DObjectPrimitive::ToggleMatte()
{
    SetMaskObject(!CPrimitive::IsMaskObject());
    UpdateMaskUse(true, nullptr);
    return CPrimitive::IsMaskObject();
}

// ---------------------------------------------------------------------------
// The embedded-picture stream of text windows

void C2DObjectPrimitive::SerializeEmbedded(CArchive& ar)
{
    orvia::EmbeddedPicture record;
    if (ar.IsStoring()) {
        record.nBytesPerPixel = m_nBytesPerPixel;
        record.nWidth = m_nWidth;
        record.nHeight = m_nHeight;
        record.bRGBOrder = m_bRGBOrder;
        record.dTexU = m_dTexU;
        record.dTexV = m_dTexV;
        record.nFitMode = m_nFitMode;
        record.pixels.reset(CopyBlock(m_pPixels, m_nBytesPerPixel));
        record.savedPixels.reset(CopyBlock(m_pSavedPixels, m_nBytesPerPixel));
        record.strPathA = m_strPathA;
        record.bFlipRows = m_bFlipRows;
        record.strName = m_strName;
        record.dScaleX = m_dScaleX;
        record.dScaleY = m_dScaleY;
        m_dPixelAspect = GetPixelAspect();
        record.dPixelAspect = m_dPixelAspect;
        record.Write(ar);
        return;
    }
    record.Read(ar);
    m_nBytesPerPixel = record.nBytesPerPixel;
    m_nWidth = m_nOrigWidth = record.nWidth;
    m_nHeight = m_nOrigHeight = record.nHeight;
    m_bRGBOrder = record.bRGBOrder;
    m_dTexU = record.dTexU;
    m_dTexV = record.dTexV;
    m_nFitMode = record.nFitMode;
    SetPixels(record.pixels.release());
    SetSavedPixels(record.savedPixels.release());
    SetNamesFromText(record.strPathA);
    m_bFlipRows = record.bFlipRows;
    if (record.nVersion >= 5) {
        m_strName = record.strName;
        SetPixelAspect(record.dPixelAspect);
    }
    m_dScaleX = record.dScaleX;
    m_dScaleY = record.dScaleY;
    if (m_pPixels && m_pPixels->pBits) {
        const TexParams params = MakeTexParams();
        if (orvia::ServiceOrDefault<CTextureManager>().AddPixels(m_strPath, m_pPixels, (m_bRGBOrder ? orvia::kTexRGBOrder : 0) | PixelDepthFlag(),
                                                  m_nTexId, m_nOrigWidth, m_nOrigHeight, &params, m_bFlipRows)) {
            m_pPixels = nullptr;
            AttachTexture(nullptr, 0);
        }
    }
}

// ---------------------------------------------------------------------------
// XMP metadata

bool C2DObjectPrimitive::AssignXmp()
{
    uint32_t flags = m_bRGBOrder ? orvia::kTexRGBOrder : 0;
    if (!m_bNoLoadFlag80)
        flags |= orvia::kTexNoMipmaps;
    std::string packet = orvia::ServiceOrDefault<CTextureManager>().GetXmp(m_strPath, flags, &m_TexData.params);
    if (packet.empty() && !m_strPath.isEmpty() && QFileInfo(m_strPath).isFile()) {
        // The reader of the pool found none: look for the packet in the
        // file's bytes.
        QString error;
        packet = orvia::XmpPacket::FindInFile(m_strPath, &error);
        if (!error.isEmpty())
            orvia::Objects2dLog(7, "Textures", "Cannot read XMP metadata of %s: %s", m_strPathA.c_str(),
                                error.toStdString().c_str());
    }
    orvia::XmpPacket::Properties properties;
    QString error;
    m_bHasXmp = false;
    if (packet.empty())
        return false;
    if (!orvia::XmpPacket::Parse(packet, &properties, &error)) {
        orvia::Objects2dLog(7, "Textures", "Bad XMP metadata in %s: %s", m_strPathA.c_str(),
                            error.toStdString().c_str());
        return false;
    }
    m_bHasXmp = true;
    CNode* node = GetOwnerNode();
    if (!node)
        return false;
    const QString description = QString::fromStdString(node->GetDescription(true));
    m_nXmpScene = orvia::ServiceOrDefault<orvia::XmpRegistry>().Register(GetSceneGraph(), description,
                                                          QString::fromStdString(node->GetName()), properties);
    SetXmpRules(orvia::ServiceOrDefault<orvia::XmpRegistry>().RulesText(m_nXmpScene, description));
    return true;
}

QString C2DObjectPrimitive::GetRawXmpData()
{
    const uint32_t flags = orvia::kTexNoReference | (m_bRGBOrder ? orvia::kTexRGBOrder : 0);
    const TexParams params = MakeTexParams();
    if (m_bHasXmp) {
        const std::string packet = orvia::ServiceOrDefault<CTextureManager>().GetXmp(m_strPath, flags, &params);
        if (!packet.empty())
            return QString::fromStdString(packet);
    }
    orvia::Variant value;
    if (!GetNamedValue(kRawXmp, &value) || value.Type() != orvia::VT_BSTR || value.String().isEmpty())
        return QString();
    const QString text = value.String();
    if (orvia::ServiceOrDefault<CTextureManager>().SetXmp(m_strPath, flags, &params, text.toStdString()))
        m_bHasXmp = true;
    return text;
}

void C2DObjectPrimitive::SetRawXmpData(const QString& text)
{
    SetNamedValue(kRawXmp, orvia::Variant::FromString(text));
}

bool C2DObjectPrimitive::HasMetaDataXml() const
{
    orvia::Variant value;
    return GetNamedValue(kMetaDataXml, &value) && value.Type() == orvia::VT_BSTR && !value.String().isEmpty();
}

bool C2DObjectPrimitive::GetXmpSceneAndName(int32_t* scene, std::string* name) const
{
    if (!m_bHasXmp)
        return false;
    if (scene)
        *scene = m_nXmpScene;
    if (name)
        *name = GetOwnerNode() ? GetOwnerNode()->GetDescription(true) : std::string();
    return true;
}

QString C2DObjectPrimitive::GetXmpRules() const
{
    const QString key = GetOwnerNode() ? QString::fromStdString(GetOwnerNode()->GetDescription(true)) : QString();
    const auto it = m_xmpRules.find(key);
    return it == m_xmpRules.end() ? QStringLiteral("-") : it->second;
}

void C2DObjectPrimitive::SetXmpRules(const QString& rules)
{
    const QString key = GetOwnerNode() ? QString::fromStdString(GetOwnerNode()->GetDescription(true)) : QString();
    m_xmpRules[key] = rules;
}
