// The record of a 2D image in the message (docs/formats/image2d.md): version
// 24 is written, versions 1 to 24 are read. Older records carried their
// pixels inline; from version 21 on the pixels travel with the texture pool.
//
// Reading checks every size and count against what a record can hold before
// it allocates or changes anything it cannot undo: a bad or short record
// raises CArchiveException (badSchema, badIndex or endOfFile) instead of
// leaving the stream in the middle of the record.

#include "objects2d/2DObjectPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/TextureSize.h"
#include "objects2d/DdsReader.h"
#include "objects2d/ImageWords.h"
#include "objects2d/Objects2dLog.h"
#include "objects2d/PixelsPoolName.h"
#include "objects2d/ports/ImageHost.h"
#include "objects2d/ports/SceneBackground.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveBytes.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/archive/File.h"
#include "platform/dispatch/Variant.h"
#include "platform/registry/RegistryStore.h"
#include "platform/codepages/CodePage.h"
#include "render/PixelBlock.h"
#include "scene/graph/SceneGraph.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "render/TextureNames.h"
#include "scene/node/Node.h"

#include <QFileInfo>
#include <QUuid>

#include <cstring>
#include <vector>

namespace {

using orvia::archive::ReadDouble;
using orvia::archive::ReadLong;

[[noreturn]] void BadSchema(const CArchive& ar)
{
    orvia::ThrowArchiveException(ar, CArchiveException::badSchema);
}

// A size word of the record: 0 to kMaxRecordSide.
int32_t ReadSide(CArchive& ar)
{
    const int32_t side = ReadLong(ar);
    if (side < 0 || side > C2DObjectPrimitive::kMaxRecordSide)
        BadSchema(ar);
    return side;
}

uint64_t FilePosition(CArchive& ar)
{
    ar.Flush();
    CFile* file = ar.GetFile();
    return file ? file->GetPosition() : 0;
}

void SeekFile(CArchive& ar, uint64_t position)
{
    CFile* file = ar.GetFile();
    if (!file || !file->IsSeekable())
        orvia::ThrowArchiveException(ar, CArchiveException::badSchema);
    ar.Flush();
    file->Seek(static_cast<int64_t>(position), CFile::begin);
}

// The file of an image whose file is not where the message says (a bare
// name, or a message written on another machine): looked up in the images
// folder. False, the path unchanged, when it is found where it is
// named or nowhere.
bool FindInImagesFolder(QString& path)
{
    if (path.isEmpty() || IsClearTextureName(path) || QFileInfo::exists(path))
        return false;
    QString found = path;
    if (!orvia::ImageHostResolvePath(found, QStringLiteral("IMAGES")) || found == path || !QFileInfo::exists(found))
        return false;
    path = found;
    return true;
}

} // namespace

void C2DObjectPrimitive::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreRecord(ar);
    else
        LoadRecord(ar);
}

// ---------------------------------------------------------------------------
// Store

void C2DObjectPrimitive::StoreRecord(CArchive& ar)
{
    if (IsEmbedded() && m_bHasXmp) {
        const QString xmp = GetRawXmpData();
        if (!xmp.isEmpty())
            SetRawXmpData(xmp);
    }
    CPrimitive::Serialize(ar);

    ar << kRecordVersion << m_nBytesPerPixel << m_nWidth << m_nHeight << static_cast<int32_t>(m_bRGBOrder ? 1 : 0);
    ar << m_dTexU << m_dTexV << m_nFitMode;
    SyncAlphaBorderState(false, true, nullptr);
    ar << static_cast<int32_t>(GetStorageBits());
    // Pixels loaded under a pool name of their own store the name they stand in for.
    const QString stored = orvia::PixelsSourceName(m_strPath);
    ar << stored;
    SetPathAndFile(stored);
    ar << m_dScaleX << m_dScaleY;
    ar << m_strName;
    ar << m_nOrigWidth << m_nOrigHeight;
    ar << m_DBLink.strDataSource << m_DBLink.strTable << m_DBLink.strField;
    ar << m_DBLink.nRecord << m_DBLink.nOption;
    m_dPixelAspect = GetPixelAspect();
    ar << m_dPixelAspect;
    if (m_pEffect) {
        ar << m_pEffect->GetKind();
        m_pEffect->Serialize(ar);
    } else {
        ar << int32_t{-1};
    }
    if (IsEmbedded()) {
        if (!m_borderFrame.IsEmpty()) {
            m_borderFrame.Write(ar);
        } else {
            TextureDroplet* entry = FindPoolEntry();
            if (entry && entry->pFrame && !entry->pFrame->IsEmpty())
                orvia::BorderFrameRecord::FromPixelFrame(*entry->pFrame).Write(ar);
            else
                m_borderFrame.Write(ar);
        }
    }
    ar << static_cast<int32_t>(m_bAlphaBorder ? 1 : 0);
    ar << static_cast<int32_t>(GetOptionBits());
    ar << m_fTint[0] << m_fTint[1] << m_fTint[2];
}

