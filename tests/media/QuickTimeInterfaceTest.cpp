// The QuickTime interface's life: one initialisation however often it is
// asked for, the threshold setting made when it is missing, and the restart
// when the last movie closes over the threshold, on a thread of its own
// while a new initialisation waits; a movie that forbids restarts stops it.

#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/QuickTimeInterface.h"
#include "platform/registry/RegistryStore.h"
#include "support/LogCapture.h"

#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class CountedMovie : public qt::IQuickTimeMovie
{
public:
    void Close() override { ++closes; }
    bool Reopen() override
    {
        ++reopens;
        return true;
    }
    int closes = 0;
    int reopens = 0;
};

class QuickTimeInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("QuickTime")); }
    void TearDown() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("QuickTime")); }
    void SetThreshold(uint32_t bytes)
    {
        orvia::ServiceOrDefault<CRegistryStore>().CreateKey(QStringLiteral("QuickTime"));
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("QuickTime"), QStringLiteral("Threshold"), bytes);
    }

    // The initialisations logged so far.
    size_t Inits() { return m_log.CountWritten("QuickTime", "CQuickTimeInterface::InitializeInterface succeeded"); }
    // The log's flusher writes a line within a quarter second.
    size_t InitsSettled(size_t expected)
    {
        for (int wait = 0; wait < 40 && Inits() < expected; ++wait)
            QThread::msleep(50);
        QThread::msleep(300);
        return Inits();
    }

    LogCapture m_log;
    qt::CFfQuickTimeLayer m_layer;
    QStringList m_status;
};

TEST_F(QuickTimeInterfaceTest, InitialisesOnceAndMakesTheThresholdSetting)
{
    qt::CQuickTimeInterface quickTime(m_layer, [this](const QString& text) { m_status << text; });
    quickTime.InitializeInterface(0);
    ASSERT_TRUE(quickTime.IsInitialized());
    EXPECT_EQ(m_status.value(0), QStringLiteral("Initializing QuickTime..."));
    const qsizetype lines = m_status.size();
    quickTime.InitializeInterface(0);
    EXPECT_EQ(m_status.size(), lines) << "a second initialisation shows nothing";
    EXPECT_EQ(InitsSettled(1), 1u);
    EXPECT_EQ(m_log.CountWritten("QuickTime", "succeeded (1 inits have occurred)"), 1u);

    quickTime.LoadHeapThreshold();
    const auto stored = orvia::ServiceOrDefault<CRegistryStore>().GetValue(QStringLiteral("QuickTime"), QStringLiteral("Threshold"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->number, 134217728u);

    quickTime.TerminateInterface(0);
    EXPECT_FALSE(quickTime.IsInitialized());
    quickTime.TerminateInterface(0);
    EXPECT_FALSE(quickTime.IsInitialized());
}

TEST_F(QuickTimeInterfaceTest, TheLastMovieClosedOverTheThresholdRestartsQuickTime)
{
    qt::CQuickTimeInterface quickTime(m_layer);
    quickTime.InitializeInterface(0);
    CountedMovie first;
    CountedMovie second;
    quickTime.RegisterMovie(&first);
    quickTime.RegisterMovie(&second);

    SetThreshold(0xFFFFFFFFu); // far above what the heaps hold
    quickTime.UnregisterMovie(&first);
    quickTime.UnregisterMovie(&second);
    EXPECT_EQ(first.closes, 1);
    quickTime.InitializeInterface(0); // waits for any restart
    EXPECT_EQ(InitsSettled(1), 1u) << "below the threshold QuickTime stays";

    SetThreshold(0); // every heap is over it, also one the sanitizers' allocator reports as empty
    quickTime.RegisterMovie(&first);
    quickTime.UnregisterMovie(&first);
    // A new movie's initialisation waits for the restart on its own thread.
    quickTime.InitializeInterface(0);
    EXPECT_TRUE(quickTime.IsInitialized());
    EXPECT_EQ(InitsSettled(2), 2u);

    EXPECT_TRUE(quickTime.ReloadMovies());
    EXPECT_EQ(first.reopens, 0) << "only registered movies are reopened";
    EXPECT_EQ(InitsSettled(3), 3u);

    // A movie whose codec forbids restarts.
    quickTime.EnableReinitialization(false);
    quickTime.EnableReinitialization(true);
    EXPECT_FALSE(quickTime.IsReinitializationEnabled()) << "only ever switched off";
    quickTime.RegisterMovie(&second);
    quickTime.UnregisterMovie(&second);
    quickTime.InitializeInterface(0);
    EXPECT_EQ(InitsSettled(3), 3u);
    EXPECT_FALSE(quickTime.ReloadMovies());
}

} // namespace
} // namespace orvia::test
