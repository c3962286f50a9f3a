#include "effects/paths/XxStringOp.h"

#include "effects/paths/PathByteReader.h"
#include "effects/paths/PathByteWriter.h"
#include "effects/paths/PathCodes.h"

#include <new>

using namespace orvia::paths;

int32_t CXxStringOp::Read(CPathByteReader& reader)
{
    int32_t kind = 0;
    int32_t hr = ReadHeader(reader, &kind);
    if (hr != 0) {
        return hr;
    }
    if (kind != 0) {
        return PATH_E_BADDATA;
    }
    int32_t length = 0;
    hr = reader.ReadInt32(&length);
    if (hr != 0) {
        return hr;
    }
    if (length < 0) {
        return PATH_E_BADDATA;
    }
    m_text.clear();
    // The length is checked against the bytes left before anything is
    // allocated, so a huge length in a short stream costs nothing.
    if (static_cast<size_t>(length) > reader.Left() / 2) {
        return PATH_E_BADDATA;
    }
    try {
        m_text.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        return PATH_E_OUTOFMEMORY;
    }
    for (char16_t& unit : m_text) {
        uint8_t bytes[2];
        hr = reader.Read(bytes, sizeof bytes);
        if (hr != 0) {
            return hr;
        }
        unit = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
    }
    return 0;
}

int32_t CXxStringOp::Write(CPathByteWriter& writer) const
{
    int32_t hr = CXxOp::Write(writer);
    if (hr == 0) {
        hr = writer.WriteInt32(static_cast<int32_t>(m_text.size()));
    }
    for (size_t i = 0; hr == 0 && i < m_text.size(); ++i) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(m_text[i]), static_cast<uint8_t>(m_text[i] >> 8)};
        hr = writer.Write(bytes, sizeof bytes);
    }
    return hr;
}

int32_t CXxStringOp::SetText(const std::u16string& text)
{
    try {
        m_text = text;
    } catch (const std::bad_alloc&) {
        return PATH_E_OUTOFMEMORY;
    }
    return 0;
}
