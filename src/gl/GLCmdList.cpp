#include "gl/GLCmdList.h"

#include "gl/CGL.h"
#include "gl/GLCmd.h"

#include <GL/gl.h>

CGLCmdList::~CGLCmdList()
{
    CGLCmdList::Clear();
}

void CGLCmdList::Clear()
{
    for (CGLCmd* command : *this)
        delete command;
    clear();
}

void CGLCmdList::Add(CGLCmd* command)
{
    push_back(command);
}

void CGLCmdList::Execute(CGL* target)
{
    if (!target)
        return;
    target->CommandList(nullptr);

    unsigned int source = GL_ONE;
    unsigned int destination = GL_ZERO;
    target->BlendFunc(&source, &destination);
    target->BlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE);
    target->ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);

    for (CGLCmd* command : *this) {
        if (command)
            command->Execute(target);
    }

    target->BlendFunc(source, destination);
    target->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    target->CommandList(this);
}
