#include "platform/archive/ArchiveBytes.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

#include <algorithm>
#include <new>

namespace orvia {

namespace {

// Step of the reads from streams that cannot tell their length.
constexpr size_t kReadStep = size_t{1} << 20;

} // namespace

std::optional<uint64_t> ArchiveBytesLeft(CArchive& ar)
{
    CFile* file = ar.GetFile();
    if (!file)
        return uint64_t{0};
    if (!file->IsSeekable())
        return std::nullopt;
    ar.Flush();
    const uint64_t length = file->GetLength();
    const uint64_t position = file->GetPosition();
    return length > position ? length - position : 0;
}

bool ArchiveHasBytes(CArchive& ar, uint64_t count)
{
    const std::optional<uint64_t> left = ArchiveBytesLeft(ar);
    return !left || *left >= count;
}

bool ReadArchiveExact(CArchive& ar, void* buffer, size_t count)
{
    return count == 0 || ar.Read(buffer, count) == count;
}

bool ReadArchiveBytes(CArchive& ar, uint64_t count, std::vector<uint8_t>* out)
{
    out->clear();
    const std::optional<uint64_t> left = ArchiveBytesLeft(ar);
    if (left && *left < count)
        return false;
    if (count > SIZE_MAX)
        return false;
    try {
        if (left) {
            out->resize(static_cast<size_t>(count));
            if (ReadArchiveExact(ar, out->data(), out->size()))
                return true;
        } else {
            // Unknown length: grow with what arrives.
            bool complete = true;
            while (complete && out->size() < count) {
                const size_t done = out->size();
                const size_t step = static_cast<size_t>(std::min<uint64_t>(kReadStep, count - done));
                out->resize(done + step);
                complete = ReadArchiveExact(ar, out->data() + done, step);
            }
            if (complete)
                return true;
        }
    } catch (const std::bad_alloc&) {
    }
    out->clear();
    out->shrink_to_fit();
    return false;
}

void ThrowArchiveEndOfFile(const CArchive& ar)
{
    ThrowArchiveException(ar, CArchiveException::endOfFile);
}

void ThrowArchiveException(const CArchive& ar, int cause)
{
    throw CArchiveException(cause, ar.m_strFileName);
}

} // namespace orvia
