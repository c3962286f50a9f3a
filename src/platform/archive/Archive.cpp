#include "platform/archive/Archive.h"

#include "platform/log/Logger.h"
#include "platform/codepages/CodePage.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Tags of the object stream.
constexpr uint16_t kNullTag = 0x0000;       // a null object
constexpr uint16_t kNewClassTag = 0xFFFF;   // a class stored for the first time follows
constexpr uint16_t kClassTag = 0x8000;      // set in a 16-bit reference to a class
constexpr uint16_t kBigObjectTag = 0x7FFF;  // a 32-bit reference follows
constexpr uint32_t kBigClassTag = 0x80000000u; // set in a 32-bit reference to a class
// Most classes and objects one archive may hold (indexes stay below the class bit).
constexpr uint32_t kMaxMapCount = 0x3FFFFFFEu;

// String length escapes.
constexpr uint8_t kByteEscape = 0xFF;
constexpr uint16_t kUnicodeMarker = 0xFFFE;
constexpr uint16_t kWordEscape = 0xFFFF;
constexpr uint32_t kDwordEscape = 0xFFFFFFFFu;

// Strings of unknown size grow by at most this much before the bytes are there.
constexpr std::size_t kReadStep = 1024 * 1024;
constexpr std::size_t kMinBufferSize = 64;

} // namespace

CArchive::CArchive(CFile* pFile, uint32_t nMode, std::size_t nBufSize)
    : m_pFile(pFile)
    , m_nMode(nMode)
    , m_bufSize(std::max(nBufSize, kMinBufferSize))
    , m_buffer(new uint8_t[m_bufSize])
{
    if (m_pFile == nullptr) {
        throw CArchiveException(CArchiveException::genericException);
    }
    m_strFileName = m_pFile->GetFilePath();
    if (IsStoring() && !m_pFile->IsWritable()) {
        Throw(CArchiveException::readOnly);
    }
    if (IsLoading() && !m_pFile->IsReadable()) {
        Throw(CArchiveException::writeOnly);
    }
}

CArchive::~CArchive()
{
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (const CException& e) {
            CLogger::Instance().Log(15, "Archive", "Closing the archive failed: %s", e.what());
        }
    }
    Abort();
}

void CArchive::Throw(int cause) const
{
    throw CArchiveException(cause, m_strFileName);
}

void CArchive::CheckOpen() const
{
    if (m_pFile == nullptr) {
        Throw(CArchiveException::genericException);
    }
}

void CArchive::CheckStoring() const
{
    if (!IsStoring()) {
        Throw(CArchiveException::readOnly);
    }
    CheckOpen();
}

void CArchive::CheckLoading() const
{
    if (!IsLoading()) {
        Throw(CArchiveException::writeOnly);
    }
    CheckOpen();
}

uint32_t CArchive::GetObjectSchema()
{
    const uint32_t schema = m_nObjectSchema;
    m_nObjectSchema = 0xFFFFFFFFu;
    return schema;
}

// ---------------------------------------------------------------------------
// Buffer

void CArchive::WriteBuffer()
{
    if (m_cur == 0) {
        return;
    }
    // The count is cleared first: a write that fails is reported once, not
    // repeated by a later Flush or Close.
    const std::size_t count = m_cur;
    m_cur = 0;
    m_pFile->Write(m_buffer.get(), count);
}

void CArchive::FillBuffer(std::size_t needed)
{
    // Keep the unread bytes and read the rest of the buffer behind them.
    const std::size_t unread = m_max - m_cur;
    if (unread > 0 && m_cur > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_cur, unread);
    }
    m_cur = 0;
    m_max = unread;
    while (m_max < needed) {
        const std::size_t got = m_pFile->Read(m_buffer.get() + m_max, m_bufSize - m_max);
        if (got == 0) {
            Throw(CArchiveException::endOfFile);
        }
        m_max += got;
    }
}

void CArchive::Flush()
{
    if (m_pFile == nullptr) {
        return;
    }
    if (IsStoring()) {
        WriteBuffer();
        return;
    }
    const std::size_t unread = m_max - m_cur;
    if (unread == 0) {
        m_cur = m_max = 0;
    } else if (m_pFile->IsSeekable()) {
        m_pFile->Seek(-static_cast<int64_t>(unread), CFile::current);
        m_cur = m_max = 0;
    }
    // A pipe cannot take the read-ahead back: it stays in the buffer and is
    // read from there, so nothing is lost.
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_cur = m_max = 0;
}

