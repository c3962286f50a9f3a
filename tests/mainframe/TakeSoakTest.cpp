// Message after message on air does not make the process grow: the sample
// messages and a template data message, read by number into the virtual
// output through the main frame and played to their ends, in turn. Between
// the 100th and the 300th take the resident memory grows by less than 5 %,
// and the threads, descriptors and live GL objects (textures, display lists,
// buffers, programs) are the same. A glyph page kept per take (about 1 MB)
// would add some 200 MB over those takes; 300 takes stay near a minute on
// two cores. (bench/soak takes 1,000 and 10,000.)

#include "mainframe/TakeSoak.h"

#include "platform/egl/EglContext.h"
#include "platform/threads/UiThread.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace orvia::test {
namespace {

constexpr int64_t kSettled = 100;
constexpr int64_t kLater = 300;

TEST(TakeSoak, TakesDoNotGrowTheProcess)
{
    static int argc = 1;
    static char name[] = "orvia_tests_mainframe";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    UiThread::Initialize();
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    TakeSoak soak(testDataDir() + "/../../samples");
    ASSERT_EQ(soak.Error(), "");
    int64_t take = 0;
    for (; take < kSettled; ++take)
        ASSERT_TRUE(soak.Take(take)) << "take " << take << ": " << soak.Error();
    const SoakSample settled = soak.Sample();
    for (; take < kLater; ++take)
        ASSERT_TRUE(soak.Take(take)) << "take " << take << ": " << soak.Error();
    const SoakSample later = soak.Sample();
    EXPECT_LE(later.residentKiB, settled.residentKiB + settled.residentKiB / 20)
        << "resident " << settled.residentKiB << " KiB after " << kSettled << " takes, " << later.residentKiB
        << " KiB after " << kLater;
    EXPECT_EQ(later.threads, settled.threads);
    EXPECT_EQ(later.descriptors, settled.descriptors);
    EXPECT_EQ(later.textures, settled.textures);
    EXPECT_EQ(later.displayLists, settled.displayLists);
    EXPECT_EQ(later.buffers, settled.buffers);
    EXPECT_EQ(later.programs, settled.programs);
}

} // namespace
} // namespace orvia::test
