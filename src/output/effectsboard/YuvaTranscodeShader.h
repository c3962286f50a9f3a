#pragma once

// CYuvaTranscodeShader: the output picture turned into YUVA on the GPU, for
// an effects board whose frame buffer has option 37 set: the current colour
// buffer is copied into a rectangle texture of the picture's size and drawn
// back through "Shaders\TranscodeYuva.frag", which gives the same values as
// the CPU conversion (CYuvaTranscode). Made, used and deleted on the
// rendering thread with its context current.

#include <cstdint>

class CGLSLProgram;

namespace orvia {

class CYuvaTranscodeShader
{
public:
    CYuvaTranscodeShader() = default;
    ~CYuvaTranscodeShader();
    CYuvaTranscodeShader(const CYuvaTranscodeShader&) = delete;
    CYuvaTranscodeShader& operator=(const CYuvaTranscodeShader&) = delete;

    // Texture and program for a `width` x `height` picture; made again when
    // forced or when the size changed. False when the shader does not load or link.
    bool Prepare(int32_t width, int32_t height, bool force);
    // Converts the current colour buffer in place; false without a prepared
    // program or for an empty picture ("Invalid width/height in TranscodeYuva").
    bool Transcode(int32_t width, int32_t height);
    void Release();
    bool IsPrepared() const { return m_program && m_linked && m_texture != 0; }

private:
    CGLSLProgram* m_program = nullptr;
    bool m_linked = false;
    uint32_t m_texture = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

} // namespace orvia
