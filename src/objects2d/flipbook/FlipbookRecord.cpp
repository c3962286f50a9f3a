// CFlipbookPrimitive: the record after the base primitive's.

#include "objects2d/flipbook/FlipbookPrimitive.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/flipbook/FlipbookProgress.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/node/Node.h"

void CFlipbookPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<uint32_t>(m_images.size()) << m_nFrameCount
           << static_cast<uint32_t>(m_bLoop ? 1 : 0) << GetOptionBits() << uint32_t{0};
        QString list;
        for (auto& [key, image] : m_images) {
            image->SetEmbedded(m_nEmbed == 1);
            image->SetCompressed(m_bCompress);
            image->Serialize(ar);
            AppendFrameFile(&list, *image, true);
        }
        SetStringPropertyValue(kFilesProperty, list);
        return;
    }
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version > kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("a flipbook record of a version this program does not read"));
    const uint32_t imageCount = orvia::archive::ReadDword(ar);
    const int32_t frameCount = orvia::archive::ReadLong(ar);
    const bool loop = version >= 2 ? orvia::archive::ReadDwordFlagNonZero(ar) : m_bLoop;
    const uint32_t options = version >= 3 ? orvia::archive::ReadDword(ar) : 0;
    if (version >= 3) {
        // Bytes of a later extension: skipped.
        const uint32_t extension = orvia::archive::ReadDword(ar);
        std::vector<uint8_t> skipped(std::min<uint32_t>(extension, 4096));
        for (uint32_t left = extension; left > 0;) {
            const uint32_t chunk = std::min<uint32_t>(left, static_cast<uint32_t>(skipped.size()));
            if (ar.Read(skipped.data(), chunk) != chunk)
                throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            left -= chunk;
        }
    }
    // A damaged record's negative frame count maps no frame to an image.
    m_nFrameCount = frameCount < 0 ? 0 : frameCount;
    m_bLoop = loop;
    SetOptionBits(options);
    ReleaseImages();
    m_nNextKey = 0;
    orvia::CFlipbookProgress progress(imageCount, QStringLiteral("Reading embedded flipbook from message..."));
    while (static_cast<uint32_t>(m_nNextKey) < imageCount) {
        auto image = std::make_unique<C2DObjectPrimitive>();
        Adopt(*image);
        if (m_bNonPowerOfTwo) {
            // Inline pixels keep their exact size.
            image->m_bNonPow2 = true;
            image->m_bKeepNonPow2 = true;
        }
        image->m_bNoLoadFlag80 = false;
        image->m_bUseMsgPixels = false;
        image->Serialize(ar);
        // The pool holds the picture now: the image's own copy goes, its
        // pool reference stays, so that the picture stays on air.
        image->ReleaseOwnPictureData();
        if (m_nNextKey == 0)
            m_nEmbed = image->IsEmbedded() ? 1 : 0;
        if (GetName().empty()) {
            const CNode* node = GetOwnerNode();
            C2DTextImage::SetName(node ? node->GetName().c_str() : image->GetName().c_str());
        }
        m_images[m_nNextKey++] = std::move(image);
        progress.Step(m_nNextKey);
    }
    UpdateEndPaths();
}
