#include "effects/paths/XxData.h"

#include "effects/paths/PathByteReader.h"
#include "effects/paths/PathByteWriter.h"
#include "effects/paths/PathCodes.h"
#include "effects/paths/XxOp.h"
#include "effects/paths/XxStringOp.h"

#include <new>

using namespace orvia::paths;

CXxData::CXxData()
{
    AddString(std::make_unique<CXxStringOp>());
}

CXxData::~CXxData() = default;

std::unique_ptr<CXxOp> CXxData::CreateOp(int32_t)
{
    return nullptr;
}

CXxOp* CXxData::GetOp(size_t index) const
{
    return index < m_ops.size() ? m_ops[index].get() : nullptr;
}

const CXxStringOp* CXxData::GetString(size_t index) const
{
    return index < m_strings.size() ? m_strings[index].get() : nullptr;
}

int32_t CXxData::AddOp(std::unique_ptr<CXxOp> op)
{
    try {
        m_ops.push_back(std::move(op));
    } catch (const std::bad_alloc&) {
        return PATH_E_OUTOFMEMORY;
    }
    return 0;
}

int32_t CXxData::AddString(std::unique_ptr<CXxStringOp> op)
{
    try {
        m_strings.push_back(std::move(op));
    } catch (const std::bad_alloc&) {
        return PATH_E_OUTOFMEMORY;
    }
    return 0;
}

int32_t CXxData::FindString(const std::u16string& text, bool add)
{
    for (size_t i = 0; i < m_strings.size(); ++i) {
        if (m_strings[i] && m_strings[i]->Text() == text) {
            return static_cast<int32_t>(i);
        }
    }
    if (!add) {
        return -1;
    }
    auto op = std::make_unique<CXxStringOp>();
    if (op->SetText(text) != 0 || AddString(std::move(op)) != 0) {
        return -1;
    }
    return static_cast<int32_t>(m_strings.size() - 1);
}

void CXxData::Clear()
{
    m_ops.clear();
    m_ops.shrink_to_fit();
    m_strings.clear();
    m_strings.shrink_to_fit();
}

int32_t CXxData::ReadStrings(CPathByteReader& reader)
{
    uint32_t count = 0;
    int32_t hr = reader.ReadUInt32(&count);
    for (uint32_t i = 0; hr == 0 && i < count; ++i) {
        auto op = std::make_unique<CXxStringOp>();
        hr = op->Read(reader);
        if (hr == 0) {
            hr = AddString(std::move(op));
        }
    }
    return hr;
}

int32_t CXxData::ReadOps(CPathByteReader& reader)
{
    uint32_t count = 0;
    int32_t hr = reader.ReadUInt32(&count);
    for (uint32_t i = 0; hr == 0 && i < count; ++i) {
        uint8_t kind = 0;
        hr = reader.Peek(&kind);
        if (hr != 0) {
            break;
        }
        std::unique_ptr<CXxOp> op = CreateOp(kind);
        if (!op) {
            return PATH_E_OUTOFMEMORY;
        }
        hr = op->Read(reader);
        if (hr == 0) {
            hr = AddOp(std::move(op));
        }
    }
    return hr;
}

int32_t CXxData::Read(CPathByteReader& reader)
{
    uint32_t magic = 0;
    uint32_t version = 0;
    if (reader.ReadUInt32(&magic) != 0 || reader.ReadUInt32(&version) != 0) {
        return PATH_E_BADDATA;
    }
    if (magic != kMagic || (version != kOldVersion && version != kVersion)) {
        return PATH_E_BADDATA;
    }
    uint32_t word = 0;
    if (reader.ReadUInt32(&word) != 0 || word != kHeaderWord) {
        return PATH_E_BADDATA;
    }
    int32_t hr = ReadStrings(reader);
    if (hr == 0) {
        hr = ReadOps(reader);
    }
    if (hr == 0 && reader.Left() != 0) {
        hr = PATH_E_BADDATA;
    }
    return hr;
}

int32_t CXxData::LoadFromBuffer(const uint8_t* bytes, size_t length)
{
    Clear();
    CPathByteReader reader(bytes, length);
    return Read(reader);
}

int32_t CXxData::Write(CPathByteWriter& writer) const
{
    int32_t hr = writer.WriteUInt32(kMagic);
    if (hr == 0) {
        hr = writer.WriteUInt32(kVersion);
    }
    if (hr == 0) {
        hr = writer.WriteUInt32(kHeaderWord);
    }
    if (hr == 0) {
        hr = writer.WriteUInt32(static_cast<uint32_t>(m_strings.size()));
    }
    for (size_t i = 0; hr == 0 && i < m_strings.size(); ++i) {
        hr = m_strings[i]->Write(writer);
    }
    if (hr == 0) {
        hr = writer.WriteUInt32(static_cast<uint32_t>(m_ops.size()));
    }
    for (size_t i = 0; hr == 0 && i < m_ops.size(); ++i) {
        hr = m_ops[i]->Write(writer);
    }
    return hr;
}