// ---------------------------------------------------------------------------
// Load

void C2DObjectPrimitive::LoadRecord(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    const int32_t baseVersion = CPrimitive::GetProcessedRecordVersion();

    int32_t version = ReadLong(ar);
    if (version > kRecordVersion || version < 1)
        BadSchema(ar);
    bool effectField = version >= 15;
    if (version == 15) {
        const uint32_t schema = ar.GetObjectSchema();
        ar.SetObjectSchema(schema);
        if (schema == 15) {
            version = 16;
            effectField = false;
        }
    }

    // The fixed head, checked before anything changes.
    const int32_t bytesPerPixel = ReadLong(ar);
    const int32_t width = ReadSide(ar);
    const int32_t height = ReadSide(ar);
    const bool rgbOrder = version > 1 ? ReadLong(ar) != 0 : m_bRGBOrder;
    double texU = m_dTexU;
    double texV = m_dTexV;
    if (version > 2) {
        texU = ReadDouble(ar);
        texV = ReadDouble(ar);
    }
    int32_t fitMode = m_nFitMode;
    if (version >= 5) {
        fitMode = ReadLong(ar);
        if (fitMode < 0 || fitMode > 3)
            fitMode = -1;
    }
    const uint32_t storage =
        version >= 18 ? static_cast<uint32_t>(ReadLong(ar)) : orvia::kImageStorageEmbedded;
    const bool embedded = (storage & orvia::kImageStorageEmbedded) != 0;
    const bool inlinePixels = embedded && version <= 20;
    if (inlinePixels && bytesPerPixel != 3 && bytesPerPixel != 4)
        BadSchema(ar);

    if (baseVersion <= 21)
        m_bKeepSize = true;
    m_nRecordVersion = version;
    m_nBytesPerPixel = bytesPerPixel;
    m_nWidth = width;
    m_nHeight = height;
    m_nOrigWidth = width;
    m_nOrigHeight = height;
    m_bRGBOrder = rgbOrder;
    m_dTexU = texU;
    m_dTexV = texV;
    m_nFitMode = fitMode;
    SetStorageBits(storage);

    if (inlinePixels)
        LoadInlinePixels(ar, version, 0);
    if (version < 4)
        m_bLegacyRecord = true;

    // The path.
    if (version >= 8 && version <= 23) {
        std::string path;
        ar >> path;
        SetNamesFromText(path);
    } else if (version == 24) {
        QString path;
        ar >> path;
        SetNamesFromPath(path);
    }
    // Pixels that no message section brought in come from the picture's
    // file, which may lie in the images folder rather than where it is named.
    if (TexInfo held; !orvia::ServiceOrDefault<CTextureManager>().GetTexInfoDefault(&held, m_strPath)) {
        QString path = m_strPath;
        if (FindInImagesFolder(path))
            SetNamesFromPath(path);
    }
    CNode* node = GetOwnerNode();
    if ((version <= 7 || m_strPath.isEmpty()) && node)
        SetNamesFromText(node->GetName());
    if (m_strPath.isEmpty()) {
        // The image of the scene's background record is keyed after the record.
        orvia::SceneBackgroundRecord background;
        if (orvia::FindSceneBackground(nullptr, nullptr, &background) && background.image == this)
            SetNamesFromPath(QString::asprintf("[Background:%d]", background.number));
    }

    // Inline pixels of old records go to the pool.
    uint32_t poolFlags = (m_bRGBOrder ? orvia::kTexRGBOrder : 0) | PixelDepthFlag();
    if (m_bNonPow2 || !m_bUseMsgPixels) {
        poolFlags |= orvia::kTexExactSize | orvia::kTexNoMipmaps;
        if (inlinePixels)
            m_bUseMsgPixels = true;
    }
    if (inlinePixels && m_pPixels) {
        if (m_strPathA == "Video Capture")
            SetNamesFromText(QUuid::createUuid().toString().toStdString());
        const TexParams params = MakeTexParams();
        if (orvia::ServiceOrDefault<CTextureManager>().AddPixels(m_strPath, m_pPixels, poolFlags, m_nTexId, m_nOrigWidth,
                                                  m_nOrigHeight, &params, true))
            m_pPixels = nullptr;
        m_dTexU = 1.0;
        m_dTexV = 1.0;
    }

    if (version >= 9) {
        m_dScaleX = ReadDouble(ar);
        m_dScaleY = ReadDouble(ar);
    }
    if (version >= 10 && version <= 19)
        m_baseWords[0] = ReadLong(ar);
    if (version >= 10) {
        ar >> m_strName;
        m_nOrigWidth = ReadSide(ar);
        m_nOrigHeight = ReadSide(ar);
    }
    if (version >= 11 && version <= 19)
        m_baseWords[1] = ReadLong(ar);
    if (version >= 12 && version <= 19)
        m_baseWords[2] = ReadLong(ar);
    if (version >= 13) {
        ar >> m_DBLink.strDataSource >> m_DBLink.strTable >> m_DBLink.strField;
        m_DBLink.nRecord = ReadLong(ar);
        m_DBLink.nOption = ReadLong(ar);
        if (m_DBLink.nOption != 0)
            m_DBLink.nOption &= 0xFF;
    }
    SetPixelAspect(version >= 14 ? ReadDouble(ar) : 1.0);
    if (effectField)
        LoadEffect(ar);

    if (version >= 16) {
        if (embedded)
            m_borderFrame.Read(ar);
        m_bAlphaBorder = ReadLong(ar) != 0;
    } else {
        m_borderFrame = orvia::BorderFrameRecord::MakeDefault(width, height);
        m_bAlphaBorder = true;
    }
    if (version >= 17) {
        SetOptionBits(static_cast<uint32_t>(ReadLong(ar)));
    } else {
        SetOptionBits(0);
        m_bNonPow2 = false;
    }
    if (version >= 19) {
        float red = 1.0f;
        float green = 1.0f;
        float blue = 1.0f;
        ar >> red >> green >> blue;
        m_fTint = {red, green, blue};
    }

    if (embedded)
        AttachAfterLoad(version, poolFlags);
    if (orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("PixelAlign"), 0) != 0)
        m_bPixelAlign = true;
}

