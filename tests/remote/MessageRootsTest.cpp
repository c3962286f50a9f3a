// The folders the M command may move the message directory into: the roots
// and what lies below them, with links and ".." resolved first.

#include "remote/MessageRoots.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(MessageRoots, AFolderIsInsideOnlyWhenItOrWhatItLeadsToLiesInARoot)
{
    orvia::test::TempDir folder;
    namespace fs = std::filesystem;
    const std::string root = folder.file("messages");
    fs::create_directories(root + "/news/late");
    fs::create_directories(folder.file("messages-old"));
    fs::create_directories(folder.file("other"));
    fs::create_directory_symlink(folder.file("other"), root + "/out");
    fs::create_directory_symlink(root + "/news", folder.file("to-news"));
    const MessageRoots roots = MessageRoots::FromSetting(root, " ; " + folder.file("second") + " ;");
    fs::create_directories(folder.file("second"));
    struct Case
    {
        std::string folder;
        bool inside;
    };
    const Case cases[] = {
        {root, true},
        {root + "/", true},
        {root + "/news/late", true},
        {root + "/news/..", true},
        {root + "/..", false},
        {root + "/news/../../other", false},
        // A name that only begins like the root.
        {folder.file("messages-old"), false},
        // A link inside the root that leads out of it, and one outside that leads in.
        {root + "/out", false},
        {folder.file("to-news"), true},
        // A root of the setting that was made after the roots were read.
        {folder.file("second"), true},
        {"/etc", false},
        {"/", false},
        {folder.file("missing"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(roots.Contains(c.folder), c.inside);
    }
    EXPECT_FALSE(MessageRoots().Contains(root)) << "without a root no folder is inside";
}

} // namespace
