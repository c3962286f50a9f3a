// Fuzz target: CArchive loading values, strings, counts, text lines, classes
// and object graphs from bytes it did not write.
//
// Input:
//   byte 0        bits 0-4: number of reads n (0: read objects until the stream fails)
//                 bits 5-7: archive buffer size (see kBufferSizes)
//   byte 1        bit 0: the bytes come through a stream that cannot seek or
//                 tell its length (a pipe or socket) instead of a memory file;
//                 bit 1: that stream hands out at most 7 bytes per read
//   n bytes       the reads, one byte each: low nibble the kind (ReadKind),
//                 high nibble a parameter
//   the rest      the archive stream
//
// Only CArchiveException is expected, with a cause that reading can have;
// anything else escapes and is a crash.

#include "ArchiveFuzzClasses.h"
#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using orvia::fuzz::Fail;

namespace {

constexpr std::array<std::size_t, 8> kBufferSizes = {CArchive::kDefaultBufferSize, 1, 64, 65, 100, 512, 4095, 65536};

enum ReadKind : uint8_t {
    kNarrowString = 0,  // std::string
    kWideString = 1,    // QString
    kCount = 2,         // ReadCount()
    kLimitedCount = 3,  // ReadCount(1 << p)
    kAnyObject = 4,     // ReadObject(null)
    kNode = 5,          // ar >> CFuzzNode*
    kShape = 6,         // ar >> CFuzzShape* (a base that cannot be stored)
    kOwnedLeaf = 7,     // ReadOwnedObject<CFuzzLeaf>
    kClass = 8,         // ReadClass: p odd asks for CFuzzShape, else any; p & 2 takes the schema
    kLine = 9,          // ReadString(std::string)
    kWideLine = 10,     // ReadString(QString)
    kNumber = 11,       // p % 6: uint8, uint16, uint32, uint64, float, double
    kRaw = 12,          // Read of p * 97 bytes
    kFlush = 13,        // Flush (gives the read-ahead back to a seekable file)
    kLeafClass = 14,    // SerializeClass(CFuzzLeaf)
    kArray = 15,        // ReadCount(1 << p), then that many int32
};

// A stream over the fuzz bytes that cannot seek or say its length.
class CStreamFile : public CFile
{
public:
    CStreamFile(std::span<const uint8_t> bytes, std::size_t maxRead) : m_bytes(bytes), m_maxRead(maxRead) {}

