#include "gl/GLCmd.h"

#include "gl/CGL.h"

void CGLBeginCmd::Execute(CGL* target)
{
    if (target)
        target->Begin(m_mode);
}

void CGLVertex2iCmd::Execute(CGL* target)
{
    if (target)
        target->Vertex2i(m_x, m_y);
}

void CGLVertex2fCmd::Execute(CGL* target)
{
    if (target)
        target->Vertex2f(m_x, m_y);
}

void CGLVertex2fvCmd::Execute(CGL* target)
{
    if (target)
        target->Vertex2fv(m_v);
}

void CGLVertex3fCmd::Execute(CGL* target)
{
    if (target)
        target->Vertex3f(m_x, m_y, m_z);
}

void CGLVertex3fvCmd::Execute(CGL* target)
{
    if (target)
        target->Vertex3fv(m_v);
}

void CGLVertex4fvCmd::Execute(CGL* target)
{
    if (target)
        target->Vertex4fv(m_v);
}

void CGLColor3fCmd::Execute(CGL* target)
{
    if (target)
        target->Color3f(m_red, m_green, m_blue);
}

void CGLColor3fvCmd::Execute(CGL* target)
{
    if (target)
        target->Color3fv(m_v);
}

void CGLColor4fCmd::Execute(CGL* target)
{
    if (target)
        target->Color4f(m_red, m_green, m_blue, m_alpha);
}

void CGLColor4fvCmd::Execute(CGL* target)
{
    if (target)
        target->Color4fv(m_v);
}

void CGLNormal3fvCmd::Execute(CGL* target)
{
    if (target)
        target->Normal3fv(m_v);
}

void CGLTexCoord2fCmd::Execute(CGL* target)
{
    if (target)
        target->TexCoord2f(m_s, m_t);
}

void CGLTexCoord2fvCmd::Execute(CGL* target)
{
    if (target)
        target->TexCoord2fv(m_v);
}

void CGLTexCoord3fCmd::Execute(CGL* target)
{
    if (target)
        target->TexCoord3f(m_s, m_t, m_r);
}

void CGLVertexfCmd::Execute(CGL* target)
{
    if (target)
        target->Vertexf(m_x, m_y, m_z, m_w);
}

void CGLTexCoordfCmd::Execute(CGL* target)
{
    if (target)
        target->TexCoordf(m_s, m_t, m_r, m_q);
}

void CGLMaterialfCmd::Execute(CGL* target)
{
    if (target)
        target->Materialf(m_face, m_pname, m_param);
}

void CGLMaterialfvCmd::Execute(CGL* target)
{
    if (target)
        target->Materialfv(m_face, m_pname, m_params);
}

void CGLCallListCmd::Execute(CGL* target)
{
    if (target)
        target->CallList(m_list);
}

void CGLCallListsCmd::Execute(CGL* target)
{
    if (target)
        target->CallLists(m_n, m_type, m_lists);
}

void CGLEndCmd::Execute(CGL* target)
{
    if (target)
        target->End();
}
