#pragma once

// CGlewContext: a render context's pair of function tables, the OpenGL table
// (CGLFunctionTable) and the window-system table (CEGLFunctionTable), and
// their selection as the calling thread's current tables when the context
// becomes current.
//
// Both tables are views of the process's one table of each kind (see
// GLFunctionTable.h for why one serves every context). A view is taken on the
// first successful initialisation and kept; the OpenGL view needs an OpenGL
// context current on the calling thread the first time any context asks,
// since the table reads the driver's version and extensions. Every view that
// initialises also becomes the process-wide fallback table of its kind.
//
// The first pair of tables that initialises reads the driver's capabilities
// for the whole process (ReadCapabilities).

class CGLFunctionTable;
class CEGLFunctionTable;

class CGlewContext
{
public:
    CGlewContext() = default;
    // Runs the initialising half of MakeCurrent, then gives up the calling
    // thread's table selection when this object made it. The tables
    // themselves belong to the process and stay.
    virtual ~CGlewContext();
    CGlewContext(const CGlewContext&) = delete;
    CGlewContext& operator=(const CGlewContext&) = delete;

    // When both tables initialise, reads the capabilities; then selects the
    // tables as the calling thread's (on) or selects none (off). A table that
    // did not initialise is selected as null. True when both tables are there.
    virtual bool MakeCurrent(bool on);

    // Take the view of the OpenGL table: true at once when it is taken; else
    // it is taken from the context current on this thread, selected for the
    // thread and made the process-wide fallback. Without a current context it
    // fails, selects no table for the thread, and the next call tries again.
    bool InitGL();
    // The same for the window-system table (needs a working EGL display).
    bool InitWGL();
    // InitGL, InitWGL, ReadCapabilities; false at the first failure.
    bool Init();

    const CGLFunctionTable* GLTable() const { return m_gl; }
    const CEGLFunctionTable* WGLTable() const { return m_wgl; }

    // Reads the process's capabilities (GLCapabilities.h) from the calling
    // thread's selected tables and the current context, once per process:
    // later calls return true at once. Logs the four frame-buffer limits at
    // level 1 on channel "FBO". False when the calling thread has no selected
    // tables or no current context.
    static bool ReadCapabilities();

private:
    bool InitTables();

    const CGLFunctionTable* m_gl = nullptr;
    const CEGLFunctionTable* m_wgl = nullptr;
};
