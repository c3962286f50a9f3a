#pragma once

// CArchive: reads or writes values, strings and object graphs on a CFile in
// the binary archive format of the program's message files (described in
// docs/formats/archive.md): little-endian values, length-prefixed strings
// (Windows-1252 bytes, or UTF-16 after the 0xFF 0xFFFE marker), counts, and
// objects tagged with their class's name and schema, with back-references to
// classes and objects already in the stream.
//
// An archive either stores or loads. Writing into a loading archive throws
// CArchiveException readOnly, reading from a storing one writeOnly. A stream
// that ends inside a value throws endOfFile; malformed object data throws
// badIndex, badClass or badSchema. File errors pass through as
// CFileException. All are thrown by value (see Exception.h).
//
// The archive buffers: a storing archive keeps up to the buffer size before it
// writes to the file, and a loading one reads ahead. Flush writes what is kept
// (storing) or gives the read-ahead back to the file, so that the file's
// position is the archive's (loading). Call Close when done: the destructor
// flushes too, but can only log a failure.
//
// Integers go out in their own width: int32_t and uint32_t take 4 bytes,
// int16_t and uint16_t 2, uint8_t and char 1, int64_t and uint64_t 8. Note
// that `long` is 8 bytes here; stored records use fixed-width types. There is
// no bool operator (store flags as the width the record gives them).
//
// Objects: ReadObject returns a new object that the caller owns, or, for a
// back-reference, the object already returned earlier in the same archive
// (owned by whoever took it then). When an object's Serialize throws while
// loading, the object is deleted before the exception goes on, and later
// references to it (or to objects made inside it) throw badIndex.

#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/Object.h"

#include <QString>

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace orvia {

// Integer types that archive operators take: every integer except bool and
// the character types whose width differs between platforms.
template <class T>
concept ArchiveInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, wchar_t>
    && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

} // namespace orvia

class CArchive
{
public:
    enum Mode : uint32_t {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,   // the destructor neither flushes nor closes
        bNoByteSwap = 4,        // accepted; values are always little-endian
    };

    // Strings longer than this (in bytes) are refused when read.
    static constexpr uint64_t kMaxStringBytes = 256ull * 1024 * 1024;
    static constexpr std::size_t kDefaultBufferSize = 4096;
    // Objects read inside objects nest at most this deep (genericException beyond).
    static constexpr uint32_t kMaxObjectDepth = 1000;

