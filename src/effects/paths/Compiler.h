#pragma once

// CCompiler: the base of the objects that lay text out along a path for the
// node that owns them.

#include <cstdint>

class CGL;
class CNode;

class CCompiler
{
public:
    // The text's rectangle (left, top, right, bottom).
    struct TextRect
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
    };

    explicit CCompiler(CNode* owner) : m_owner(owner) {}
    virtual ~CCompiler() = default;
    CCompiler(const CCompiler&) = delete;
    CCompiler& operator=(const CCompiler&) = delete;

    // Timing before play: the frame rate, whether time counts fields, and
    // the rectangle of the whole text.
    virtual void Setup(float rate, bool fields, const TextRect& rect) = 0;
    // Draws the path itself as a line, for editing.
    virtual void DrawPath(CGL& gl) = 0;

    CNode* GetOwner() const { return m_owner; }
    void SetOwner(CNode* owner) { m_owner = owner; }

protected:
    CNode* m_owner; // not owned
};
