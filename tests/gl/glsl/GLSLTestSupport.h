#pragma once

// Fixture of the GLSL object tests: an off-screen context current on the
// test's thread with its function tables selected, as a render context
// selects them, prompts collected instead of shown, and shader files written
// into a folder of their own below the program's "Shaders" folder.

#include "../GLContextTestSupport.h"

#include "gl/GlewContext.h"
#include "platform/egl/ScopedContext.h"
#include "platform/prompt/PromptCollector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvia::test {

class GLSLContextTest : public TargetContextTest
{
protected:
    GLSLContextTest() : TargetContextTest(64, 64, "GLSL test") {}
    void SetUp() override;
    void TearDown() override;

    // Writes a shader file and answers its name relative to the program's
    // folder in the stored form ("Shaders\\<test folder>\\<name>").
    std::string WriteShaderFile(const std::string& name, const std::string& text);
    // The full path of a file that WriteShaderFile wrote.
    std::string ShaderFilePath(const std::string& name) const;
    // The texts of the prompts collected so far.
    std::vector<std::string> PromptTexts() const;

    PromptCollector m_prompts;

private:
    std::optional<ScopedContext> m_scope;
    std::unique_ptr<CGlewContext> m_tables;
    std::string m_folderName;
};

} // namespace orvia::test
