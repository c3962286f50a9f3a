#pragma once

// XmpWriter: one item of XMP metadata in a movie file, the field order of
// its video (the Dynamic Media property xmpDM:videoFieldOrder: "Upper",
// "Lower" or "Progressive"), read and written through exempi's file
// handlers. A file is opened with the format's own (smart) handler first
// and, when that fails, by scanning its bytes for a packet.
//
// Writing: OpenFile, SetFieldOrder, Save. Reading: ReadFile, GetFieldOrder,
// CloseFile. OpenFile and ReadFile catch every failure, log it on channel
// "Movies" at level 7 and return false; the other calls raise XmpError.
//
// Outside input: the bytes of any file are handed to exempi only; a file
// that cannot be opened or holds a broken packet gives false or -1.
//
// Not thread-safe: one writer belongs to one thread at a time.

#include <stdexcept>
#include <string>

struct _Xmp;
struct _XmpFile;

namespace orvia {

// A failure the XMP library reported, with its error code.
class XmpError : public std::runtime_error
{
public:
    XmpError(int code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    int Code() const { return m_code; }

private:
    int m_code;
};

class XmpWriter
{
public:
    // The open options: for update or for reading, with the smart handler or
    // by packet scanning.
    static constexpr unsigned kOpenUpdateSmart = 0x2 | 0x20;
    static constexpr unsigned kOpenUpdateScan = 0x2 | 0x40;
    static constexpr unsigned kOpenReadSmart = 0x20;
    static constexpr unsigned kOpenReadScan = 0x40;

    // Field orders as GetFieldOrder answers them.
    static constexpr int kFieldOrderMissing = -1;
    static constexpr int kFieldOrderProgressive = 0;
    static constexpr int kFieldOrderUpper = 1;
    static constexpr int kFieldOrderLower = 2;

    // Brings the library up (raises XmpError when it cannot).
    XmpWriter();
    ~XmpWriter();
    XmpWriter(const XmpWriter&) = delete;
    XmpWriter& operator=(const XmpWriter&) = delete;

    // Opens the file for update and reads its metadata (empty when it has
    // none); whether the file was opened.
    bool OpenFile(const std::string& path);
    // Opens the file for reading and reads its metadata; false (the file
    // closed again) when it cannot be opened or its metadata read.
    bool ReadFile(const std::string& path);
    // Sets the field order, adding the property when the file has none.
    void SetFieldOrder(const std::string& value);
    // 1 "Upper", 2 "Lower", 0 "Progressive", -1 missing or anything else.
    int GetFieldOrder();
    // Writes the metadata when the file can take it, then closes the file;
    // whether it was written.
    bool Save();
    void CloseFile();

    unsigned OpenFlags() const { return m_nOpenFlags; }

private:
    bool Open(const std::string& path, unsigned smart, unsigned scan);
    void ReadMeta();
    void Close();

    _XmpFile* m_files = nullptr;
    _Xmp* m_meta = nullptr;
    unsigned m_nOpenFlags = 0;
    bool m_open = false;
};

} // namespace orvia
