// Every kind of GL object the play paths make goes with what made it: the
// sample messages and a template data message are read into the virtual
// output, played to their ends and erased again through the main frame,
// cycle after cycle. After the first cycles have made what stays (the
// output's targets, the shared programs), each kind's count of live objects
// of the share group stays where it was: a texture, buffer, program,
// frame-buffer object or display list left behind by one take or one erase
// would show as a count that climbs with the cycles.

#include "mainframe/TakeSoak.h"

#include "platform/egl/EglContext.h"
#include "platform/threads/UiThread.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>

namespace orvia::test {
namespace {

// Cycles before the first count and between the two counts. The pictures
// and glyph pages the reads share reach their level within some twenty takes
// of one message (a take of the same message every time adds one or two
// textures up to then), so the first count comes after eight of each kind.
constexpr int64_t kSettledCycles = 32;
constexpr int64_t kLaterCycles = 32;

struct Kind
{
    const char* name;
    int32_t SoakSample::*count;
};

std::ostream& operator<<(std::ostream& out, const Kind& kind)
{
    return out << kind.name;
}

// One channel for every kind: its counts after the settled cycles and after
// the later ones, or why the run could not be made.
struct KindCounts
{
    std::string error;
    SoakSample settled;
    SoakSample later;
};

bool Cycle(TakeSoak& soak, int64_t n, std::string* error)
{
    if (!soak.Take(n) || !soak.Clear()) {
        *error = "cycle " + std::to_string(n) + ": " + soak.Error();
        return false;
    }
    return true;
}

KindCounts RunCycles()
{
    KindCounts counts;
    TakeSoak soak(testDataDir() + "/../../samples");
    if (!soak.Error().empty()) {
        counts.error = soak.Error();
        return counts;
    }
    int64_t n = 0;
    for (; n < kSettledCycles; ++n) {
        if (!Cycle(soak, n, &counts.error))
            return counts;
    }
    counts.settled = soak.Sample();
    for (; n < kSettledCycles + kLaterCycles; ++n) {
        if (!Cycle(soak, n, &counts.error))
            return counts;
    }
    counts.later = soak.Sample();
    return counts;
}

class GLObjectKinds : public ::testing::TestWithParam<Kind>
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "orvia_tests_mainframe";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        (void)app;
        UiThread::Initialize();
        if (EglContext::Root())
            s_counts = std::make_unique<KindCounts>(RunCycles());
    }
    static void TearDownTestSuite() { s_counts.reset(); }

    static std::unique_ptr<KindCounts> s_counts;
};

std::unique_ptr<KindCounts> GLObjectKinds::s_counts;

TEST_P(GLObjectKinds, PlayingAndErasingMessagesKeepsTheCountLevel)
{
    if (!s_counts)
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    ASSERT_EQ(s_counts->error, "");
    const Kind kind = GetParam();
    const int32_t settled = s_counts->settled.*kind.count;
    const int32_t later = s_counts->later.*kind.count;
    EXPECT_EQ(later, settled) << kind.name << ": " << settled << " live after " << kSettledCycles << " cycles, "
                              << later << " after " << kSettledCycles + kLaterCycles;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, GLObjectKinds,
                         ::testing::Values(Kind{"textures", &SoakSample::textures},
                                           Kind{"buffers", &SoakSample::buffers},
                                           Kind{"programs", &SoakSample::programs},
                                           Kind{"framebuffers", &SoakSample::framebuffers},
                                           Kind{"displayLists", &SoakSample::displayLists}),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvia::test
