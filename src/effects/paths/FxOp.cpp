#include "effects/paths/FxOp.h"

#include "effects/paths/PathByteReader.h"
#include "effects/paths/PathByteWriter.h"
#include "effects/paths/PathCodes.h"

int32_t CFxOp::Read(CPathByteReader& reader)
{
    int32_t kind = 0;
    int32_t hr = ReadHeader(reader, &kind);
    if (hr != 0) {
        return hr;
    }
    if (kind != m_kind) {
        return orvia::paths::PATH_E_BADDATA;
    }
    for (float& value : m_params) {
        hr = reader.ReadFloat(&value);
        if (hr != 0) {
            return hr;
        }
    }
    hr = reader.ReadUInt32(&m_axis);
    if (hr == 0) {
        hr = reader.ReadUInt32(&m_join);
    }
    return hr;
}

int32_t CFxOp::Write(CPathByteWriter& writer) const
{
    int32_t hr = CXxOp::Write(writer);
    for (size_t i = 0; hr == 0 && i < m_params.size(); ++i) {
        hr = writer.WriteFloat(m_params[i]);
    }
    if (hr == 0) {
        hr = writer.WriteUInt32(m_axis);
    }
    if (hr == 0) {
        hr = writer.WriteUInt32(m_join);
    }
    return hr;
}
