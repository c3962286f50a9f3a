#include "effects/paths/XxOp.h"

#include "effects/paths/PathByteReader.h"
#include "effects/paths/PathByteWriter.h"

int32_t CXxOp::ReadHeader(CPathByteReader& reader, int32_t* kind)
{
    int32_t hr = reader.ReadInt32(kind);
    if (hr == 0) {
        hr = reader.ReadUInt32(&m_tag);
    }
    return hr;
}

int32_t CXxOp::Read(CPathByteReader& reader)
{
    return ReadHeader(reader, &m_kind);
}

int32_t CXxOp::Write(CPathByteWriter& writer) const
{
    int32_t hr = writer.WriteInt32(m_kind);
    if (hr == 0) {
        hr = writer.WriteUInt32(m_tag);
    }
    return hr;
}
