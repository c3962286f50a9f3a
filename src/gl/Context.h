#pragma once

// CContext: the abstract render context, the object through which a view or
// an output owns one native OpenGL context. CGLContext (GLContext.h) is its
// OpenGL base; CWinGLContext draws for a window, CPBufferContext and
// WinPBufferContext off screen.
//
// The virtual operations keep a fixed slot order (the number before each;
// CGLContext appends 13 to 23, the kinds append from 24).

#include "gl/CS.h"

class CContext
{
public:
    // Parameter 30; no context class changes it.
    CContext() = default;
    /*  0 */ virtual ~CContext() = default;
    CContext(const CContext&) = delete;
    CContext& operator=(const CContext&) = delete;

    /*  1 */ virtual CS GetStandard() = 0;
    /*  2 */ virtual bool MakeCurrent(bool on) = 0;
    /*  3 */ virtual bool ClearView() = 0;
    /*  4 */ virtual bool SwapBuffers() = 0;
    /*  5 */ virtual bool Flush() = 0;
    /*  6 */ virtual void* GetNativeContext() = 0;
    /*  7 */ virtual void* GetDevice() = 0;
    /*  8 */ virtual bool HasAlpha() = 0;
    /*  9 */ virtual int GetParameter() { return m_parameter; }
    /* 10 */ virtual bool LockContext() = 0;
    /* 11 */ virtual bool UnlockContext() = 0;
    /* 12 */ virtual bool TestParameter() = 0;

private:
    int m_parameter = 30;
};
