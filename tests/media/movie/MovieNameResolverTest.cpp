// Movie names from remote and template updates: resolved inside the media
// folders only, and how a movie object takes them.

#include "MovieFixtures.h"

#include "core/preferences/Preferences.h"
#include "media/movie/MovieNameResolver.h"
#include "media/movie/MoviePrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace orvia;

class MovieNames : public ::testing::Test
{
protected:
    MovieNames()
    {
        std::filesystem::create_directories(m_dir.file("media/sub"));
        std::filesystem::create_directories(m_dir.file("elsewhere"));
        for (const char* name : {"media/clip.mov", "media/sub/deep.mov", "elsewhere/secret.mov"})
            std::ofstream(m_dir.file(name)) << "movie";
        std::filesystem::create_symlink(m_dir.file("elsewhere/secret.mov"), m_dir.file("media/link.mov"));
        m_rules.folders << QString::fromStdString(m_dir.file("media"));
    }
    QString Resolve(const std::string& name, bool allowOutside = false)
    {
        MovieNameRules rules = m_rules;
        rules.allowOutside = allowOutside;
        return ResolveMovieName(QString::fromStdString(name), rules);
    }
    QString Local(const char* name) { return QString::fromStdString(m_dir.file(name)); }

    test::TempDir m_dir;
    MovieNameRules m_rules;
};

TEST_F(MovieNames, OnlyFilesInsideTheMediaFoldersAreTaken)
{
    const std::string media = m_dir.file("media");
    struct Case
    {
        std::string name;
        const char* resolves; // the file it names, or null when refused
    };
    const Case cases[] = {
        {"clip.mov", "media/clip.mov"},
        {"sub/deep.mov", "media/sub/deep.mov"},
        {"sub\\deep.mov", "media/sub/deep.mov"},
        {media + "/clip.mov", "media/clip.mov"},
        {"*.mov", nullptr},
        {"cl?p.mov", nullptr},
        {"../elsewhere/secret.mov", nullptr},
        {m_dir.file("elsewhere/secret.mov"), nullptr},
        {"link.mov", nullptr}, // a link out of the folder
        {"missing.mov", nullptr},
        {"sub", nullptr}, // a folder
    };
    for (const Case& c : cases) {
        const QString file = Resolve(c.name);
        if (c.resolves) {
            EXPECT_EQ(file, QFileInfo(Local(c.resolves)).canonicalFilePath()) << c.name;
        } else {
            EXPECT_TRUE(file.isEmpty()) << c.name << " gave " << file.toStdString();
        }
    }
    EXPECT_FALSE(Resolve(m_dir.file("elsewhere/secret.mov"), true).isEmpty()) << "when the operator allows it";
    EXPECT_TRUE(Resolve("*.mov", true).isEmpty()) << "never a wildcard";
}

TEST_F(MovieNames, AMovieObjectTakesNamesFromUpdates)
{
    CPreferences preferences;
    preferences.SetStoredAssetPath(AssetKind::Movies, QString::fromStdString(m_dir.file("media")));
    ScopedService<CPreferences> installed(&preferences);
    test::FakeGrabberScope grabbers;
    CSceneGraph scene(false);
    auto* movie = new CMoviePrimitive();
    auto* node = new CNode(movie, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);

    EXPECT_TRUE(movie->LoadTextureByNameW(QStringLiteral("[clip.mov]")));
    EXPECT_EQ(movie->GetMovieMgr().GetLocalPath(), QFileInfo(Local("media/clip.mov")).canonicalFilePath());
    EXPECT_TRUE(movie->LoadTextureByNameW(QString())) << "an empty name changes nothing";
    EXPECT_TRUE(movie->LoadTextureByNameW(QStringLiteral("\r")));
    EXPECT_EQ(movie->GetMovieMgr().GetMovieName(), QStringLiteral("clip.mov"));
    EXPECT_FALSE(movie->LoadTextureByNameW(QStringLiteral("../elsewhere/secret.mov")));
    EXPECT_EQ(movie->GetMovieMgr().GetMovieName(), QStringLiteral("clip.mov")) << "a refused name loads nothing";
    EXPECT_TRUE(movie->LoadTextureByNameW(QStringLiteral("-")));
    EXPECT_FALSE(movie->IsVisible()) << "\"-\" hides the object";
    EXPECT_TRUE(movie->LoadTextureByNameW(QStringLiteral("[clear]")));
    EXPECT_FALSE(movie->HasImage());
}

} // namespace