std::size_t CArchive::Read(void* buffer, std::size_t count)
{
    CheckLoading();
    if (count == 0) {
        return 0;   // an empty read may come with a null buffer
    }
    auto* out = static_cast<uint8_t*>(buffer);
    std::size_t done = std::min(count, m_max - m_cur);
    std::memcpy(out, m_buffer.get() + m_cur, done);
    m_cur += done;
    while (done < count) {
        const std::size_t left = count - done;
        if (left >= m_bufSize) {
            // Large blocks go straight from the file to the caller.
            const std::size_t got = m_pFile->Read(out + done, left);
            if (got == 0) {
                break;
            }
            done += got;
            continue;
        }
        m_cur = 0;
        m_max = m_pFile->Read(m_buffer.get(), m_bufSize);
        if (m_max == 0) {
            break;
        }
        const std::size_t take = std::min(left, m_max);
        std::memcpy(out + done, m_buffer.get(), take);
        m_cur = take;
        done += take;
    }
    return done;
}

void CArchive::ReadExact(void* buffer, std::size_t count)
{
    if (Read(buffer, count) != count) {
        Throw(CArchiveException::endOfFile);
    }
}

void CArchive::Write(const void* buffer, std::size_t count)
{
    CheckStoring();
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (count <= m_bufSize - m_cur) {
        std::memcpy(m_buffer.get() + m_cur, in, count);
        m_cur += count;
        return;
    }
    WriteBuffer();
    if (count >= m_bufSize) {
        m_pFile->Write(in, count);
        return;
    }
    std::memcpy(m_buffer.get(), in, count);
    m_cur = count;
}

uint64_t CArchive::BytesLeft() const
{
    const uint64_t buffered = m_max - m_cur;
    if (!m_pFile->IsSeekable()) {
        return std::numeric_limits<uint64_t>::max();
    }
    const uint64_t length = m_pFile->GetLength();
    const uint64_t position = m_pFile->GetPosition();
    return buffered + (length > position ? length - position : 0);
}

void CArchive::CheckReadable(uint64_t bytes) const
{
    if (bytes <= m_max - m_cur) {
        return;
    }
    if (bytes > BytesLeft()) {
        Throw(CArchiveException::endOfFile);
    }
    if (bytes > kMaxStringBytes) {
        Throw(CArchiveException::genericException);
    }
}

std::string CArchive::ReadBytes(uint64_t count)
{
    CheckReadable(count);
    std::string bytes;
    // A file that can say its length has been checked to hold `count`, and a
    // short read needs no steps: one allocation, and no call on the file to
    // ask its length and place again for each string of a large message.
    if (count <= kReadStep || m_pFile->IsSeekable()) {
        bytes.resize(static_cast<std::size_t>(count));
        ReadExact(bytes.data(), bytes.size());
        return bytes;
    }
    // The file cannot say how much is left: allocate only as bytes arrive.
    while (bytes.size() < count) {
        const std::size_t done = bytes.size();
        const std::size_t step = static_cast<std::size_t>(std::min<uint64_t>(kReadStep, count - done));
        bytes.resize(done + step);
        ReadExact(bytes.data() + done, step);
    }
    return bytes;
}

// ---------------------------------------------------------------------------
// Strings

void CArchive::WriteStringLength(uint64_t length, bool unicode)
{
    if (unicode) {
        *this << kByteEscape << kUnicodeMarker;
    }
    if (length < kByteEscape) {
        *this << static_cast<uint8_t>(length);
    } else if (length < kUnicodeMarker) {
        *this << kByteEscape << static_cast<uint16_t>(length);
    } else if (length < kDwordEscape) {
        *this << kByteEscape << kWordEscape << static_cast<uint32_t>(length);
    } else {
        *this << kByteEscape << kWordEscape << kDwordEscape << length;
    }
}

uint64_t CArchive::ReadStringLength(bool* unicode)
{
    *unicode = false;
    uint8_t byteLength = 0;
    *this >> byteLength;
    if (byteLength < kByteEscape) {
        return byteLength;
    }
    uint16_t wordLength = 0;
    *this >> wordLength;
    if (wordLength == kUnicodeMarker) {
        // A wide string: its length follows in the same escapes.
        *unicode = true;
        *this >> byteLength;
        if (byteLength < kByteEscape) {
            return byteLength;
        }
        *this >> wordLength;
    }
    if (wordLength < kWordEscape) {
        return wordLength;
    }
    uint32_t dwordLength = 0;
    *this >> dwordLength;
    if (dwordLength < kDwordEscape) {
        return dwordLength;
    }
    uint64_t qwordLength = 0;
    *this >> qwordLength;
    return qwordLength;
}

CArchive& CArchive::operator<<(const std::string& text)
{
    WriteStringLength(text.size(), false);
    Write(text.data(), text.size());
    return *this;
}

CArchive& CArchive::operator<<(const QString& text)
{
    const auto length = static_cast<std::size_t>(text.size());
    WriteStringLength(length, true);
    if constexpr (std::endian::native == std::endian::little) {
        Write(text.utf16(), length * sizeof(char16_t));
    } else {
        for (QChar c : text) {
            *this << static_cast<uint16_t>(c.unicode());
        }
    }
    return *this;
}

