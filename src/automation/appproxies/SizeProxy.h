#pragma once

// CSizeProxy: a width and height handed to a script, as a copy: writing it
// changes only the proxy, never the object the size came from.

#include "platform/dispatch/DispatchObject.h"

#include <cstdint>

namespace orvia::automation {

class CSizeProxy : public CDispatchObject
{
public:
    CSizeProxy(int32_t width, int32_t height) : m_width(width), m_height(height) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CSizeProxy"; }

    int32_t Width();
    void SetWidth(int32_t width);
    int32_t Height();
    void SetHeight(int32_t height);

private:
    int32_t m_width;
    int32_t m_height;
};

} // namespace orvia::automation
