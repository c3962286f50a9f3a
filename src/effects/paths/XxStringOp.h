#pragma once

// CXxStringOp: a string record of a path data container (kind 0): an owned
// UTF-16 text, empty when it has none. In the stream: kind (must be 0), tag,
// a signed length in code units, the code units without a terminator.

#include "effects/paths/XxOp.h"

#include <string>

class CXxStringOp : public CXxOp
{
public:
    CXxStringOp() : CXxOp(0) {}

    int32_t Read(CPathByteReader& reader) override;
    int32_t Write(CPathByteWriter& writer) const override;

    // Copies the text; PATH_E_OUTOFMEMORY when the copy cannot be made.
    int32_t SetText(const std::u16string& text);
    const std::u16string& Text() const { return m_text; }

private:
    std::u16string m_text;
};
