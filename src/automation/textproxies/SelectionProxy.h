#pragma once

// CSelectionProxy: a character range as a plain value (Min, the first
// character, and Max, the end). Changing it changes no template until it is
// assigned to a 3D template text's Selection.
//
// Members, in map order: Min, Max.

#include "platform/dispatch/DispatchObject.h"

#include <cstdint>

namespace orvia::automation {

class CSelectionProxy : public CDispatchObject
{
public:
    CSelectionProxy(int32_t min, int32_t max) : m_min(min), m_max(max) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CSelectionProxy"; }

    int32_t GetMin();
    void SetMin(int32_t min);
    int32_t GetMax();
    void SetMax(int32_t max);

protected:
    ~CSelectionProxy() override = default;

private:
    int32_t m_min;
    int32_t m_max;
};

} // namespace orvia::automation
