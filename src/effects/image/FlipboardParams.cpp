#include "effects/image/FlipboardParams.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <new>

namespace orvia {

namespace {

constexpr int32_t kRGBBytes = 3;
constexpr int32_t kRGBABytes = 4;

bool FormatFits(int32_t format, int32_t components)
{
    if (components == kRGBBytes)
        return format == CFlipboardParams::kFormatRGB || format == CFlipboardParams::kFormatBGR;
    if (components == kRGBABytes)
        return format == CFlipboardParams::kFormatRGBA || format == CFlipboardParams::kFormatBGRA;
    return false;
}

void SkipBytes(CArchive& ar, uint64_t count)
{
    constexpr size_t kChunk = 4096;
    uint8_t chunk[kChunk];
    while (count > 0) {
        const size_t step = static_cast<size_t>(std::min<uint64_t>(count, kChunk));
        if (ar.Read(chunk, step) != step)
            throw CArchiveException(CArchiveException::endOfFile);
        count -= step;
    }
}

} // namespace

CFlipboardParams::CFlipboardParams(const CFlipboardParams& other) : CEffectParams2D(other)
{
    CopyFrom(other);
    m_nBackTexture = 0;
}

CFlipboardParams& CFlipboardParams::operator=(const CFlipboardParams& other)
{
    if (this != &other) {
        CEffectParams2D::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

void CFlipboardParams::CopyFrom(const CFlipboardParams& other)
{
    if (this == &other)
        return;
    CEffectParams2D::CopyFrom(other);
    m_nFlipFrom = other.m_nFlipFrom;
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    m_nOrientation = other.m_nOrientation;
    m_bSynchronized = other.m_bSynchronized;
    m_nBackImage = other.m_nBackImage;
    m_dBackTexRight = other.m_dBackTexRight;
    m_dBackTexTop = other.m_dBackTexTop;
    m_nBackFormat = other.m_nBackFormat;
    m_nBackComponents = other.m_nBackComponents;
    m_strBackSource = other.m_strBackSource;
    m_bBackFromObject = other.m_bBackFromObject;
    SetPicture(other.m_pBackPicture.get());
}

void CFlipboardParams::SetPicture(const CEffectPicture* picture)
{
    if (picture == m_pBackPicture.get())
        return;
    m_pBackPicture = picture ? std::make_unique<CEffectPicture>(*picture) : nullptr;
}

bool CFlipboardParams::HasValidPicture() const
{
    if (!m_pBackPicture || m_pBackPicture->width <= 0 || m_pBackPicture->height <= 0)
        return false;
    if (!FormatFits(m_nBackFormat, m_nBackComponents))
        return false;
    const uint64_t bytes = static_cast<uint64_t>(m_pBackPicture->width) *
                           static_cast<uint64_t>(m_pBackPicture->height) * static_cast<uint64_t>(m_nBackComponents);
    return m_pBackPicture->pixels.size() == bytes;
}

void CFlipboardParams::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring()) {
        const bool picture = HasValidPicture();
        ar << static_cast<uint32_t>(kOwnVersion) << m_nRows << m_nColumns << m_nFlipFrom << m_nOrientation
           << m_bSynchronized << m_nBackImage << m_dBackTexRight << m_dBackTexTop << m_nBackFormat << m_nBackComponents
           << m_strBackSource << (picture ? m_pBackPicture->width : 0) << (picture ? m_pBackPicture->height : 0);
        if (picture)
            ar.Write(m_pBackPicture->pixels.data(), m_pBackPicture->pixels.size());
        return;
    }
    uint32_t version = 0;
    int32_t width = 0;
    int32_t height = 0;
    ar >> version >> m_nRows >> m_nColumns >> m_nFlipFrom >> m_nOrientation >> m_bSynchronized >> m_nBackImage >>
        m_dBackTexRight >> m_dBackTexTop >> m_nBackFormat >> m_nBackComponents >> m_strBackSource >> width >> height;
    (void)version; // read and ignored
    m_nRows = std::clamp(m_nRows, 1, kMaxCount);
    m_nColumns = std::clamp(m_nColumns, 1, kMaxCount);
    m_bBackFromObject = m_nBackImage == kBackObject ? 1 : 0;
    m_pBackPicture.reset();
    if (width == 0 && height == 0)
        return;
    // The pixel block's size comes from the record: it must describe a
    // picture of 3 or 4 bytes per pixel that the rest of the record holds.
    if (width <= 0 || height <= 0 || (m_nBackComponents != kRGBBytes && m_nBackComponents != kRGBABytes))
        throw CArchiveException(CArchiveException::generic);
    const uint64_t bytes =
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(m_nBackComponents);
    if (bytes > ar.BytesLeft())
        throw CArchiveException(CArchiveException::endOfFile);
    auto picture = std::make_unique<CEffectPicture>();
    picture->width = width;
    picture->height = height;
    try {
        picture->pixels.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        CLogger::Instance().Log(3, "Effects", "A Flipboard back picture of %d x %d could not be allocated", width,
                                height);
        SkipBytes(ar, bytes); // so that the rest of the message reads
        return;
    }
    if (ar.Read(picture->pixels.data(), picture->pixels.size()) != picture->pixels.size())
        throw CArchiveException(CArchiveException::endOfFile);
    if (FormatFits(m_nBackFormat, m_nBackComponents))
        m_pBackPicture = std::move(picture);
}

} // namespace orvia