void C2DObjectPrimitive::LoadInlinePixels(CArchive& ar, int32_t version, int32_t)
{
    if (m_bNonPow2 && !m_bKeepNonPow2)
        m_bNonPow2 = false;
    int32_t texWidth = m_nWidth;
    int32_t texHeight = m_nHeight;
    if (!m_bNonPow2) {
        const STextureSize size = PowerOfTwoSize(m_nWidth, m_nHeight, 1);
        texWidth = size.width;
        texHeight = size.height;
    }
    // The rows must be in the archive before memory is taken for them.
    const uint64_t rowBytes = uint64_t(m_nWidth) * uint64_t(m_nBytesPerPixel) * uint64_t(m_nHeight);
    if (!m_bCompressed && !orvia::ArchiveHasBytes(ar, rowBytes))
        orvia::ThrowArchiveEndOfFile(ar);
    if (m_nWidth > 0 && m_nHeight > 0) {
        PixelBlock* block = PixelBlock::Create(texWidth, texHeight, m_nBytesPerPixel);
        if (!block)
            orvia::ThrowArchiveException(ar, CArchiveException::genericException);
        SetPixels(block);
    } else {
        SetPixels(orvia::MakeEmptyPixelBlock().release());
    }

    const uint64_t start = FilePosition(ar);
    bool ok = false;
    if (m_bCompressed) {
        ok = ReadCompressedPixels(ar, version);
        if (!ok) {
            SeekFile(ar, start);
            if (!orvia::ArchiveHasBytes(ar, rowBytes))
                orvia::ThrowArchiveEndOfFile(ar);
            ok = ReadPixels(ar, version);
            if (ok)
                m_bCompressed = false;
        }
    } else {
        ok = ReadPixels(ar, version);
    }
    if (!ok) {
        SetPixels(nullptr);
        BadSchema(ar);
    }

    if (version < 7)
        return;
    const int32_t presence = ReadLong(ar);
    if (presence == 0)
        return;
    if (presence == 1 || version != 16 || !ar.GetFile() || !ar.GetFile()->IsSeekable()) {
        LoadSavedBlock(ar);
        return;
    }
    // A version-16 record whose word after the pixels is neither 0 nor 1 had
    // no inline pixels: read the presence word again from where they began.
    SetPixels(nullptr);
    SeekFile(ar, start);
    const int32_t again = ReadLong(ar);
    if (again == 1)
        LoadSavedBlock(ar);
    else if (again != 0)
        BadSchema(ar);
}

