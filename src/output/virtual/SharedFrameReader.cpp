#include "output/virtual/SharedFrameReader.h"

#include <cstring>
#include <limits>

namespace orvia {

namespace {

// The largest picture a frame may describe: well above any video standard,
// far below what would overflow the frame arithmetic.
constexpr uint32_t kMaxSide = 16384;
constexpr uint32_t kMaxFrames = 1000;

} // namespace

bool CSharedFrameReader::CheckIndex(const void* index, size_t size, Geometry* geometry, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!index || size < FrameIndexLayout::SizeFor(1))
        return fail(QStringLiteral("the frame index is %1 bytes, too small for its header").arg(size));
    const auto* layout = static_cast<const FrameIndexLayout*>(index);
    if (std::atomic_ref<const uint32_t>(layout->magic).load(std::memory_order_acquire) != FrameIndexLayout::kMagic)
        return fail(QStringLiteral("the frame index has no valid signature"));
    const uint32_t frames = layout->frameCount;
    const uint32_t width = layout->width;
    const uint32_t height = layout->height;
    const uint32_t stride = layout->stride;
    if (frames < 1 || frames > kMaxFrames)
        return fail(QStringLiteral("the frame index names %1 frames (1 to %2 allowed)").arg(frames).arg(kMaxFrames));
    if (size < FrameIndexLayout::SizeFor(frames))
        return fail(QStringLiteral("the frame index is %1 bytes, too small for %2 frames").arg(size).arg(frames));
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return fail(QStringLiteral("the frame index names a %1 x %2 picture").arg(width).arg(height));
    if (static_cast<uint64_t>(stride) < static_cast<uint64_t>(width) * 4 ||
        static_cast<uint64_t>(stride) > static_cast<uint64_t>(kMaxSide) * 4)
        return fail(QStringLiteral("the frame index names a row of %1 bytes for a width of %2").arg(stride).arg(width));
    if (geometry) {
        geometry->width = static_cast<int32_t>(width);
        geometry->height = static_cast<int32_t>(height);
        geometry->frameCount = static_cast<int32_t>(frames);
        geometry->frameSize = static_cast<size_t>(stride) * height;
        geometry->stride = static_cast<int32_t>(stride);
        geometry->pixelFormat = layout->pixelFormat;
    }
    return true;
}

bool CSharedFrameReader::Fail(const QString& text)
{
    m_lastError = text;
    Close();
    return false;
}

void CSharedFrameReader::Close()
{
    m_indexBase = nullptr;
    m_dataBase = nullptr;
    m_data.Close();
    m_index.Close();
    m_geometry = Geometry{};
    m_taken = 0;
}

bool CSharedFrameReader::Open(int32_t number, int32_t suffix)
{
    Close();
    m_lastError.clear();
    const QString indexName = CFrameBufferSharedMemory::IndexName(number, suffix);
    if (!m_index.Open(indexName.toStdString(), FrameIndexLayout::SizeFor(1), true))
        return Fail(QStringLiteral("%1: %2").arg(indexName, QString::fromStdString(m_index.LastError())));
    Geometry geometry;
    QString error;
    if (!CheckIndex(m_index.Data(), m_index.Size(), &geometry, &error))
        return Fail(QStringLiteral("%1: %2").arg(indexName, error));
    const QString dataName = CFrameBufferSharedMemory::DataName(number, suffix);
    if (!m_data.Open(dataName.toStdString(), geometry.frameSize * static_cast<size_t>(geometry.frameCount), true))
        return Fail(QStringLiteral("%1: %2").arg(dataName, QString::fromStdString(m_data.LastError())));
    m_indexBase = m_index.Data();
    m_dataBase = static_cast<const uint8_t*>(m_data.Data());
    m_geometry = geometry;
    return true;
}

