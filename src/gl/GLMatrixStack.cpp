#include "gl/GLMatrixStack.h"

GLMatrixStack::GLMatrixStack()
{
    push(new GLMatrix);
}

GLMatrixStack::~GLMatrixStack()
{
    while (!empty())
        Pop();
}

void GLMatrixStack::Push()
{
    push(empty() ? new GLMatrix : new GLMatrix(*top()));
}

void GLMatrixStack::Push(GLMatrix* matrix)
{
    if (matrix)
        push(matrix);
}

void GLMatrixStack::Pop()
{
    if (empty())
        return;
    delete top();
    pop();
}

GLMatrix*& GLMatrixStack::Top()
{
    if (empty()) {
        m_nullEntry = nullptr;
        return m_nullEntry;
    }
    return top();
}
