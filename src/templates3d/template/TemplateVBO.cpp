// ThreeDTemplateVBO: the arrays, their upload and binding, the records.

#include "templates3d/template/TemplateVBO.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "render/GLObjectRelease.h"

#include <limits>
#include <new>

ThreeDTemplateVBO::~ThreeDTemplateVBO()
{
    ReleaseGL();
}

bool ThreeDTemplateVBO::AddRecord(std::unique_ptr<TemplateDrawRecord> record)
{
    if (!record)
        return false;
    m_records.push_back(std::move(record));
    return true;
}

bool ThreeDTemplateVBO::Allocate(std::size_t floatsA, std::size_t floatsB)
{
    m_streamA.clear();
    m_streamA.shrink_to_fit();
    m_streamB.clear();
    m_streamB.shrink_to_fit();
    m_sizeA = m_sizeB = 0;
    // A buffer object is sized in bytes by an int.
    const std::size_t byteLimit = static_cast<std::size_t>(std::numeric_limits<int>::max()) / sizeof(float);
    if (floatsA > m_limit || floatsB > m_limit || floatsA > byteLimit || floatsB > byteLimit)
        return false;
    try {
        m_streamA.assign(floatsA, 0.0f);
        m_streamB.assign(floatsB, 0.0f);
    } catch (const std::bad_alloc&) {
        m_streamA = {};
        m_streamB = {};
        return false;
    }
    m_sizeA = floatsA;
    m_sizeB = floatsB;
    return true;
}

void ThreeDTemplateVBO::Upload(bool flush)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    const auto upload = [gl](uint32_t* name, std::vector<float>& client) {
        if (client.empty())
            return;
        if (*name == 0)
            gl->GenBuffers(1, name);
        if (*name == 0)
            return;   // no buffer objects: drawn from the client copy
        gl->BindBuffer(GL_ARRAY_BUFFER, *name);
        gl->BufferData(GL_ARRAY_BUFFER, static_cast<int>(client.size() * sizeof(float)), client.data(), GL_STATIC_DRAW);
        client = {};
    };
    ++m_uploads;
    m_uploadPending = false;
    upload(&m_bufferA, m_streamA);
    upload(&m_bufferB, m_streamB);
    gl->BindBuffer(GL_ARRAY_BUFFER, 0);
    if (flush)
        gl->Flush();
}

bool ThreeDTemplateVBO::BindStream(uint32_t name, const std::vector<float>& client, const float** base)
{
    CGL* gl = GL(ContextTypeCurrent);
    *base = nullptr;
    if (name != 0) {
        gl->BindBuffer(GL_ARRAY_BUFFER, name);
        return true;
    }
    gl->BindBuffer(GL_ARRAY_BUFFER, 0);
    if (client.empty())
        return false;
    *base = client.data();
    return true;
}

bool ThreeDTemplateVBO::BindStreamA(const float** base)
{
    return BindStream(m_bufferA, m_streamA, base);
}

bool ThreeDTemplateVBO::BindStreamB(const float** base)
{
    return BindStream(m_bufferB, m_streamB, base);
}

void ThreeDTemplateVBO::UnbindStream()
{
    if (CGL* gl = GL(ContextTypeCurrent))
        gl->BindBuffer(GL_ARRAY_BUFFER, 0);
}

void ThreeDTemplateVBO::ReleaseGL()
{
    m_records.clear();
    const uint32_t names[2] = {m_bufferA, m_bufferB};
    orvia::ReleaseBufferNames(names, 2);
    m_bufferA = m_bufferB = 0;
}
