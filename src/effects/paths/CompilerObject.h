#pragma once

// CCompilerObject: what a compiler object manager makes and holds: an object
// compiled from path data that fits itself to the text it carries.

#include <cstddef>
#include <cstdint>

class CCompilerObjectManager;

class CCompilerObject
{
public:
    explicit CCompilerObject(CCompilerObjectManager* manager) : m_manager(manager) {}
    virtual ~CCompilerObject() = default;
    CCompilerObject(const CCompilerObject&) = delete;
    CCompilerObject& operator=(const CCompilerObject&) = delete;

    // Compiles the path data stream in the bytes; the stream's codes on failure.
    virtual int32_t LoadFromBuffer(const uint8_t* bytes, size_t length) = 0;
    // Adapts the compiler's timing to its text rectangle.
    virtual void FitToRect() = 0;

protected:
    CCompilerObjectManager* m_manager; // not owned
};
