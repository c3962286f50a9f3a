#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase
{
    std::vector<std::string> args;
    bool headless;
    bool version;
    bool help;
    size_t files;
};

TEST(CommandLine, SwitchesMatchBySubstringInUpperCase)
{
    const SwitchCase cases[] = {
        {{}, false, false, false, 0},
        {{"--headless"}, true, false, false, 0},
        {{"-HEADLESS"}, true, false, false, 0},
        {{"--Headless", "00000001.orv"}, true, false, false, 1},
        {{"--version"}, false, true, false, 0},
        {{"--help"}, false, false, true, 0},
        {{"-h"}, false, false, true, 0},
        {{"message.orv", "other.orv"}, false, false, false, 2},
    };
    for (const SwitchCase& c : cases) {
        const orvia::CommandLine line(c.args);
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
        EXPECT_EQ(line.Headless(), c.headless);
        EXPECT_EQ(line.ShowVersion(), c.version);
        EXPECT_EQ(line.ShowHelp(), c.help);
        EXPECT_EQ(line.Files().size(), c.files);
    }
}

TEST(CommandLine, HasSwitchFindsOriginalSwitches)
{
    const orvia::CommandLine line({"-createvo", "-SD12"});
    EXPECT_TRUE(line.HasSwitch("-CREATEVO"));
    EXPECT_TRUE(line.HasSwitch("-SD"));
    EXPECT_FALSE(line.HasSwitch("-SILENT"));
}

} // namespace
