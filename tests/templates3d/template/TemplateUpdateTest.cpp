// The update path of a 3D template: RTF text given directly, read from a
// file of the data and media folders only (a file elsewhere, missing, a
// folder or a link out of the folders is refused and changes nothing), and a
// paragraph taken whole.

#include "templates3d/Templates3dTestSupport.h"

#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "templates3d/ports/TemplateMediaFolders.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>
#include <string>

namespace orvia::test {
namespace {

class UpdateFolders : public ITemplateMediaFolders
{
public:
    QString GetMediaFolder(const QString& category) const override
    {
        return category == QStringLiteral("TEMPLATES") ? templates : QString();
    }
    QString templates;
};

class TemplateUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folders.templates = QString::fromStdString(m_data.path());
        m_template = new C3DTemplate;
        ASSERT_GE(m_scene.AddLink(new CNode(m_template, &m_scene, true), nullptr, -1, true), 0);
        m_template->ReplaceText(QStringLiteral("Before"));
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    int32_t UpdateFromFile(const std::string& path)
    {
        std::string copy = path;
        return m_template->Update(0, C3DTemplate::kUpdateRtfFile, 1, copy.data());
    }

    TempDir m_data;
    TempDir m_elsewhere;
    UpdateFolders m_folders;
    ScopedService<ITemplateMediaFolders> m_installed{&m_folders};
    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
};

const std::string kUpdateRtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 After}";

TEST_F(TemplateUpdate, RtfTextAndParagraphsReplaceTheText)
{
    std::string rtf = kUpdateRtf;
    EXPECT_EQ(m_template->Update(0, C3DTemplate::kUpdateRtfText, 1, rtf.data()), S_OK);
    EXPECT_EQ(m_template->GetText(), QStringLiteral("After"));
    CRichTextPara para(QStringLiteral("Taken"));
    EXPECT_EQ(m_template->Update(0, C3DTemplate::kUpdateParagraph, 1, &para), S_OK);
    EXPECT_EQ(m_template->GetText(), QStringLiteral("Taken"));
    EXPECT_EQ(m_template->Update(0, C3DTemplate::kUpdateRtfText, 1, nullptr), E_POINTER);
    EXPECT_EQ(m_template->Update(0, 9, 1, rtf.data()), E_INVALIDARG);
    EXPECT_EQ(m_template->GetText(), QStringLiteral("Taken"));
}

TEST_F(TemplateUpdate, AFileIsReadOnlyFromTheDataAndMediaFolders)
{
    writeFile(m_data.file("story.rtf"), kUpdateRtf);
    writeFile(m_elsewhere.file("secret.rtf"), "{\\rtf1 Secret}");
    std::filesystem::create_symlink(m_elsewhere.file("secret.rtf"), m_data.file("link.rtf"));
    const struct
    {
        const char* what;
        std::string path;
    } refused[] = {
        {"a file outside the folders", m_elsewhere.file("secret.rtf")},
        {"a way out of the folder", m_data.file("../" + std::filesystem::path(m_elsewhere.path()).filename().string() +
                                                "/secret.rtf")},
        {"a link out of the folder", m_data.file("link.rtf")},
        {"a missing file", m_data.file("missing.rtf")},
        {"a folder", m_data.path()},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(UpdateFromFile(c.path), E_INVALIDARG) << c.what;
        EXPECT_EQ(m_template->GetText(), QStringLiteral("Before")) << c.what;
    }
    EXPECT_EQ(UpdateFromFile(m_data.file("story.rtf")), S_OK);
    EXPECT_EQ(m_template->GetText(), QStringLiteral("After"));
}

TEST_F(TemplateUpdate, WithoutTheFoldersNoFileIsRead)
{
    writeFile(m_data.file("story.rtf"), kUpdateRtf);
    ScopedService<ITemplateMediaFolders> none(nullptr);
    EXPECT_EQ(UpdateFromFile(m_data.file("story.rtf")), E_INVALIDARG);
    EXPECT_EQ(m_template->GetText(), QStringLiteral("Before"));
}

} // namespace
} // namespace orvia::test
