#pragma once

// GLContextData: what a render context (CGLContext) keeps for the OpenGL
// layer: its function tables (CGlewContext). Made by CGLContext::Initialize
// and deleted with its context.

#include "gl/GlewContext.h"

class GLContextData
{
public:
    GLContextData() = default;
    virtual ~GLContextData() = default;
    GLContextData(const GLContextData&) = delete;
    GLContextData& operator=(const GLContextData&) = delete;

    // Passes the call on to the tables (CGlewContext::MakeCurrent).
    bool MakeCurrent(bool on) { return m_glew.MakeCurrent(on); }

    CGlewContext& Glew() { return m_glew; }
    const CGlewContext& Glew() const { return m_glew; }

private:
    CGlewContext m_glew;
};
