#pragma once

// CCompilerObjectManager: holds the compiled object of one motion path and
// makes it anew for new data.

#include <cstddef>
#include <cstdint>
#include <memory>

class CCompilerObject;
class CMotionPath;
class CXxData;

class CCompilerObjectManager
{
public:
    explicit CCompilerObjectManager(CMotionPath* compiler) : m_compiler(compiler) {}
    virtual ~CCompilerObjectManager();
    CCompilerObjectManager(const CCompilerObjectManager&) = delete;
    CCompilerObjectManager& operator=(const CCompilerObjectManager&) = delete;

    // Compiles path data into the held object (0 here).
    virtual int32_t CompileData(const CXxData& data);
    // With `reuse` and an object held: nothing. Otherwise a fresh object
    // loads the stream (PATH_E_OUTOFMEMORY when none can be made; its
    // failure is answered at once) and becomes the held one.
    virtual int32_t Compile(const uint8_t* bytes, size_t length, bool reuse);
    // Makes the object when none is held, then fits it to the text.
    virtual void Update();
    // Makes and holds a new object (the previous one deleted); null when it
    // cannot.
    virtual CCompilerObject* CreateObject() = 0;
    virtual int32_t OnObjectCreated() { return 0; }
    // Holds the object, deleting the one held before when it is another.
    virtual void SetObject(std::unique_ptr<CCompilerObject> object);

    CCompilerObject* GetObject() const { return m_object.get(); }
    CMotionPath* GetCompiler() const { return m_compiler; }

protected:
    CMotionPath* m_compiler; // not owned: it owns this manager
    std::unique_ptr<CCompilerObject> m_object;
};
