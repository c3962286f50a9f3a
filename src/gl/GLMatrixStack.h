#pragma once

// GLMatrixStack: one matrix stack (model-view, projection or texture) of the
// renderer's matrix mirror. It owns the matrices it holds. A new stack holds
// one identity matrix.
//
// The stack itself has no depth limits: Pop on the last matrix leaves it
// empty, and Top of an empty stack is a null entry. CLocalMatrix keeps
// OpenGL's limits on top of it.

#include "gl/GLMatrix.h"

#include <cstddef>
#include <deque>
#include <stack>

class GLMatrixStack : public std::stack<GLMatrix*, std::deque<GLMatrix*>>
{
public:
    GLMatrixStack();
    // Destroys every matrix still held.
    virtual ~GLMatrixStack();
    GLMatrixStack(const GLMatrixStack&) = delete;
    GLMatrixStack& operator=(const GLMatrixStack&) = delete;

    // Pushes a copy of the top matrix; on an empty stack, an identity matrix.
    virtual void Push();
    // Pushes the matrix and takes ownership of it; a null pointer is ignored.
    virtual void Push(GLMatrix* matrix);
    // Removes the top entry and destroys its matrix; nothing when empty.
    virtual void Pop();
    // The top entry; on an empty stack a null entry (writing to it changes
    // nothing).
    virtual GLMatrix*& Top();

    // The top matrix, or null when the stack is empty.
    GLMatrix* TopMatrix() const { return empty() ? nullptr : top(); }
    std::size_t Depth() const { return size(); }

private:
    GLMatrix* m_nullEntry = nullptr;
};