    // Throws readOnly when storing to a file that cannot be written, writeOnly
    // when loading from one that cannot be read.
    CArchive(CFile* pFile, uint32_t nMode, std::size_t nBufSize = kDefaultBufferSize);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return (m_nMode & load) != 0; }
    bool IsStoring() const { return (m_nMode & load) == 0; }
    // Whether a loading archive has no read-ahead left in its buffer.
    bool IsBufferEmpty() const { return m_cur == m_max; }
    // The file, or null once the archive is closed.
    CFile* GetFile() const { return m_pFile; }

    // The schema stored with the object being loaded; the call clears it to
    // 0xFFFFFFFF, so it answers once per object. Callers that need it again
    // put it back with SetObjectSchema.
    uint32_t GetObjectSchema();
    void SetObjectSchema(uint32_t nSchema) { m_nObjectSchema = nSchema; }

    // Writes the buffer (storing) or gives the read-ahead back to the file (loading).
    void Flush();
    // Flushes and lets go of the file (which stays open).
    void Close();
    // Lets go of the file without flushing: stored bytes still in the buffer are dropped.
    void Abort();

    // Raw bytes. Read returns the count read, fewer only at the end of the file.
    std::size_t Read(void* buffer, std::size_t count);
    void Write(const void* buffer, std::size_t count);

    // Text lines. WriteString writes the bytes (or the Windows-1252 form of the
    // text, '?' for characters without a byte) with no terminator and no line feed. ReadString reads up to a line
    // feed, drops it and a carriage return before it, and returns false when
    // the file ends before any byte.
    void WriteString(std::string_view bytes);
    void WriteString(const QString& text);
    bool ReadString(std::string& line);
    bool ReadString(QString& line);

    // Loading: the bytes left to read, or UINT64_MAX when the file cannot
    // tell (readers check counts from the file against it).
    uint64_t BytesLeft() const;

    // Element counts: a 16-bit word, or 0xFFFF and a 32-bit word, or 0xFFFF,
    // 0xFFFFFFFF and a 64-bit word. A count comes from the file: callers check
    // it before they allocate by it, or use the overload with a limit, which
    // throws genericException above maxCount.
    void WriteCount(uint64_t count);
    uint64_t ReadCount();
    uint64_t ReadCount(uint64_t maxCount);

    // Object graphs. WriteObject(nullptr) stores a null object. ReadObject
    // checks that the object is of pClassRefRequested (or derived from it;
    // null accepts any class), else throws badClass.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // Reads an object that the caller will own: null or an object stored here
    // for the first time. A back-reference throws badIndex, so that a damaged
    // file cannot hand one object to two owners.
    template <class T>
        requires std::derived_from<T, CObject>
    std::unique_ptr<T> ReadOwnedObject()
    {
        static_assert(std::is_same_v<typename T::ThisClass, T>,
                      "declare the class with ORVIA_DECLARE_DYNAMIC, _DYNCREATE or _SERIAL");
        return std::unique_ptr<T>(static_cast<T*>(ReadObjectImpl(T::GetThisClass(), true)));
    }
    // The class part alone (for objects whose data the caller writes itself).
    void WriteClass(const CRuntimeClass* pClassRef);
    const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                                   uint32_t* pSchema = nullptr, uint32_t* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Enters an object in the map as if it had been stored or loaded, so that
    // later references to it become back-references.
    void MapObject(const CObject* pOb);

    template <orvia::ArchiveInteger T>
    CArchive& operator<<(T value)
    {
        using U = std::make_unsigned_t<T>;
        PutLittleEndian(static_cast<U>(value));
        return *this;
    }
    CArchive& operator<<(float value) { PutLittleEndian(std::bit_cast<uint32_t>(value)); return *this; }
    CArchive& operator<<(double value) { PutLittleEndian(std::bit_cast<uint64_t>(value)); return *this; }
    // A narrow string: its bytes, which are Windows-1252 text.
    CArchive& operator<<(const std::string& text);
    // A wide string: the Unicode marker, then UTF-16 code units.
    CArchive& operator<<(const QString& text);
    CArchive& operator<<(const CObject* pOb) { WriteObject(pOb); return *this; }

    template <orvia::ArchiveInteger T>
    CArchive& operator>>(T& value)
    {
        using U = std::make_unsigned_t<T>;
        value = static_cast<T>(GetLittleEndian<U>());
        return *this;
    }
    CArchive& operator>>(float& value) { value = std::bit_cast<float>(GetLittleEndian<uint32_t>()); return *this; }
    CArchive& operator>>(double& value) { value = std::bit_cast<double>(GetLittleEndian<uint64_t>()); return *this; }
    // Either string form; wide text becomes Windows-1252 ('?' where it has no byte).
    CArchive& operator>>(std::string& text);
    // Either string form; narrow bytes are read as Windows-1252.
    CArchive& operator>>(QString& text);

    // Not stored: say the width (uint8_t, int32_t, ...) the record uses.
    CArchive& operator<<(bool) = delete;
    CArchive& operator>>(bool&) = delete;
    CArchive& operator<<(wchar_t) = delete;
    CArchive& operator<<(char16_t) = delete;
    CArchive& operator<<(char32_t) = delete;
    CArchive& operator<<(const char*) = delete;

    // Set by the document that stores or loads through this archive.
    void* m_pDocument = nullptr;
    // The file's path (for messages and exceptions); empty for memory files.
    QString m_strFileName;

