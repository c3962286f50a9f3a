#pragma once

// CBlinnPhongShader: the per-pixel lighting program of textured 3D objects
// (the picture primitive). One vertex shader, kept for the program's life,
// and one of four fragment shaders, one per texture mode, all read from
// "Shaders\\BlinnPhongShader" in the program's folder:
//
//   mode 1 Blend    Blend.frag      the texture blends the lit colour toward
//                                   the texture environment colour
//   mode 2 Decal    Decal.frag      the texture over the lit colour by its alpha
//   mode 3 Fade     Fade.frag       the lit texture over the lit colour,
//                                   weighted by "the_fade"
//   mode 4 Replace  Replace.frag    the texture in place of the material colour
//
// The shaders light the mesh by the Blinn-Phong model with the first
// "the_light_count" OpenGL lights and read the texture on unit 0
// ("the_texture").

#include "gl/glsl/GLSLProgram.h"

class CGLSLFragmentShader;
class CGLSLVertexShader;

namespace orvia {
class IShadedObject;
}

class CBlinnPhongShader : public CGLSLProgram
{
public:
    enum Mode
    {
        ModeNone = 0,
        ModeBlend = 1,
        ModeDecal = 2,
        ModeFade = 3,
        ModeReplace = 4,
    };

    // The program of `owner` (not owned; may be null: then it has no scene),
    // named "Blinn Phong Light Model", in mode 0.
    explicit CBlinnPhongShader(const orvia::IShadedObject* owner);
    // The same with the shader files read from another folder below the
    // program's folder (stored form, "Shaders\\Other").
    CBlinnPhongShader(const orvia::IShadedObject* owner, const char* folder);
    ~CBlinnPhongShader() override;

    // Makes the program ready for a texture mode (1 to 4): loads the vertex
    // shader once, swaps the fragment shader for the mode's and links. True
    // at once when the mode is already set; false, changing nothing, for a
    // value that is not a mode. When the fragment shader cannot be loaded,
    // attached or linked, the program is left with its vertex shader only,
    // in mode 0, and the answer is false.
    bool SetMode(int mode);
    int GetMode() const { return m_mode; }

    // Binds or unbinds as CGLSLProgram::Use (binding is refused in mode 0,
    // when no fragment shader is attached); after a successful bind sets
    // "the_texture" to unit 0, "the_light_count" to the scene's light count
    // (7 without a scene) and, in mode 3 only, "the_fade".
    bool Use(bool enable) override;

    // The shaders now attached (null when none).
    CGLSLVertexShader* GetVertexShader() const { return m_vertex; }
    CGLSLFragmentShader* GetFragmentShader() const { return m_fragment; }

    static constexpr const char* kProgramName = "Blinn Phong Light Model";
    static constexpr const char* kShaderFolder = "Shaders\\BlinnPhongShader";
    static constexpr int kLightCountWithoutScene = 7;

private:
    bool LoadVertexShader();
    bool LoadFragmentShader(int mode);
    std::string FilePath(const char* name) const;
    void SetUniforms();

    const orvia::IShadedObject* m_owner;
    std::string m_folder;
    int m_mode = ModeNone;
    CGLSLVertexShader* m_vertex = nullptr;     // owned through the attached list
    CGLSLFragmentShader* m_fragment = nullptr; // owned through the attached list
};