QString CArchive::ReadWide(uint64_t count)
{
    // A length no file can hold is left to CheckReadable to refuse.
    const uint64_t bytes = count > std::numeric_limits<uint64_t>::max() / 2
        ? std::numeric_limits<uint64_t>::max()
        : count * 2;
    const std::string raw = ReadBytes(bytes);
    QString text(static_cast<qsizetype>(count), Qt::Uninitialized);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(text.data(), raw.data(), raw.size());
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const auto lo = static_cast<uint8_t>(raw[2 * i]);
            const auto hi = static_cast<uint8_t>(raw[2 * i + 1]);
            text[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(lo | (hi << 8)));
        }
    }
    return text;
}

CArchive& CArchive::operator>>(std::string& text)
{
    bool unicode = false;
    const uint64_t length = ReadStringLength(&unicode);
    text = unicode ? orvia::Utf16ToCp1252(ReadWide(length)) : ReadBytes(length);
    return *this;
}

CArchive& CArchive::operator>>(QString& text)
{
    bool unicode = false;
    const uint64_t length = ReadStringLength(&unicode);
    text = unicode ? ReadWide(length) : orvia::Cp1252ToUtf16(ReadBytes(length));
    return *this;
}

// ---------------------------------------------------------------------------
// Text lines

void CArchive::WriteString(std::string_view bytes)
{
    Write(bytes.data(), bytes.size());
}

void CArchive::WriteString(const QString& text)
{
    WriteString(orvia::Utf16ToCp1252(text));
}