private:
    // What an index of the load map refers to.
    struct LoadEntry
    {
        enum Kind : uint8_t { Null, Class, Object, Dead };
        Kind kind;
        const void* pointer;
    };

    [[noreturn]] void Throw(int cause) const;
    void CheckStoring() const;
    void CheckLoading() const;
    void CheckOpen() const;

    template <class U>
    void PutLittleEndian(U value)
    {
        CheckStoring();
        if (m_bufSize - m_cur < sizeof(U)) {
            WriteBuffer();
        }
        uint8_t* out = m_buffer.get() + m_cur;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, &value, sizeof(U));
        } else {
            for (std::size_t i = 0; i < sizeof(U); ++i) {
                out[i] = static_cast<uint8_t>(value >> (8 * i));
            }
        }
        m_cur += sizeof(U);
    }

    template <class U>
    U GetLittleEndian()
    {
        CheckLoading();
        if (m_max - m_cur < sizeof(U)) {
            FillBuffer(sizeof(U));
        }
        const uint8_t* in = m_buffer.get() + m_cur;
        U value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, in, sizeof(U));
        } else {
            for (std::size_t i = 0; i < sizeof(U); ++i) {
                value = static_cast<U>(value | (U(in[i]) << (8 * i)));
            }
        }
        m_cur += sizeof(U);
        return value;
    }

    // Storing: writes the buffered bytes to the file.
    void WriteBuffer();
    // Loading: makes at least `needed` unread bytes available, else endOfFile.
    void FillBuffer(std::size_t needed);
    // Loading: reads exactly count bytes, else endOfFile.
    void ReadExact(void* buffer, std::size_t count);
    // Loading: throws unless `bytes` more can be read (file length and cap).
    void CheckReadable(uint64_t bytes) const;
    // Loading: reads `count` bytes into a string, growing it step by step when
    // the file cannot tell its length.
    std::string ReadBytes(uint64_t count);

    // Loading: reads count UTF-16 code units.
    QString ReadWide(uint64_t count);
    void WriteStringLength(uint64_t length, bool unicode);
    uint64_t ReadStringLength(bool* unicode);

    void InitMaps();
    void CheckCount() const;
    // Writes a stored index: WORD, or the big-index escape and a DWORD.
    void WriteIndex(uint32_t index, uint32_t classBit);
    CObject* ReadObjectImpl(const CRuntimeClass* pClassRefRequested, bool newOnly);
    CObject* LoadNewObject(const CRuntimeClass* pClassRef, uint32_t nSchema);

    CFile* m_pFile;
    uint32_t m_nMode;
    std::size_t m_bufSize;
    std::unique_ptr<uint8_t[]> m_buffer;
    std::size_t m_cur = 0;   // loading: next unread byte; storing: bytes kept
    std::size_t m_max = 0;   // loading: end of the read-ahead
    uint32_t m_nObjectSchema = 0xFFFFFFFFu;
    uint32_t m_nDepth = 0;   // objects being loaded inside each other

    // The one sequence of classes and objects: index 0 is the null object.
    uint32_t m_nMapCount = 0;
    std::unordered_map<const void*, uint32_t> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
    // Stored schemas of versionable classes that differ from the class's own.
    std::unordered_map<const CRuntimeClass*, uint32_t> m_schemaMap;
};

// Reads an object that must be a T (or derived from it); throws badClass otherwise.
template <class T>
    requires std::derived_from<T, CObject>
CArchive& operator>>(CArchive& ar, T*& pOb)
{
    static_assert(std::is_same_v<typename T::ThisClass, T>,
                  "declare the class with ORVIA_DECLARE_DYNAMIC, _DYNCREATE or _SERIAL");
    pOb = static_cast<T*>(ar.ReadObject(T::GetThisClass()));
    return ar;
}
