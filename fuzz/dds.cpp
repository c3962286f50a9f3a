// Fuzz target: the DDS reader (orvia::DdsReader), on a DDS file image in
// memory and on the same bytes at an archive's position, as an old 2D image
// record carries them; then level 0 decoded to RGBA.
//
// Input: a DDS file.
//
// Checked besides crashes:
// - a refused image leaves the reader empty with a reason;
// - a read image has sides within kMaxSide, level 0 of its width and height,
//   levels that halve down to at least 1 x 1 and whose bytes lie within the
//   stored data;
// - reading from the archive takes the same images as reading from memory,
//   and consumes exactly the image's bytes (header and levels);
// - level 0 decodes to width x height x 4 bytes, both into a tight buffer
//   and into rows with a wider stride, to the same pixels; and the upload
//   record for a driver without S3TC holds the same pixels.

#include "FuzzSupport.h"

#include "objects2d/DdsReader.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using orvia::DdsReader;
using orvia::fuzz::Fail;

namespace {

void CheckLevels(const DdsReader& dds)
{
    if (dds.LevelCount() < 1) {
        Fail("a read image has no levels");
    }
    if (dds.Width() < 1 || dds.Height() < 1 || dds.Width() > DdsReader::kMaxSide
        || dds.Height() > DdsReader::kMaxSide) {
        Fail("a read image is %d x %d", dds.Width(), dds.Height());
    }
    int32_t w = dds.Width();
    int32_t h = dds.Height();
    for (int i = 0; i < dds.LevelCount(); ++i) {
        const DdsReader::Level& level = dds.GetLevel(i);
        if (level.width != w || level.height != h) {
            Fail("level %d is %d x %d, not %d x %d", i, level.width, level.height, w, h);
        }
        if (dds.LevelBytes(i).size() != level.size) {
            Fail("level %d has %zu bytes, its record says %zu", i, dds.LevelBytes(i).size(), level.size);
        }
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
}

void CheckDecode(const DdsReader& dds)
{
    const size_t w = static_cast<size_t>(dds.Width());
    const size_t h = static_cast<size_t>(dds.Height());
    std::vector<uint8_t> tight;
    if (!dds.DecompressLevel(0, &tight)) {
        Fail("level 0 of a read image does not decode");
    }
    if (tight.size() != w * h * 4) {
        Fail("level 0 decodes to %zu bytes, not %zu x %zu x 4", tight.size(), w, h);
    }
    const size_t stride = w * 4 + 12;
    std::vector<uint8_t> wide(stride * h, 0xA5);
    if (!dds.DecompressLevel(0, wide.data(), stride)) {
        Fail("level 0 does not decode into rows of a wider stride");
    }
    for (size_t y = 0; y < h; ++y) {
        if (std::memcmp(&wide[y * stride], &tight[y * w * 4], w * 4) != 0) {
            Fail("row %zu decodes differently with a wider stride", y);
        }
        for (size_t x = w * 4; x < stride; ++x) {
            if (wide[y * stride + x] != 0xA5) {
                Fail("decoding row %zu wrote past its width", y);
            }
        }
    }
    if (dds.DecompressLevel(0, wide.data(), w * 4 - 1)) {
        Fail("level 0 decodes with a stride shorter than its row");
    }
    if (dds.DecompressLevel(dds.LevelCount(), &tight)) {
        Fail("a level past the last decodes");
    }
    DdsReader::Upload upload;
    if (!dds.PrepareUpload(0, false, &upload)) {
        Fail("level 0 does not prepare for a driver without S3TC");
    }
    std::vector<uint8_t> again;
    dds.DecompressLevel(0, &again);
    if (upload.compressed || upload.width != dds.Width() || upload.height != dds.Height()
        || upload.Bytes().size() != again.size()
        || std::memcmp(upload.Bytes().data(), again.data(), again.size()) != 0) {
        Fail("the upload for a driver without S3TC is not level 0 decoded");
    }
    if (dds.IsCompressed()) {
        DdsReader::Upload stored;
        if (!dds.PrepareUpload(0, true, &stored) || !stored.compressed
            || stored.Bytes().size() != dds.LevelBytes(0).size()) {
            Fail("the upload for a driver with S3TC is not level 0 as stored");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DdsReader dds;
    const bool read = dds.Read(data, size);
    if (!read) {
        orvia::fuzz::Note("image refused: %s", dds.Error().c_str());
        if (dds.IsValid() || dds.LevelCount() != 0 || dds.Error().empty()) {
            Fail("a refused image leaves the reader holding something, or no reason");
        }
    } else {
        orvia::fuzz::Note("image read: %d x %d, %d levels, format %d", dds.Width(), dds.Height(),
                          dds.LevelCount(), static_cast<int>(dds.GetFormat()));
        CheckLevels(dds);
    }

    // The same bytes at an archive's position.
    DdsReader fromArchive;
    bool archiveRead = false;
    try {
        CMemFile file{std::span<const uint8_t>(data, size)};
        CArchive ar(&file, CArchive::load);
        archiveRead = fromArchive.Read(ar);
        if (archiveRead && fromArchive.LevelCount() > 0) {
            // The read stops at the image's end: what follows is the byte
            // after its last level, or the end of the stream.
            const DdsReader::Level& last = fromArchive.GetLevel(fromArchive.LevelCount() - 1);
            const size_t consumed = DdsReader::kHeaderBytes + last.offset + last.size;
            if (consumed > size) {
                Fail("the archive read took %zu bytes from a stream of %zu", consumed, size);
            }
            if (consumed < size) {
                uint8_t next = 0;
                ar >> next;
                if (next != data[consumed]) {
                    Fail("the archive read did not stop at the image's end (%zu bytes)", consumed);
                }
            } else {
                try {
                    uint8_t next = 0;
                    ar >> next;
                    Fail("the archive read stopped before the image's end (%zu bytes)", consumed);
                } catch (const CArchiveException& e) {
                    if (e.m_cause != CArchiveException::endOfFile) {
                        throw;
                    }
                }
            }
        }
        ar.Abort();
    } catch (CArchiveException e) {
        orvia::fuzz::Note("image refused by the archive: %s", e.what());
    } catch (CFileException e) {
        orvia::fuzz::Note("image refused by the file: %s", e.what());
    }
    if (archiveRead != read) {
        Fail("the archive read %s an image that the memory read %s", archiveRead ? "takes" : "refuses",
             read ? "takes" : "refuses");
    }
    if (archiveRead) {
        CheckLevels(fromArchive);
        if (fromArchive.Width() != dds.Width() || fromArchive.Height() != dds.Height()
            || fromArchive.LevelCount() != dds.LevelCount() || fromArchive.GetFormat() != dds.GetFormat()) {
            Fail("the archive read and the memory read take different images");
        }
        for (int i = 0; i < dds.LevelCount(); ++i) {
            const auto a = fromArchive.LevelBytes(i);
            const auto b = dds.LevelBytes(i);
            if (a.size() != b.size() || std::memcmp(a.data(), b.data(), a.size()) != 0) {
                Fail("level %d differs between the archive read and the memory read", i);
            }
        }
    }
    if (read) {
        CheckDecode(dds);
    }
    return 0;
}
