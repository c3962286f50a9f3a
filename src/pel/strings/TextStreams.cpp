#include "pel/strings/TextStreams.h"

#include "pel/stream/MemoryStream.h"
#include "pel/strings/TextConversions.h"

#include <cstring>
#include <limits>
#include <vector>

namespace orvia::pel {

namespace {

// Sizes above this are refused: a whole stream is read into memory at once.
constexpr uint64_t kMaxTextBytes = static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) - 8;

HRESULT WriteBytes(const void* data, size_t size, IStream** out)
{
    if (!out)
        return PEL_E_INVALIDARG;
    *out = nullptr;
    if (size > kMaxTextBytes)
        return PEL_E_BADSIZE;
    CMemoryStream* stream = CMemoryStream::Create();
    if (!stream)
        return PEL_E_OUTOFMEMORY;
    int32_t written = 0;
    const auto count = static_cast<int32_t>(size);
    if (Failed(stream->Write(data, count, &written)) || written != count) {
        stream->Release();
        return PEL_E_FAILED;
    }
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    *out = stream;
    return PEL_OK;
}

HRESULT StreamSize(IStream* stream, uint64_t& size)
{
    StreamStat stat;
    const HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (Failed(hr))
        return hr;
    if (stat.size > kMaxTextBytes)
        return PEL_E_BADSIZE;
    size = stat.size;
    return hr;
}

bool StartsWith(const unsigned char* bytes, int count, const char* mark, int length)
{
    return count >= length && std::memcmp(bytes, mark, static_cast<size_t>(length)) == 0;
}

int MarkLength(int encoding)
{
    switch (encoding) {
    case ENCODING_UTF7: return 5;
    case ENCODING_UTF8: return 3;
    case ENCODING_UTF16LE:
    case ENCODING_UTF16BE: return 2;
    default: return 4;
    }
}

int GuessWithoutMark(const unsigned char* b)
{
    const auto inRange = [](unsigned char v) { return v >= 1 && v <= 254; };
    if (b[0] == 0 && inRange(b[1]))
        return ENCODING_UTF16BE;
    if (b[0] == 0 && b[1] == 0 && b[2] != 0 && b[3] != 0)
        return ENCODING_UTF32BE;
    if (inRange(b[0]) && b[1] == 0)
        return ENCODING_UTF16LE;
    if (b[0] != 0 && b[1] != 0 && b[2] == 0 && b[3] == 0)
        return ENCODING_UTF32LE;
    for (int i = 0; i < 8; ++i)
        if (b[i] == 0)
            return 0;
    return ENCODING_UTF8;
}

} // namespace

HRESULT TextToStream(const WChar* text, IStream** out)
{
    if (!text)
        return PEL_E_INVALIDARG;
    return WriteBytes(text, std::char_traits<WChar>::length(text) * sizeof(WChar), out);
}

HRESULT TextToStream(const char* text, IStream** out)
{
    if (!text)
        return PEL_E_INVALIDARG;
    return WriteBytes(text, std::strlen(text), out);
}

HRESULT RewindStream(IStream* stream)
{
    if (!stream)
        return PEL_E_INVALIDARG;
    return Failed(stream->Seek(0, STREAM_SEEK_SET, nullptr)) ? PEL_E_SEEKFAILED : PEL_OK;
}

HRESULT DetectEncoding(IStream* stream, int& encoding)
{
    if (!stream)
        return PEL_E_INVALIDARG;
    if (Failed(stream->Seek(0, STREAM_SEEK_SET, nullptr)))
        return PEL_E_SEEKFAILED;
    uint64_t size = 0;
    const HRESULT sizeResult = StreamSize(stream, size);
    if (Failed(sizeResult))
        return sizeResult;
    unsigned char b[8] = {};
    int32_t count = 0;
    stream->Read(b, 8, &count);
    int found = 0;
    if (StartsWith(b, count, "\xFF\xFE", 2))
        found = ENCODING_UTF16LE;
    if (StartsWith(b, count, "\xFE\xFF", 2))
        found = ENCODING_UTF16BE;
    if (StartsWith(b, count, "\xEF\xBB\xBF", 3))
        found = ENCODING_UTF8;
    if (StartsWith(b, count, "\x00\x00\xFE\xFF", 4))
        found = ENCODING_UTF32BE;
    if (StartsWith(b, count, "\xFF\xFE\x00\x00", 4))
        found = ENCODING_UTF32LE;
    if (StartsWith(b, count, "\x2B\x2F\x76\x38\x2D", 5))
        found = ENCODING_UTF7;
    if (found) {
        encoding = found;
        stream->Seek(MarkLength(found), STREAM_SEEK_SET, nullptr);
        return sizeResult;
    }
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    for (int i = count < 0 ? 0 : count; i < 8; ++i)
        b[i] = 0;
    // A single byte says nothing about its encoding.
    const int guessed = count < 2 ? 0 : GuessWithoutMark(b);
    if (!guessed)
        return PEL_E_NOTFOUND;
    encoding = guessed;
    return sizeResult;
}

HRESULT ReadStreamText(IStream* stream, WString& out)
{
    if (!stream)
        return PEL_E_INVALIDARG;
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    int encoding = 0;
    DetectEncoding(stream, encoding);
    uint64_t size = 0;
    const HRESULT hr = StreamSize(stream, size);
    if (Failed(hr))
        return hr;
    if (encoding == ENCODING_UTF7 || encoding == ENCODING_UTF8) {
        std::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
        int32_t read = 0;
        stream->Read(buffer.data(), static_cast<int32_t>(size), &read);
        FromUtf8(out, buffer.data());
        return PEL_OK;
    }
    out.assign(static_cast<size_t>(size / 2 + 1), 0);
    int32_t read = 0;
    stream->Read(out.data(), static_cast<int32_t>(size), &read);
    // The text ends at its first terminator (the buffer was sized with room for one).
    out.resize(std::char_traits<WChar>::length(out.c_str()));
    return PEL_OK;
}

HRESULT ReadStreamTextUtf8(IStream* stream, std::string& out)
{
    if (!stream)
        return PEL_E_INVALIDARG;
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    int encoding = 0;
    DetectEncoding(stream, encoding);
    uint64_t size = 0;
    const HRESULT hr = StreamSize(stream, size);
    if (Failed(hr))
        return hr;
    if (encoding >= ENCODING_UTF16LE) {
        WString wide(static_cast<size_t>((size + 1) / 2), 0);
        int32_t read = 0;
        stream->Read(wide.data(), static_cast<int32_t>(size), &read);
        wide.resize(std::char_traits<WChar>::length(wide.c_str()));
        ToUtf8(out, wide.c_str());
        return PEL_OK;
    }
    out.assign(static_cast<size_t>(size) + 1, 0);
    int32_t read = 0;
    stream->Read(out.data(), static_cast<int32_t>(size), &read);
    out.resize(std::strlen(out.c_str()));
    return PEL_OK;
}

HRESULT ReadStreamChars(IStream* stream, WString& out)
{
    if (!stream)
        return PEL_E_INVALIDARG;
    uint64_t size = 0;
    const HRESULT hr = StreamSize(stream, size);
    if (Failed(hr))
        return hr;
    out.assign(static_cast<size_t>(size / 2 + 1), 0);
    int32_t read = 0;
    stream->Read(out.data(), static_cast<int32_t>(size), &read);
    out.resize(std::char_traits<WChar>::length(out.c_str()));
    return PEL_OK;
}

} // namespace orvia::pel