bool CArchive::ReadString(std::string& line)
{
    CheckLoading();
    line.clear();
    bool readAny = false;
    for (;;) {
        if (m_cur == m_max) {
            m_cur = 0;
            m_max = m_pFile->Read(m_buffer.get(), m_bufSize);
            if (m_max == 0) {
                break;
            }
        }
        readAny = true;
        const uint8_t* start = m_buffer.get() + m_cur;
        const std::size_t available = m_max - m_cur;
        const auto* feed = static_cast<const uint8_t*>(std::memchr(start, '\n', available));
        const std::size_t take = feed ? static_cast<std::size_t>(feed - start) : available;
        if (line.size() + take > kMaxStringBytes) {
            Throw(CArchiveException::genericException);
        }
        line.append(reinterpret_cast<const char*>(start), take);
        m_cur += take;
        if (feed) {
            ++m_cur;
            break;
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return readAny;
}

bool CArchive::ReadString(QString& line)
{
    std::string bytes;
    const bool found = ReadString(bytes);
    line = orvia::Cp1252ToUtf16(bytes);
    return found;
}

// ---------------------------------------------------------------------------
// Counts

void CArchive::WriteCount(uint64_t count)
{
    if (count < kWordEscape) {
        *this << static_cast<uint16_t>(count);
        return;
    }
    *this << kWordEscape;
    if (count < kDwordEscape) {
        *this << static_cast<uint32_t>(count);
    } else {
        *this << kDwordEscape << count;
    }
}

uint64_t CArchive::ReadCount()
{
    uint16_t wordCount = 0;
    *this >> wordCount;
    if (wordCount != kWordEscape) {
        return wordCount;
    }
    uint32_t dwordCount = 0;
    *this >> dwordCount;
    if (dwordCount != kDwordEscape) {
        return dwordCount;
    }
    uint64_t qwordCount = 0;
    *this >> qwordCount;
    return qwordCount;
}

uint64_t CArchive::ReadCount(uint64_t maxCount)
{
    const uint64_t count = ReadCount();
    if (count > maxCount) {
        Throw(CArchiveException::genericException);
    }
    return count;
}

// ---------------------------------------------------------------------------
// Objects

void CArchive::InitMaps()
{
    if (m_nMapCount != 0) {
        return;
    }
    m_nMapCount = 1;
    if (IsLoading()) {
        m_loadArray.push_back({LoadEntry::Null, nullptr});
    }
}

void CArchive::CheckCount() const
{
    if (m_nMapCount >= kMaxMapCount) {
        Throw(CArchiveException::badIndex);
    }
}

void CArchive::WriteIndex(uint32_t index, uint32_t classBit)
{
    if (index < kBigObjectTag) {
        *this << static_cast<uint16_t>((classBit ? kClassTag : 0) | index);
    } else {
        *this << kBigObjectTag << (classBit | index);
    }
}

void CArchive::MapObject(const CObject* pOb)
{
    InitMaps();
    if (pOb == nullptr) {
        return;
    }
    CheckCount();
    if (IsStoring()) {
        m_storeMap[pOb] = m_nMapCount++;
    } else {
        m_loadArray.push_back({LoadEntry::Object, pOb});
        ++m_nMapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (pClassRef == nullptr || !pClassRef->IsSerializable()) {
        Throw(CArchiveException::badClass);
    }
    InitMaps();
    const auto found = m_storeMap.find(pClassRef);
    if (found != m_storeMap.end()) {
        WriteIndex(found->second, kBigClassTag);
        return;
    }
    *this << kNewClassTag;
    pClassRef->Store(*this);
    CheckCount();
    m_storeMap.emplace(pClassRef, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    InitMaps();
    if (pOb == nullptr) {
        *this << kNullTag;
        return;
    }
    const auto found = m_storeMap.find(pOb);
    if (found != m_storeMap.end()) {
        WriteIndex(found->second, 0);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    CheckCount();
    m_storeMap.emplace(pOb, m_nMapCount++);
    // Serialize is not const; storing does not change the object.
    const_cast<CObject*>(pOb)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, uint32_t* pSchema,
                                         uint32_t* pObTag)
{
    CheckLoading();
    InitMaps();
    uint16_t wordTag = 0;
    *this >> wordTag;
    uint32_t obTag = 0;
    if (wordTag == kBigObjectTag) {
        *this >> obTag;
    } else {
        obTag = (static_cast<uint32_t>(wordTag & kClassTag) << 16) | (wordTag & ~kClassTag);
    }

    if (!(obTag & kBigClassTag)) {
        // An object reference where only a class may stand.
        if (pObTag == nullptr) {
            Throw(CArchiveException::badIndex);
        }
        *pObTag = obTag;
        return nullptr;
    }

    const CRuntimeClass* pClassRef = nullptr;
    uint32_t nSchema = 0;
    if (wordTag == kNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr) {
            Throw(CArchiveException::badClass);
        }
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA)) {
                Throw(CArchiveException::badSchema);
            }
            // Objects of this class in this archive carry the stored schema.
            m_schemaMap[pClassRef] = nSchema;
        }
        CheckCount();
        m_loadArray.push_back({LoadEntry::Class, pClassRef});
        ++m_nMapCount;
    } else {
        const uint32_t index = obTag & ~kBigClassTag;
        if (index >= m_loadArray.size() || m_loadArray[index].kind != LoadEntry::Class) {
            Throw(CArchiveException::badIndex);
        }
        pClassRef = static_cast<const CRuntimeClass*>(m_loadArray[index].pointer);
        const auto stored = m_schemaMap.find(pClassRef);
        nSchema = stored != m_schemaMap.end() ? stored->second : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested)) {
        Throw(CArchiveException::badClass);
    }
    if (pSchema != nullptr) {
        *pSchema = nSchema;
    } else {
        m_nObjectSchema = nSchema;
    }
    if (pObTag != nullptr) {
        *pObTag = obTag;
    }
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring()) {
        WriteClass(pClassRef);
    } else {
        ReadClass(pClassRef, nullptr, nullptr);
    }
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    return ReadObjectImpl(pClassRefRequested, false);
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* pClassRefRequested, bool newOnly)
{
    uint32_t nSchema = 0;
    uint32_t obTag = 0;
    const CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (pClassRef != nullptr) {
        return LoadNewObject(pClassRef, nSchema);
    }
    // A back-reference to an object read before (or to the null object).
    if (obTag >= m_loadArray.size()) {
        Throw(CArchiveException::badIndex);
    }
    const LoadEntry& entry = m_loadArray[obTag];
    if (entry.kind == LoadEntry::Null) {
        return nullptr;
    }
    if (entry.kind != LoadEntry::Object || newOnly) {
        Throw(CArchiveException::badIndex);
    }
    auto* pOb = const_cast<CObject*>(static_cast<const CObject*>(entry.pointer));
    if (pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested)) {
        Throw(CArchiveException::badClass);
    }
    return pOb;
}

CObject* CArchive::LoadNewObject(const CRuntimeClass* pClassRef, uint32_t nSchema)
{
    // Each nested object costs stack; a crafted file could nest without end.
    if (m_nDepth >= kMaxObjectDepth) {
        Throw(CArchiveException::genericException);
    }
    CheckCount();
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr) {
        Throw(CArchiveException::badClass);
    }
    // Entered before its data is read, so that the data may refer back to it.
    const std::size_t index = m_loadArray.size();
    m_loadArray.push_back({LoadEntry::Object, pOb});
    ++m_nMapCount;

    const uint32_t savedSchema = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        --m_nDepth;
        m_nObjectSchema = savedSchema;
        // The object and what it read are gone: references to them must fail.
        for (std::size_t i = index; i < m_loadArray.size(); ++i) {
            if (m_loadArray[i].kind == LoadEntry::Object) {
                m_loadArray[i] = {LoadEntry::Dead, nullptr};
            }
        }
        delete pOb;
        throw;
    }
    --m_nDepth;
    m_nObjectSchema = savedSchema;
    return pOb;
}