bool CSharedFrameReader::Attach(const void* index, size_t indexSize, const void* data, size_t dataSize)
{
    Close();
    m_lastError.clear();
    Geometry geometry;
    QString error;
    if (!CheckIndex(index, indexSize, &geometry, &error))
        return Fail(error);
    const size_t needed = geometry.frameSize * static_cast<size_t>(geometry.frameCount);
    if (!data || dataSize < needed)
        return Fail(QStringLiteral("the frame data is %1 bytes, %2 are needed").arg(dataSize).arg(needed));
    m_indexBase = index;
    m_dataBase = static_cast<const uint8_t*>(data);
    m_geometry = geometry;
    return true;
}

void CSharedFrameReader::SkipToNewest()
{
    if (!IsOpen())
        return;
    const uint64_t published = Index()->published.load(std::memory_order_acquire);
    m_taken = published > 0 ? published - 1 : 0;
}

CSharedFrameReader::Result CSharedFrameReader::ReadNext(std::vector<uint8_t>* pixels, int32_t* frame,
                                                        uint64_t* missed)
{
    if (!pixels) {
        if (missed)
            *missed = 0;
        return Result::Broken;
    }
    const size_t size = m_geometry.frameSize;
    return VisitNext(
        [pixels, size](const uint8_t* shared) {
            pixels->resize(size);
            std::memcpy(pixels->data(), shared, size);
        },
        frame, missed);
}

CSharedFrameReader::Result CSharedFrameReader::VisitNext(const PixelUse& use, int32_t* frame, uint64_t* missed)
{
    if (missed)
        *missed = 0;
    if (!IsOpen() || !use || !frame)
        return Result::Broken;
    const FrameIndexLayout* index = Index();
    if (std::atomic_ref<const uint32_t>(index->magic).load(std::memory_order_acquire) != FrameIndexLayout::kMagic) {
        m_lastError = QStringLiteral("the frames were withdrawn (the output was resized or closed): open them again");
        return Result::Broken;
    }
    const uint64_t frameCount = static_cast<uint64_t>(m_geometry.frameCount);
    const uint64_t published = index->published.load(std::memory_order_acquire);
    if (published < m_taken)
        m_taken = 0; // the writer started anew
    if (published == m_taken)
        return Result::Nothing;
    // Only the last frame-count publications can still be whole.
    const uint64_t oldest = published > frameCount ? published - frameCount + 1 : 1;
    if (m_taken + 1 < oldest) {
        if (missed)
            *missed = oldest - (m_taken + 1);
        m_taken = oldest - 1;
        return Result::Missed;
    }
    const uint64_t wanted = m_taken + 1;
    const FrameIndexLayout::Publication& entry = index->log[wanted % FrameIndexLayout::kLogLength];
    if (entry.number.load(std::memory_order_acquire) != wanted)
        return Result::Nothing; // being written
    const int32_t slot = entry.slot.load(std::memory_order_relaxed);
    const int32_t number = entry.frame.load(std::memory_order_relaxed);
    if (slot < 0 || slot >= m_geometry.frameCount)
        return Result::Broken;
    const FrameIndexLayout::SlotState& state = index->slots[slot];
    const uint64_t before = state.sequence.load(std::memory_order_acquire);
    if ((before & 1) != 0) {
        // Being written: the writer has lapped this reader.
        if (missed)
            *missed = 1;
        m_taken = wanted;
        return Result::Missed;
    }
    use(m_dataBase + m_geometry.frameSize * static_cast<size_t>(slot));
    std::atomic_thread_fence(std::memory_order_acquire);
    const uint64_t after = state.sequence.load(std::memory_order_relaxed);
    if (before != after || state.frame.load(std::memory_order_relaxed) != number) {
        // Overwritten while it was used: the writer has lapped this reader.
        if (missed)
            *missed = 1;
        m_taken = wanted;
        return Result::Missed;
    }
    m_taken = wanted;
    *frame = number;
    return Result::Frame;
}

} // namespace orvia
