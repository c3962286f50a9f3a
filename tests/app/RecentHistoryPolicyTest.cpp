// What the desktop's settings files and privacy switch say about keeping a
// history of recent documents.

#include "app/RecentHistoryPolicy.h"

#include <gtest/gtest.h>

#include <optional>

namespace recent_history_policy_test {

using orvia::RecentHistoryPolicy;

struct SettingsCase
{
    const char* what;
    const char* text;
    std::optional<bool> forbids;
};

TEST(RecentHistoryPolicy, ASettingsFileTurnsTheHistoryOffOnlyInItsSettingsGroup)
{
    const SettingsCase cases[] = {
        {"empty", "", std::nullopt},
        {"switched off", "[Settings]\ngtk-recent-files-enabled=false\n", true},
        {"switched off as 0, spaced, CR LF", "[Settings]\r\n  gtk-recent-files-enabled = 0 \r\n", true},
        {"switched on", "[Settings]\ngtk-recent-files-enabled=true\n", false},
        {"kept for no days", "[Settings]\ngtk-recent-files-max-age=0\n", true},
        {"kept for ever", "[Settings]\ngtk-recent-files-max-age=-1\n", false},
        {"on but kept for no days", "[Settings]\ngtk-recent-files-enabled=true\ngtk-recent-files-max-age=0\n", true},
        {"another group", "[Other]\ngtk-recent-files-enabled=false\n", std::nullopt},
        {"a later group", "[Settings]\n[Other]\ngtk-recent-files-enabled=false\n", std::nullopt},
        {"a comment", "[Settings]\n# gtk-recent-files-enabled=false\n", std::nullopt},
        {"not a boolean", "[Settings]\ngtk-recent-files-enabled=no way\n", std::nullopt},
        {"not a number", "[Settings]\ngtk-recent-files-max-age=soon\n", std::nullopt},
        {"no value sign", "[Settings]\ngtk-recent-files-enabled\n", std::nullopt},
        {"the last line counts", "[Settings]\ngtk-recent-files-enabled=false\ngtk-recent-files-enabled=true", false},
        {"bytes", "\x01\xff[\x00=", std::nullopt},
    };
    for (const SettingsCase& c : cases) {
        EXPECT_EQ(RecentHistoryPolicy::SettingsFileForbidsHistory(QByteArray(c.text)), c.forbids) << c.what;
    }
}

TEST(RecentHistoryPolicy, ThePrivacySwitchForbidsTheHistoryWhenItIsFalse)
{
    EXPECT_EQ(RecentHistoryPolicy::PrivacySwitchForbidsHistory("false\n"), true);
    EXPECT_EQ(RecentHistoryPolicy::PrivacySwitchForbidsHistory("true\n"), false);
    EXPECT_EQ(RecentHistoryPolicy::PrivacySwitchForbidsHistory(""), std::nullopt);
    EXPECT_EQ(RecentHistoryPolicy::PrivacySwitchForbidsHistory("No such schema"), std::nullopt);
}

} // namespace recent_history_policy_test
