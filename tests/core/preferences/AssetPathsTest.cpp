#include "core/preferences/AssetPaths.h"

#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>

namespace orvia {
namespace {

class AssetPathsTest : public ::testing::Test
{
protected:
    AssetPathsTest()
    {
        std::filesystem::create_directories(dir.file("images"));
        std::filesystem::create_directories(dir.file("elsewhere"));
        test::writeFile(dir.file("images/logo.tga"), "x");
        test::writeFile(dir.file("images/x.tga"), "x");
        test::writeFile(dir.file("elsewhere/y.tga"), "y");
        folder = QString::fromStdString(dir.file("images"));
    }

    test::TempDir dir;
    QString folder;
};

struct ResolveCase
{
    const char* given;     // "%D" stands for the temporary folder
    bool found;
    const char* expected;  // the path afterwards ("%D" as above)
};

TEST_F(AssetPathsTest, ResolvesNamesWhereTheySayThenInTheKindsFolder)
{
    const ResolveCase cases[] = {
        {"", true, ""},
        {" ", true, " "},
        {"-", true, "-"},
        {"\\", true, "\\"},
        {"[logo.tga]", true, "%D/images/logo.tga"},
        {"logo.tga", true, "%D/images/logo.tga"},
        {"LOGO.TGA", true, "%D/images/logo.tga"},
        // A drive letter that lost its colon, and a network path, fall back to the folder's file.
        {"C/temp/x.tga", true, "%D/images/x.tga"},
        {"\\\\server\\share\\x.tga", true, "%D/images/x.tga"},
        {"%D/elsewhere/y.tga", true, "%D/elsewhere/y.tga"},
        {"%D/elsewhere/logo.tga", true, "%D/images/logo.tga"},
        // Missing: a relative name keeps its joined form, an absolute one is put back.
        {"missing.tga", false, "%D/images/missing.tga"},
        {"[C:\\nope\\none.tga]", false, "[C:\\nope\\none.tga]"},
        {"D/clips/none.tga", false, "D/clips/none.tga"},
    };
    const QString root = QString::fromStdString(dir.path());
    for (const ResolveCase& c : cases) {
        QString path = QString::fromUtf8(c.given).replace(QStringLiteral("%D"), root);
        const QString expected = QString::fromUtf8(c.expected).replace(QStringLiteral("%D"), root);
        EXPECT_EQ(ResolveAssetPath(path, folder), c.found) << c.given;
        EXPECT_EQ(path, expected) << c.given;
    }
}

TEST_F(AssetPathsTest, NarrowPathsFollowTheSameRules)
{
    std::string path = "[x.tga]";
    EXPECT_TRUE(ResolveAssetPathA(path, folder));
    EXPECT_EQ(path, dir.file("images/x.tga"));
}

TEST_F(AssetPathsTest, AnUnreachableMessageFolderFallsBackToTheCurrentFolder)
{
    CPreferences prefs;
    prefs.SetStoredAssetPath(AssetKind::Messages, QString::fromStdString(dir.file("no-such-folder")));
    prefs.SetStoredAssetPath(AssetKind::Images, folder);
    QString status;
    EXPECT_EQ(GetAssetDirectory(prefs, AssetKind::Messages, &status), QDir::currentPath());
    EXPECT_EQ(status, QStringLiteral("Cannot access MESSAGES directory %1").arg(QString::fromStdString(dir.file("no-such-folder"))));
    status.clear();
    EXPECT_EQ(GetAssetDirectory(prefs, AssetKind::Images, &status), folder);
    EXPECT_TRUE(status.isEmpty());
}

} // namespace
} // namespace orvia
