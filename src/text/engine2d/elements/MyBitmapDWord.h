#pragma once

// CMyBitmapDWord: the payload of one embedded object of a window: the
// program's primitive that draws it (not owned here: the text window creates,
// stores and deletes its embedded primitives) and the element kind (1 image,
// 9 flipbook, 10 movie). Its record keeps only the kind: the primitive is
// stored by the text window after the engine's record, in the map's key order,
// and put back into the payload when it is loaded.

#include <cstdint>

class CArchive;
class CPrimitive;

class CMyBitmapDWord
{
public:
    static constexpr uint32_t kRecordVersion = 1;

    CMyBitmapDWord() = default;
    CMyBitmapDWord(CPrimitive* value, int32_t kind) : m_pValue(value), m_nKind(kind) {}

    CPrimitive* Value() const { return m_pValue; }
    void SetValue(CPrimitive* value) { m_pValue = value; }
    int32_t Kind() const { return m_nKind; }

    // uint32 version 1, int32 kind (1, 9 or 10; anything else is refused on load).
    void Serialize(CArchive& ar);

private:
    CPrimitive* m_pValue = nullptr;
    int32_t m_nKind = 1;
};
