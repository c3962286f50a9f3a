#include "core/security/ProtectedPassword.h"

#include "support/TempDir.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orvia {
namespace {

class ProtectedPassword : public ::testing::Test
{
protected:
    test::TempDir folder;
    std::string key = folder.file("keys/ftp-password.key");
};

TEST_F(ProtectedPassword, RoundTripsUnderAFreshKeyOnlyTheUserReads)
{
    std::string password = "still store secret";
    std::string error;
    ASSERT_TRUE(ProtectPassword(password, &error, key)) << error;
    EXPECT_EQ(password.find("secret"), std::string::npos);
    EXPECT_FALSE(QByteArray::fromStdString(password).contains("secret"));
    struct stat info {};
    ASSERT_EQ(::stat(key.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // A fresh nonce each time: the same password is stored differently.
    std::string again = "still store secret";
    ASSERT_TRUE(ProtectPassword(again, &error, key));
    EXPECT_NE(again, password);
    ASSERT_TRUE(UnprotectPassword(password, &error, key)) << error;
    EXPECT_EQ(password, "still store secret");
    ASSERT_TRUE(UnprotectPassword(again, &error, key));
    EXPECT_EQ(again, "still store secret");
}

TEST_F(ProtectedPassword, EmptyStaysEmpty)
{
    std::string password;
    EXPECT_TRUE(ProtectPassword(password, nullptr, key));
    EXPECT_TRUE(password.empty());
    EXPECT_TRUE(UnprotectPassword(password, nullptr, key));
    EXPECT_TRUE(password.empty());
}

TEST_F(ProtectedPassword, DamagedOrForeignTextGivesEmptyPasswordAndReason)
{
    std::string stored = "pw";
    ASSERT_TRUE(ProtectPassword(stored, nullptr, key));
    QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(stored));
    std::vector<std::string> damaged = {"not base64 !!", "AAAA", stored.substr(0, stored.size() - 4)};
    for (int i = 0; i < bytes.size(); ++i) {
        QByteArray flipped = bytes;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x01);
        damaged.push_back(flipped.toBase64().toStdString());
    }
    for (std::string text : damaged) {
        std::string error;
        EXPECT_FALSE(UnprotectPassword(text, &error, key)) << text;
        EXPECT_TRUE(text.empty());
        EXPECT_FALSE(error.empty());
    }
    test::TempDir other;
    std::string foreign = stored;
    std::string error;
    EXPECT_FALSE(UnprotectPassword(foreign, &error, other.file("missing.key")));
    EXPECT_TRUE(foreign.empty());
    std::string otherKey = "pw";
    ASSERT_TRUE(ProtectPassword(otherKey, nullptr, other.file("k")));
    foreign = stored;
    EXPECT_FALSE(UnprotectPassword(foreign, &error, other.file("k")));
    EXPECT_TRUE(foreign.empty());
}

TEST_F(ProtectedPassword, KeyOthersCanReadIsRefused)
{
    std::string password = "pw";
    ASSERT_TRUE(ProtectPassword(password, nullptr, key));
    ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
    std::string error;
    std::string copy = password;
    EXPECT_FALSE(UnprotectPassword(copy, &error, key));
    EXPECT_NE(error.find("0600"), std::string::npos);
    std::string fresh = "pw";
    EXPECT_FALSE(ProtectPassword(fresh, &error, key));
    EXPECT_EQ(fresh, "pw");
}

} // namespace
} // namespace orvia