    std::size_t Read(void* buffer, std::size_t count) override
    {
        const std::size_t n = std::min({count, m_maxRead, m_bytes.size() - m_at});
        std::copy_n(m_bytes.data() + m_at, n, static_cast<uint8_t*>(buffer));
        m_at += n;
        return n;
    }
    void Write(const void*, std::size_t) override { Fail("the archive wrote to a loading stream"); }
    uint64_t Seek(int64_t, uint32_t) override { Fail("the archive seeked a stream that cannot seek"); }
    uint64_t GetPosition() const override { Fail("the archive asked a stream for its position"); }
    uint64_t GetLength() const override { Fail("the archive asked a stream for its length"); }
    void SetLength(uint64_t) override { Fail("the archive changed the length of a loading stream"); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }
    bool IsReadable() const override { return true; }
    bool IsWritable() const override { return false; }
    bool IsSeekable() const override { return false; }

private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_maxRead;
    std::size_t m_at = 0;
};

template <class T>
void ReadTyped(CArchive& ar, orvia::fuzz::ObjectArena& arena)
{
    T* pOb = nullptr;
    ar >> pOb;
    arena.Take(pOb, ORVIA_RUNTIME_CLASS(T));
}

void RunRead(CArchive& ar, orvia::fuzz::ObjectArena& arena, uint8_t op)
{
    const unsigned p = op >> 4;
    switch (static_cast<ReadKind>(op & 0x0F)) {
    case kNarrowString: {
        std::string text;
        ar >> text;
        break;
    }
    case kWideString: {
        QString text;
        ar >> text;
        break;
    }
    case kCount:
        ar.ReadCount();
        break;
    case kLimitedCount: {
        const uint64_t limit = uint64_t{1} << p;
        if (ar.ReadCount(limit) > limit) {
            Fail("ReadCount(%llu) returned more than its limit", static_cast<unsigned long long>(limit));
        }
        break;
    }
    case kAnyObject:
        arena.Take(ar.ReadObject(nullptr), nullptr);
        break;
    case kNode:
        ReadTyped<CFuzzNode>(ar, arena);
        break;
    case kShape:
        ReadTyped<CFuzzShape>(ar, arena);
        break;
    case kOwnedLeaf:
        arena.TakeOwned(ar.ReadOwnedObject<CFuzzLeaf>().release(), ORVIA_RUNTIME_CLASS(CFuzzLeaf));
        break;
    case kClass: {
        const CRuntimeClass* requested = (p & 1) ? ORVIA_RUNTIME_CLASS(CFuzzShape) : nullptr;
        uint32_t schema = 0;
        const CRuntimeClass* found = ar.ReadClass(requested, (p & 2) ? &schema : nullptr);
        if (found == nullptr) {
            Fail("ReadClass returned no class without throwing");
        }
        if (requested && !found->IsDerivedFrom(requested)) {
            Fail("ReadClass returned %s where a %s was asked for", found->m_lpszClassName,
                 requested->m_lpszClassName);
        }
        if (!(p & 2)) {
            ar.GetObjectSchema();
        }
        break;
    }
    case kLine: {
        std::string line;
        ar.ReadString(line);
        break;
    }
    case kWideLine: {
        QString line;
        ar.ReadString(line);
        break;
    }
    case kNumber:
        switch (p % 6) {
        case 0: { uint8_t v; ar >> v; break; }
        case 1: { uint16_t v; ar >> v; break; }
        case 2: { uint32_t v; ar >> v; break; }
        case 3: { uint64_t v; ar >> v; break; }
        case 4: { float v; ar >> v; break; }
        default: { double v; ar >> v; break; }
        }
        break;
    case kRaw: {
        std::vector<uint8_t> block(std::size_t{p} * 97);
        if (ar.Read(block.data(), block.size()) > block.size()) {
            Fail("Read returned more bytes than asked for");
        }
        break;
    }
    case kFlush:
        ar.Flush();
        break;
    case kLeafClass:
        ar.SerializeClass(ORVIA_RUNTIME_CLASS(CFuzzLeaf));
        break;
    case kArray: {
        const uint64_t count = ar.ReadCount(uint64_t{1} << p);
        for (uint64_t i = 0; i < count; ++i) {
            int32_t v = 0;
            ar >> v;
        }
        break;
    }
    }
}

bool IsReadingCause(int cause)
{
    switch (cause) {
    case CArchiveException::genericException:
    case CArchiveException::endOfFile:
    case CArchiveException::badIndex:
    case CArchiveException::badClass:
    case CArchiveException::badSchema:
        return true;
    default:
        return false;
    }
}

void Load(CFile& file, std::size_t bufferSize, std::span<const uint8_t> ops)
{
    orvia::fuzz::ObjectArena arena;
    try {
        CArchive ar(&file, CArchive::load, bufferSize);
        if (ops.empty()) {
            // A stream of objects, as a document holds them.
            for (int i = 0; i < 64; ++i) {
                arena.Take(ar.ReadObject(nullptr), nullptr);
            }
        } else {
            for (uint8_t op : ops) {
                RunRead(ar, arena, op);
            }
        }
        ar.Close();
        orvia::fuzz::Note("read through, %zu objects", arena.Size());
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("refused: %s", e.what());
        if (!IsReadingCause(e.m_cause)) {
            Fail("loading threw CArchiveException cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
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
    orvia::fuzz::ByteReader in({data, size});
    const uint8_t head = in.Byte();
    const uint8_t flags = in.Byte();
    const std::span<const uint8_t> ops = in.Take(head & 0x1F);
    const std::size_t bufferSize = kBufferSizes[head >> 5];
    const std::span<const uint8_t> stream = in.Rest();

    if (flags & 1) {
        CStreamFile file(stream, (flags & 2) ? 7 : SIZE_MAX);
        Load(file, bufferSize, ops);
    } else {
        CMemFile file(stream);
        Load(file, bufferSize, ops);
    }
    return 0;
}
