#include "core/crash/CrashProtocol.h"

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

// Appends little-endian numbers and texts to a fixed buffer; remembers when
// something did not fit. Allocation-free.
class ByteWriter
{
public:
    ByteWriter(uint8_t* out, size_t capacity) : m_out(out), m_capacity(capacity) {}

    void Bytes(const void* data, size_t size)
    {
        if (!m_ok || size > m_capacity - m_length) {
            m_ok = false;
            return;
        }
        if (size > 0)
            std::memcpy(m_out + m_length, data, size);
        m_length += size;
    }
    void U16(uint16_t v) { Little(v, 2); }
    void U32(uint32_t v) { Little(v, 4); }
    void U64(uint64_t v) { Little(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Text(const char* text, size_t length, size_t cap)
    {
        if (length > cap) {
            m_ok = false;
            return;
        }
        U16(static_cast<uint16_t>(length));
        Bytes(text, length);
    }
    size_t Finish() const { return m_ok ? m_length : 0; }

private:
    void Little(uint64_t v, size_t bytes)
    {
        uint8_t b[8];
        for (size_t i = 0; i < bytes; ++i)
            b[i] = static_cast<uint8_t>(v >> (8 * i));
        Bytes(b, bytes);
    }

    uint8_t* m_out;
    size_t m_capacity;
    size_t m_length = 0;
    bool m_ok = true;
};

// Reads little-endian numbers and texts, never past the end; the first
// failure is kept as a static reason text. Allocation-free.
class ByteReader
{
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Bytes(void* out, size_t size)
    {
        if (m_failure)
            return false;
        if (size > m_size - m_offset)
            return Fail("the message ends early");
        std::memcpy(out, m_data + m_offset, size);
        m_offset += size;
        return true;
    }
    uint64_t Little(size_t bytes)
    {
        uint8_t b[8] = {};
        if (!Bytes(b, bytes))
            return 0;
        uint64_t v = 0;
        for (size_t i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(b[i]) << (8 * i);
        return v;
    }
    uint16_t U16() { return static_cast<uint16_t>(Little(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Little(4)); }
    uint64_t U64() { return Little(8); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // A text into a fixed buffer of cap + 1 bytes; refuses NUL bytes.
    bool Text(char* out, size_t cap, uint32_t* length, const char* what)
    {
        const uint16_t size = U16();
        if (m_failure)
            return false;
        if (size > cap)
            return Fail(what);
        if (!Bytes(out, size))
            return false;
        out[size] = '\0';
        if (std::memchr(out, '\0', size))
            return Fail("a text holds a NUL byte");
        if (length)
            *length = size;
        return true;
    }
    bool Fail(const char* reason)
    {
        if (!m_failure)
            m_failure = reason;
        return false;
    }
    bool AtEnd() { return m_failure == nullptr && (m_offset == m_size || Fail("the message has trailing bytes")); }
    const char* Failure() const { return m_failure; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
    const char* m_failure = nullptr;
};

bool CheckHeader(ByteReader& in, uint32_t magic, uint16_t* kind)
{
    if (in.U32() != magic)
        return in.Fail("not a crash service message (wrong magic)");
    if (in.U16() != CrashProtocol::kVersion)
        return in.Fail("unsupported message version");
    *kind = in.U16();
    return in.Failure() == nullptr;
}

bool Report(const ByteReader& in, std::string* error)
{
    if (in.Failure() && error)
        *error = in.Failure();
    return in.Failure() == nullptr;
}

void WriteRecord(ByteWriter& out, const ExceptionRecord& r)
{
    out.U32(r.code);
    out.U32(r.flags);
    out.U64(r.address);
    out.I32(r.signal);
    out.I32(r.signalCode);
    out.U64(r.faultAddress);
    out.I32(r.senderPid);
    out.U32(r.senderUid);
}

void ReadRecord(ByteReader& in, ExceptionRecord& r)
{
    r.code = in.U32();
    r.flags = in.U32();
    r.address = in.U64();
    r.signal = in.I32();
    r.signalCode = in.I32();
    r.faultAddress = in.U64();
    r.senderPid = in.I32();
    r.senderUid = in.U32();
}

} // namespace

size_t CrashProtocol::EncodeSettings(uint32_t flags, const char* folder, size_t folderLength, const char* fileName,
                                     size_t fileNameLength, uint8_t* out, size_t capacity)
{
    ByteWriter w(out, capacity);
    w.U32(kRequestMagic);
    w.U16(kVersion);
    w.U16(kKindSettings);
    w.U32(flags);
    w.Text(folder, folderLength, kCrashMaxPathBytes);
    w.Text(fileName, fileNameLength, kCrashMaxFileNameBytes);
    return w.Finish();
}

size_t CrashProtocol::EncodeException(const CrashExceptionRequest& r, uint8_t* out, size_t capacity)
{
    if (r.registerCount > CpuRegisters::kMaxRegisters || r.frameCount > kCrashMaxFrames)
        return 0;
    ByteWriter w(out, capacity);
    w.U32(kRequestMagic);
    w.U16(kVersion);
    w.U16(kKindException);
    w.U32(r.threadId);
    w.U32(r.processId);
    w.U32(r.trigger);
    w.U32(r.options);
    WriteRecord(w, r.record);
    w.U32(r.arch);
    w.U32(r.registerCount);
    for (uint32_t i = 0; i < r.registerCount; ++i)
        w.U64(r.registers[i]);
    w.U32(r.frameCount);
    for (uint32_t i = 0; i < r.frameCount; ++i)
        w.U64(r.frames[i]);
    w.Text(r.logPath, r.logPathLength, kCrashMaxPathBytes);
    return w.Finish();
}

bool CrashProtocol::DecodeReply(const uint8_t* data, size_t size, uint16_t kind, CrashReply& reply)
{
    ByteReader in(data, size);
    uint16_t header = 0;
    if (!CheckHeader(in, kReplyMagic, &header) || header != kind)
        return false;
    reply.kind = header;
    reply.accepted = in.U32();
    in.Text(reply.path, kMaxReplyPathBytes, &reply.pathLength, "reply path too long");
    in.Text(reply.reason, kCrashMaxReasonBytes, &reply.reasonLength, "reply reason too long");
    return in.AtEnd() && reply.accepted <= 1;
}

uint16_t CrashProtocol::RequestKind(const uint8_t* data, size_t size, std::string* error)
{
    ByteReader in(data, size);
    uint16_t kind = 0;
    if (CheckHeader(in, kRequestMagic, &kind) && kind != kKindSettings && kind != kKindException)
        in.Fail("unknown request kind");
    return Report(in, error) ? kind : 0;
}

bool CrashProtocol::DecodeSettings(const uint8_t* data, size_t size, CrashSettingsRequest& request,
                                   std::string* error)
{
    ByteReader in(data, size);
    uint16_t kind = 0;
    if (CheckHeader(in, kRequestMagic, &kind) && kind != kKindSettings)
        in.Fail("not a settings request");
    request.flags = in.U32();
    char folder[kCrashMaxPathBytes + 1];
    char name[kCrashMaxFileNameBytes + 1];
    uint32_t folderLength = 0;
    uint32_t nameLength = 0;
    in.Text(folder, kCrashMaxPathBytes, &folderLength, "the folder is too long");
    in.Text(name, kCrashMaxFileNameBytes, &nameLength, "the file name is too long");
    in.AtEnd();
    if (!Report(in, error))
        return false;
    request.folder.assign(folder, folderLength);
    request.fileName.assign(name, nameLength);
    return true;
}

bool CrashProtocol::DecodeException(const uint8_t* data, size_t size, CrashExceptionRequest& r, std::string* error)
{
    ByteReader in(data, size);
    uint16_t kind = 0;
    if (CheckHeader(in, kRequestMagic, &kind) && kind != kKindException)
        in.Fail("not an exception request");
    r.threadId = in.U32();
    r.processId = in.U32();
    r.trigger = in.U32();
    r.options = in.U32();
    ReadRecord(in, r.record);
    r.arch = in.U32();
    r.registerCount = in.U32();
    if (r.registerCount > CpuRegisters::kMaxRegisters)
        in.Fail("too many registers");
    for (uint32_t i = 0; i < r.registerCount && !in.Failure(); ++i)
        r.registers[i] = in.U64();
    r.frameCount = in.U32();
    if (r.frameCount > kCrashMaxFrames)
        in.Fail("too many stack frames");
    for (uint32_t i = 0; i < r.frameCount && !in.Failure(); ++i)
        r.frames[i] = in.U64();
    in.Text(r.logPath, kCrashMaxPathBytes, &r.logPathLength, "the log path is too long");
    in.AtEnd();
    return Report(in, error);
}

std::vector<uint8_t> CrashProtocol::EncodeReply(uint16_t kind, bool accepted, const std::string& path,
                                                const std::string& reason)
{
    const size_t pathLength = std::min(path.size(), kMaxReplyPathBytes);
    const size_t reasonLength = std::min(reason.size(), kCrashMaxReasonBytes);
    std::vector<uint8_t> out(16 + pathLength + reasonLength);
    ByteWriter w(out.data(), out.size());
    w.U32(kReplyMagic);
    w.U16(kVersion);
    w.U16(kind);
    w.U32(accepted ? 1 : 0);
    w.Text(path.data(), pathLength, kMaxReplyPathBytes);
    w.Text(reason.data(), reasonLength, kCrashMaxReasonBytes);
    out.resize(w.Finish());
    return out;
}

} // namespace orvia
