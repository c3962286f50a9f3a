#include "GLSLTestSupport.h"

#include "platform/paths/PathService.h"
#include "support/TempDir.h"

#include <filesystem>
#include <unistd.h>

namespace orvia::test {

void GLSLContextTest::SetUp()
{
    TargetContextTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    m_scope.emplace(m_context.get());
    m_tables = std::make_unique<CGlewContext>();
    ASSERT_TRUE(m_tables->MakeCurrent(true));
    m_folderName = "GLSLTest-" + std::to_string(::getpid());
}

void GLSLContextTest::TearDown()
{
    if (m_tables)
        m_tables->MakeCurrent(false);
    m_tables.reset();
    m_scope.reset();
    if (!m_folderName.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(orvia::ServiceOrDefault<PathService>().ProgramFolder() + "/Shaders/" + m_folderName, ignored);
    }
    TargetContextTest::TearDown();
}

std::string GLSLContextTest::ShaderFilePath(const std::string& name) const
{
    return orvia::ServiceOrDefault<PathService>().ProgramFolder() + "/Shaders/" + m_folderName + "/" + name;
}

std::string GLSLContextTest::WriteShaderFile(const std::string& name, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(ShaderFilePath(name)).parent_path());
    writeFile(ShaderFilePath(name), text);
    return "Shaders\\" + m_folderName + "\\" + name;
}

std::vector<std::string> GLSLContextTest::PromptTexts() const
{
    std::vector<std::string> texts;
    for (const PromptRecord& record : m_prompts.Records())
        texts.push_back(record.text.toStdString());
    return texts;
}

} // namespace orvia::test