void C2DObjectPrimitive::LoadSavedBlock(CArchive& ar)
{
    const int32_t width = ReadSide(ar);
    const int32_t height = ReadSide(ar);
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(m_nBytesPerPixel);
    if (!orvia::ArchiveHasBytes(ar, bytes))
        orvia::ThrowArchiveEndOfFile(ar);
    if (width == 0 || height == 0) {
        SetSavedPixels(orvia::MakeEmptyPixelBlock().release());
        return;
    }
    orvia::PixelBlockPtr block(PixelBlock::Create(width, height, m_nBytesPerPixel));
    if (!block)
        orvia::ThrowArchiveException(ar, CArchiveException::genericException);
    if (!orvia::ReadArchiveExact(ar, block->pBits, static_cast<size_t>(bytes)))
        orvia::ThrowArchiveEndOfFile(ar);
    SetSavedPixels(block.release());
}

bool C2DObjectPrimitive::ReadCompressedPixels(CArchive& ar, int32_t)
{
    ar.Flush();
    if (!ar.GetFile())
        return false;
    auto dds = std::make_unique<orvia::DdsReader>();
    if (!dds->Read(ar))
        return false;
    if (!DecompressTextureObject(*dds)) {
        orvia::ImageHostMessageBox(QStringLiteral("Cannot decompress image!"), QStringLiteral("Message Read"));
        return false;
    }
    return true;
}

void C2DObjectPrimitive::LoadEffect(CArchive& ar)
{
    const int32_t kind = ReadLong(ar);
    if (kind == -1) {
        m_pEffect.reset();
        return;
    }
    std::unique_ptr<orvia::IImageEffect> effect = orvia::CreateImageEffect(kind);
    if (!effect) {
        orvia::Objects2dLog(7, "Primitive Load", "Bad image effect type %d for %s", kind, m_strPathA.c_str());
        orvia::ThrowArchiveException(ar, CArchiveException::badIndex);
    }
    effect->Serialize(ar);
    SetImageEffect(std::move(effect));
}

bool C2DObjectPrimitive::WriterHandedBorderToPool() const
{
    constexpr float kFirstVersion = 6.14f;
    constexpr int32_t kFirstBuild = 1228;
    constexpr int32_t kLastBuild = 1238;
    const CSceneGraph* scene = GetSceneGraph();
    float version = 0.0f;
    int32_t build = 0;
    int32_t dotted = 0;
    if (!scene || !scene->GetWriterVersion(&version, &build, &dotted))
        return false;
    return version >= kFirstVersion && build >= kFirstBuild && build <= kLastBuild;
}

void C2DObjectPrimitive::AttachAfterLoad(int32_t version, uint32_t poolFlags)
{
    uint32_t flags = poolFlags | orvia::kTexFromLoader;
    if (m_nFitMode != -1 && m_nFitMode != 3) {
        m_bRectTexture = true;
        flags |= orvia::kTexRectangle;
    }
    if (!m_bNoLoadFlag80)
        flags |= orvia::kTexNoMipmaps;
    AttachTexture(nullptr, flags);
    const bool border = SyncAlphaBorderState(true, false, nullptr);
    if (version <= 20) {
        if (CPrimitive::IsMaskObject())
            UpdateMaskUse(true, nullptr);
        else if (m_bAlphaBorder && m_bUseMsgPixels) {
            if (!border)
                HandOverAlphaBorder(true, nullptr);
        } else {
            ApplyAlphaBorder(false, true, nullptr);
        }
    } else if (version <= 22) {
        if (CPrimitive::IsMaskObject())
            UpdateMaskUse(true, nullptr);
        else if (!border && m_bAlphaBorder && m_bUseMsgPixels)
            HandOverAlphaBorder(!m_borderFrame.IsEmpty() || WriterHandedBorderToPool(), nullptr);
    }
    SetPathAndFile(m_strPath);
    if (CPrimitive::IsMaskObject() || m_nMaskGroup != 0)
        m_bRebuild = true;
    if (IsContextCurrent())
        GL(ContextTypeCurrent)->Disable(GetTextureTarget(), nullptr);
}
