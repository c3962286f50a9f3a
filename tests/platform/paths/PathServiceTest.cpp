// The path service: stored Windows paths to local ones and back, the
// case-insensitive lookup on a real folder tree, folders from the environment
// and the settings, and the inside-a-folder check against symlink escapes.

#include "platform/paths/PathService.h"

#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace orvia {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

EnvLookup FakeEnvironment(std::map<std::string, std::string> values)
{
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

class PathServiceTest : public ::testing::Test
{
protected:
    PathServiceTest()
        : m_registry(m_dir.file("registry.reg")),
          m_paths(&m_registry, FakeEnvironment({{"HOME", "/home/op"}, {"XDG_DOCUMENTS_DIR", "/home/op/Docs"}}))
    {
    }

    void Map(const QString& name, const QString& folder)
    {
        ASSERT_TRUE(m_registry.SetString(PathService::kDriveMapKey, name, folder));
    }

    TempDir m_dir;
    CRegistryStore m_registry;
    PathService m_paths;
    const std::string m_data = "/home/op/Docs/Orvia";
};

struct MappingCase
{
    const char* stored;
    std::string local;
    const char* storedBack; // ToStored(local)
};

TEST_F(PathServiceTest, MapsStoredPathsBothWays)
{
    Map("D", "/srv/orvia/");
    Map("\\\\media\\clips", "/mnt/clips");
    const std::string& data = m_data;
    const MappingCase cases[] = {
        {"C:\\Messages\\00000042.orv", data + "/Messages/00000042.orv", "C:\\Messages\\00000042.orv"},
        {"c:/Messages/x.orv", data + "/Messages/x.orv", "C:\\Messages\\x.orv"},
        {"d:\\Shows\\logo.tga", "/srv/orvia/Shows/logo.tga", "D:\\Shows\\logo.tga"},
        {"D:/Shows\\mixed/logo.tga", "/srv/orvia/Shows/mixed/logo.tga", "D:\\Shows\\mixed\\logo.tga"},
        {"D:\\", "/srv/orvia", "D:\\"},
        {"C:\\Messages\\", data + "/Messages", "C:\\Messages"},
        {"C:\\a\\.\\b\\..\\c.orv", data + "/a/c.orv", "C:\\a\\c.orv"},
        {"C:\\..\\..\\etc\\passwd", data + "/etc/passwd", "C:\\etc\\passwd"},
        {"\\\\media\\clips\\news\\a.mov", "/mnt/clips/news/a.mov", "\\\\media\\clips\\news\\a.mov"},
        {"\\\\MEDIA\\Clips\\a.mov", "/mnt/clips/a.mov", "\\\\media\\clips\\a.mov"},
        {"//media/clips/a.mov", "/mnt/clips/a.mov", "\\\\media\\clips\\a.mov"},
        {"\\\\media\\clips\\..\\..\\x", "/mnt/clips/x", "\\\\media\\clips\\x"},
        {"\\\\server\\share\\x.orv", data + "/server/share/x.orv", "C:\\server\\share\\x.orv"},
        {"\\\\..\\..\\x", data + "/x", "C:\\x"},
        {"\\\\?\\C:\\very\\long\\x", data + "/very/long/x", "C:\\very\\long\\x"},
        {"\\\\?\\UNC\\media\\clips\\y", "/mnt/clips/y", "\\\\media\\clips\\y"},
        {"Messages\\x.orv", "Messages/x.orv", "Messages\\x.orv"},
        {"..\\up\\x.orv", "../up/x.orv", "..\\up\\x.orv"},
        {"sub\\\\dir\\", "sub/dir", "sub\\dir"},
        {"\\srv\\elsewhere\\x", "/srv/elsewhere/x", "\\srv\\elsewhere\\x"},
        {"", "", ""},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(m_paths.ToLocal(QString::fromUtf8(c.stored)), c.local);
        EXPECT_EQ(m_paths.ToStored(c.local), QString::fromUtf8(c.storedBack));
        EXPECT_EQ(m_paths.ToLocal(m_paths.ToStored(c.local)), c.local);
    }
}

TEST_F(PathServiceTest, ReverseMappingTakesTheLongestMatch)
{
    Map("D", "/srv/orvia");
    Map("E", "/srv/orvia/deep");
    Map("C", "/srv/c-drive"); // the data folder then takes the next free letter
    EXPECT_EQ(m_paths.ToStored("/srv/orvia/deep/x"), "E:\\x");
    EXPECT_EQ(m_paths.ToStored("/srv/orvia/deeper/x"), "D:\\deeper\\x");
    EXPECT_EQ(m_paths.ToStored(m_data + "/Messages/x.orv"), "F:\\Messages\\x.orv");
    EXPECT_EQ(m_paths.ToLocal(u"F:\\Messages\\x.orv"), m_data + "/Messages/x.orv");
    EXPECT_EQ(m_paths.ToStored("/srv/orvia/../c-drive/./x"), "C:\\x");
}

TEST_F(PathServiceTest, RelativeDriveMapEntriesAreIgnored)
{
    Map("D", "relative/folder");
    EXPECT_EQ(m_paths.ToLocal(u"D:\\x"), m_data + "/x");
}

TEST_F(PathServiceTest, NamesAreFoundWithoutRegardToCase)
{
    const std::string root = m_dir.path();
    fs::create_directories(root + "/MESSAGES");
    test::writeFile(root + "/MESSAGES/Foo.ORV", "x");
    test::writeFile(root + "/MESSAGES/a.txt", "lower");
    test::writeFile(root + "/MESSAGES/A.TXT", "upper");
    Map("M", QString::fromStdString(root));

    EXPECT_EQ(m_paths.Resolve(u"m:\\messages\\foo.orv"), root + "/MESSAGES/Foo.ORV");
    EXPECT_EQ(m_paths.Resolve(u"M:\\MESSAGES\\a.txt"), root + "/MESSAGES/a.txt"); // exact wins
    EXPECT_EQ(m_paths.Resolve(u"M:\\Messages\\A.TXT"), root + "/MESSAGES/A.TXT");
    // Missing: the mapped path, as the caller will report it.
    EXPECT_EQ(m_paths.Resolve(u"m:\\messages\\bar.orv"), root + "/messages/bar.orv");
    EXPECT_FALSE(PathService::FindCaseInsensitive(root + "/nothing/Foo.ORV"));
    EXPECT_EQ(PathService::FindCaseInsensitive(root + "/messages/"), root + "/MESSAGES");
}

struct FolderCase
{
    std::map<std::string, std::string> env;
    std::string data, logs, config, temp;
};

TEST(PathServiceFolderTest, FoldersFollowTheEnvironment)
{
    const FolderCase cases[] = {
        {{{"HOME", "/home/op"}},
         "/home/op/Documents/Orvia", "/home/op/.local/state/Orvia/logs", "/home/op/.config/Orvia", "/tmp"},
        {{{"HOME", "/home/op"}, {"XDG_DOCUMENTS_DIR", "/data/docs/"}, {"XDG_STATE_HOME", "/var/st"},
          {"XDG_CONFIG_HOME", "/etc/cfg"}, {"TEMP", "/scratch"}, {"TMPDIR", "/other"}},
         "/data/docs/Orvia", "/var/st/Orvia/logs", "/etc/cfg/Orvia", "/scratch"},
        {{{"HOME", "/home/op"}, {"XDG_CONFIG_HOME", "relative/cfg"}, {"TMPDIR", "/other"}},
         "/home/op/Documents/Orvia", "/home/op/.local/state/Orvia/logs", "/home/op/.config/Orvia", "/other"},
    };
    for (const FolderCase& c : cases) {
        const PathService paths(nullptr, FakeEnvironment(c.env));
        EXPECT_EQ(paths.DataFolder(), c.data);
        EXPECT_EQ(paths.LogFolder(), c.logs);
        EXPECT_EQ(paths.ConfigFolder(), c.config);
        EXPECT_EQ(paths.TempFolder(), c.temp);
        EXPECT_EQ(paths.MessagesFolder(), c.data + "/Messages");
        EXPECT_EQ(paths.EffectsFolder(), c.data + "/Effects");
        EXPECT_EQ(paths.PlaylistsFolder(), c.data + "/Playlists");
        EXPECT_EQ(paths.ClipFilesFolder(), c.data + "/Clips");
    }
    const PathService real(nullptr);
    EXPECT_TRUE(fs::exists(real.ProgramFolder() + "/" + fs::read_symlink("/proc/self/exe").filename().string()));
}

TEST_F(PathServiceTest, AssetFoldersComeFromThePreferences)
{
    Map("D", "/srv/orvia");
    ASSERT_TRUE(m_registry.SetString("Preference", "MESSAGES", "D:\\Shows\\Messages"));
    ASSERT_TRUE(m_registry.SetString("Preference", "EFFECTS", "Custom FX"));
    ASSERT_TRUE(m_registry.SetString("Preference", "PLAYLISTS", "  "));
    ASSERT_TRUE(m_registry.SetString("Preference", "CLIP FILES", "/mnt/ccf"));
    EXPECT_EQ(m_paths.MessagesFolder(), "/srv/orvia/Shows/Messages");
    EXPECT_EQ(m_paths.EffectsFolder(), m_data + "/Custom FX");
    EXPECT_EQ(m_paths.PlaylistsFolder(), m_data + "/Playlists");
    EXPECT_EQ(m_paths.ClipFilesFolder(), "/mnt/ccf");

    // A kind whose usage bit is clear takes its default folder.
    ASSERT_TRUE(m_registry.SetDword("Preference", "PREF_PATH_USAGE", 0x1FD & ~1u));
    EXPECT_EQ(m_paths.MessagesFolder(), m_data + "/Messages");
    EXPECT_EQ(m_paths.ClipFilesFolder(), "/mnt/ccf");
}

TEST(PathServiceFolderTest, RuntimeFolderIsPrivate)
{
    TempDir dir;
    const PathService paths(nullptr, FakeEnvironment({{"XDG_RUNTIME_DIR", dir.path()}}));
    ::mkdir(dir.file("orvia").c_str(), 0755); // left open by someone: closed again
    std::string error;
    const std::string folder = paths.RuntimeFolder(&error);
    ASSERT_EQ(folder, dir.file("orvia")) << error;
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    // A symlink planted in its place is never used.
    TempDir other;
    fs::remove(folder);
    fs::create_directory_symlink(other.path(), folder);
    const std::string fallback = paths.RuntimeFolder(&error);
    EXPECT_NE(fallback, folder);
    if (!fallback.empty()) {
        ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
}

TEST(PathServiceFolderTest, IsInsideResolvesDotDotAndSymlinks)
{
    TempDir dir;
    const std::string allowed = dir.file("allowed");
    fs::create_directories(allowed + "/sub");
    fs::create_directories(dir.file("outside"));
    test::writeFile(dir.file("outside/secret"), "s");
    fs::create_directory_symlink(dir.file("outside"), allowed + "/escape");
    fs::create_directory_symlink(allowed + "/sub", allowed + "/inner");

    const std::pair<std::string, bool> cases[] = {
        {allowed, true},
        {allowed + "/", true},
        {allowed + "/sub/file.orv", true},
        {allowed + "/not/yet/made.orv", true},
        {allowed + "/sub/../file.orv", true},
        {allowed + "/inner/file.orv", true},
        {allowed + "/escape/secret", false},
        {allowed + "/escape/../../outside/secret", false},
        {allowed + "/../outside/secret", false},
        {allowed + "X/file", false},
        {dir.path(), false},
        {"", false},
    };
    for (const auto& [path, inside] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(PathService::IsInside(path, allowed), inside);
    }
    EXPECT_FALSE(PathService::IsInside(allowed, ""));
}

} // namespace
} // namespace orvia
