// The browser's calls of a still store: its listing entries split into
// caption and identifier, and the connection the settings name (user,
// protected password) listing a page from a position on the FTP test
// server.

#include "devices/stillstore/StillStoreBrowse.h"

#include "core/security/ProtectedPassword.h"
#include "platform/registry/RegistryStore.h"
#include "support/FtpTestServer.h"

#include <gtest/gtest.h>

namespace {

using orvia::stillstore::SplitStillListEntry;
using orvia::test::FtpTestServer;

TEST(StillStoreBrowseEntries, AnEntryIsAnIdentifierATabAndTheCaption)
{
    struct Case
    {
        const char* entry;
        bool ok;
        const char* caption;
        const char* id;
    };
    for (const Case& c : {Case{"2.14.0\tNews open", true, "News open", "2.14.0"}, Case{"2.14.0\t", true, "", "2.14.0"},
                          Case{"2.14.0\ta\tb", true, "a\tb", "2.14.0"}, Case{"2.14.0 News", false, "", ""},
                          Case{"2.x.0\tNews", false, "", ""}, Case{"\tNews", false, "", ""}, Case{"", false, "", ""}}) {
        std::string caption = "kept";
        std::string id = "kept";
        EXPECT_EQ(SplitStillListEntry(c.entry, &caption, &id), c.ok) << c.entry;
        EXPECT_EQ(caption, c.ok ? c.caption : "kept") << c.entry;
        EXPECT_EQ(id, c.ok ? c.id : "kept") << c.entry;
    }
}

TEST(StillStoreBrowseConnection, TheSettingsStoreListsAPageFromAPosition)
{
    FtpTestServer server;
    if (!server.Running())
        GTEST_SKIP() << "no loopback FTP server: " << server.Error();
    std::string list;
    for (int i = 1; i <= 20; ++i)
        list += "0." + std::to_string(i) + ".0\tStill " + std::to_string(i) + "\tops\tPAL\t2\t0\t720\t576\t\n";
    server.MakeFile("0/stills.lst", list);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(orvia::stillstore::kStillStoreSection);
    store.WriteProfileString(section, QStringLiteral("IPAddress"),
                             QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    store.WriteProfileString(section, QStringLiteral("Username"), QString::fromLatin1(FtpTestServer::kUser));
    std::string password = FtpTestServer::kPassword;
    ASSERT_TRUE(orvia::ProtectPassword(password));
    store.WriteProfileString(section, QStringLiteral("Password"), QString::fromStdString(password));

    const auto connection = orvia::stillstore::MakeBrowserStillStore();
    ASSERT_TRUE(connection->Connect()) << connection->LastError();
    connection->SetFilter(orvia::stillstore::DefaultStillFilter());
    ASSERT_TRUE(connection->GenerateFileList(15, 15, 0));
    ASSERT_EQ(connection->FileListSize(), 5);
    std::string caption;
    std::string id;
    ASSERT_TRUE(orvia::stillstore::FileListInfo(*connection, 0, &caption, &id));
    EXPECT_EQ(caption, "Still 16");
    EXPECT_EQ(id, "0.16.0");
    EXPECT_FALSE(orvia::stillstore::FileListInfo(*connection, 5, &caption, &id));

    store.WriteProfileString(section, QStringLiteral("Password"), QStringLiteral("not protected"));
    EXPECT_FALSE(orvia::stillstore::MakeBrowserStillStore()->Connect()) << "a password that does not unprotect is none";
}

} // namespace
