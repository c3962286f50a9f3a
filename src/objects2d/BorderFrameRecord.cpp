#include "objects2d/BorderFrameRecord.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveBytes.h"
#include "platform/archive/ArchiveException.h"
#include "render/PixelFrame.h"

#include <utility>

namespace orvia {

BorderFrameRecord BorderFrameRecord::MakeDefault(int32_t width, int32_t height)
{
    BorderFrameRecord record;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return record;
    const int64_t all = int64_t{width} * height;
    const int64_t count = (width > 4 && height > 4) ? all - int64_t{width - 4} * (height - 4) : all;
    record.nWidth = width;
    record.nHeight = height;
    record.nBorderWidth = 2;
    record.bytes.assign(static_cast<size_t>(count), 0xFF);
    return record;
}

BorderFrameRecord BorderFrameRecord::FromPixelFrame(const CPixelFrame& frame)
{
    BorderFrameRecord record;
    record.nWidth = frame.Width();
    record.nHeight = frame.Height();
    record.nBorderWidth = frame.IsEmpty() ? 0 : 1;
    record.bytes.assign(frame.Bytes(), frame.Bytes() + frame.ByteCount());
    return record;
}

void BorderFrameRecord::Write(CArchive& ar) const
{
    ar << nWidth << nHeight << nBorderWidth << static_cast<uint32_t>(bytes.size());
    if (!bytes.empty())
        ar.Write(bytes.data(), bytes.size());
}

void BorderFrameRecord::Read(CArchive& ar)
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t border = 0;
    uint32_t count = 0;
    ar >> width >> height >> border >> count;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || border < 0 ||
        uint64_t{count} > uint64_t(width) * uint64_t(height))
        ThrowArchiveException(ar, CArchiveException::badSchema);
    std::vector<uint8_t> read;
    if (count != 0 && !ReadArchiveBytes(ar, count, &read))
        ThrowArchiveEndOfFile(ar);
    nWidth = width;
    nHeight = height;
    nBorderWidth = border;
    bytes = std::move(read);
}

} // namespace orvia
