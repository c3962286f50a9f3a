#pragma once

// Frame-buffer programs and targets for the scene's pass tests: each call is
// noted in an event log ("<program> use", "<program> <uniform>=<value>",
// "target bind", "unit 0 colour 0 clamped", ...).

#include "support/scene/SceneTestSupport.h"

#include "scene/ports/OutputTarget.h"

#include <string>

namespace orvia::test {

inline std::string Ints(const int32_t values[4])
{
    return std::to_string(values[0]) + "," + std::to_string(values[1]) + "," + std::to_string(values[2]) + ","
        + std::to_string(values[3]);
}

class NotingProgram : public orvia::IOutputProgram
{
public:
    NotingProgram(EventLog* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    bool Use() override
    {
        m_log->Note(m_name + " use");
        m_inUse = true;
        return true;
    }
    void Stop() override
    {
        m_log->Note(m_name + " stop");
        m_inUse = false;
    }
    bool IsInUse() const override { return m_inUse; }
    void SetUniform(const char* name, int32_t value) override
    {
        m_log->Note(m_name + " " + name + "=" + std::to_string(value));
    }
    void SetUniform4(const char* name, const int32_t values[4]) override
    {
        m_log->Note(m_name + " " + name + "=" + Ints(values));
    }
    void SetUniformFloat(const char* name, float value) override
    {
        m_log->Note(m_name + " " + name + "=" + std::to_string(value));
    }

private:
    EventLog* m_log;
    std::string m_name;
    bool m_inUse = false;
};

class NotingTarget : public orvia::IOutputTarget
{
public:
    explicit NotingTarget(EventLog* log) : m_log(log) {}
    int32_t GetWidth() const override { return 64; }
    int32_t GetHeight() const override { return 32; }
    void Bind() override { m_log->Note("target bind"); }
    void DrawInto(uint32_t attachments) override { m_log->Note("target draw " + std::to_string(attachments)); }
    void RestoreDrawBuffers() override { m_log->Note("target restore"); }
    void CopyRegion(int32_t l, int32_t b, int32_t r, int32_t t) override
    {
        const int32_t v[4] = {l, b, r, t};
        m_log->Note("target copy " + Ints(v));
    }
    void Unbind() override { m_log->Note("target unbind"); }
    void BindColorTexture(int32_t unit, int32_t attachment, bool clamp) override
    {
        m_log->Note("unit " + std::to_string(unit) + " colour " + std::to_string(attachment) + (clamp ? " clamped" : ""));
    }
    void BindDepthTexture(int32_t unit) override { m_log->Note("unit " + std::to_string(unit) + " depth"); }
    void ReleaseTextureUnit(int32_t unit) override { m_log->Note("release " + std::to_string(unit)); }

private:
    EventLog* m_log;
};

} // namespace orvia::test
