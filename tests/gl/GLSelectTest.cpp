// GL(type): the per-thread choice of the CGL object.

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using orvia::test::RecordingGL;

// Runs `body` on a thread of its own, so it starts with fresh selection state.
void OnNewThread(const std::function<void()>& body)
{
    std::thread worker(body);
    worker.join();
}

// Registers five recording objects for the length of a test, and the
// base-class fallback again afterwards.
class CGLSelectTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::RegisterGLObjects(&zarn, &win, &dual, &pbuf, &dvi); }
    void TearDown() override
    {
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // The object a step expects: by context type 1..5, or null for 0.
    CGL* Object(int type)
    {
        CGL* objects[] = {nullptr, &zarn, &win, &dual, &pbuf, &dvi};
        return objects[type];
    }

    RecordingGL zarn;
    RecordingGL win;
    RecordingGL dual;
    RecordingGL pbuf;
    RecordingGL dvi;
};

struct Step
{
    int type;     // argument of GL()
    int expected; // context type of the object it returns; 0 for null
};

struct Sequence
{
    const char* name;
    std::vector<Step> steps;
};

TEST_F(CGLSelectTest, SequencesOfCallsOnANewThread)
{
    const Sequence sequences[] = {
        {"a new thread draws through the host driver", {{-1, 2}, {0, 2}, {0, 2}}},
        {"type 0 first also gives the host driver and keeps it", {{0, 2}, {0, 2}, {-1, 2}}},
        {"GL(1) then GL(0) keeps the renderer; GL(-1) follows the context type",
         {{1, 1}, {0, 1}, {-1, 2}, {0, 2}}},
        {"types outside -1..5 give null before any choice", {{6, 0}, {-2, 0}, {100, 0}, {-1, 2}}},
        {"types outside -1..5 give the current object after a choice", {{3, 3}, {6, 3}, {-2, 3}}},
        {"each type from 1 to 5 gives its object", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"GL() never changes the context type", {{4, 4}, {5, 5}, {-1, 2}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        OnNewThread([&] {
            for (const Step& step : sequence.steps) {
                SCOPED_TRACE(step.type);
                EXPECT_EQ(GL(step.type), Object(step.expected));
            }
        });
    }
}

TEST_F(CGLSelectTest, SuccessfulMakeCurrentSwitchesOnlyTheCallingThread)
{
    pbuf.SetContextType(ContextTypePBuf);
    win.SetContextType(ContextTypeWin);
    dvi.SetContextType(ContextTypeDVI);
    int context = 0;

    OnNewThread([&] {
        ASSERT_TRUE(GL(4)->MakeCurrent(&context, nullptr));
        EXPECT_EQ(orvia::CurrentContextType(), ContextTypePBuf);
        EXPECT_EQ(GL(-1), &pbuf);

        // Another thread is not affected.
        OnNewThread([&] { EXPECT_EQ(GL(-1), &win); });
        EXPECT_EQ(GL(-1), &pbuf);

        // A failed MakeCurrent leaves the type alone.
        dvi.SetMakeCurrentResult(false);
        EXPECT_FALSE(GL(5)->MakeCurrent(&context, nullptr));
        EXPECT_EQ(GL(-1), &pbuf);

        dvi.SetMakeCurrentResult(true);
        ASSERT_TRUE(GL(5)->MakeCurrent(&context, nullptr));
        EXPECT_EQ(GL(-1), &dvi);

        ASSERT_TRUE(GL(2)->MakeCurrent(&context, nullptr));
        EXPECT_EQ(GL(-1), &win);
    });
}

TEST_F(CGLSelectTest, ConstructingACGLSetsTheConstructingThreadsTypeToTheHostDriver)
{
    OnNewThread([&] {
        orvia::SetCurrentContextType(ContextTypePBuf);
        EXPECT_EQ(GL(-1), &pbuf);
        CGL constructed;
        EXPECT_EQ(orvia::CurrentContextType(), ContextTypeWin);
        EXPECT_EQ(GL(-1), &win);
    });
}

TEST(CGLSelectFallbackTest, UnregisteredTypesAnswerWithTheBaseObject)
{
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
    CGL* fallback = orvia::FallbackGL();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(orvia::FallbackGL(), fallback);
    OnNewThread([&] {
        for (int type = -1; type <= 5; ++type) {
            SCOPED_TRACE(type);
            EXPECT_EQ(GL(type), fallback);
        }
    });
    OnNewThread([&] {
        EXPECT_EQ(GL(6), nullptr);
        EXPECT_EQ(GL(-2), nullptr);
    });
    // Looking the fallback up does not change the thread's context type.
    OnNewThread([&] {
        orvia::SetCurrentContextType(ContextTypePBuf);
        EXPECT_EQ(GL(4), fallback);
        EXPECT_EQ(orvia::CurrentContextType(), ContextTypePBuf);
    });
}

} // namespace

namespace {

// A CGL that goes while threads hold it as their current one: no later GL()
// call hands it out, on the thread that destroyed it or on any other.
TEST(CGLSelectLifetime, ADestroyedGLIsNeverHandedOutAgain)
{
    RecordingGL kept;
    auto doomed = std::make_unique<RecordingGL>();
    orvia::RegisterGLObjects(nullptr, doomed.get(), nullptr, &kept, nullptr);
    const CGL* gone = doomed.get();

    // Another thread chooses the object and waits while it is destroyed.
    std::mutex lock;
    std::condition_variable changed;
    int stage = 0;
    std::vector<CGL*> otherThread;
    std::thread worker([&] {
        otherThread.push_back(GL(ContextTypeWin));
        std::unique_lock guard(lock);
        stage = 1;
        changed.notify_all();
        changed.wait(guard, [&] { return stage == 2; });
        otherThread.push_back(GL(ContextTypeThread));
        otherThread.push_back(GL(7));
        otherThread.push_back(GL(ContextTypeWin));
    });
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return stage == 1; });
    }
    EXPECT_EQ(GL(ContextTypeWin), gone);
    doomed.reset();
    {
        std::lock_guard guard(lock);
        stage = 2;
    }
    changed.notify_all();
    worker.join();

    // The destroying thread: the host driver falls back, the cached choice is gone.
    EXPECT_EQ(GL(7), nullptr);
    EXPECT_EQ(GL(ContextTypeThread), orvia::FallbackGL());
    EXPECT_EQ(GL(ContextTypeWin), orvia::FallbackGL());
    // The other thread forgot it on its next call.
    ASSERT_EQ(otherThread.size(), 4u);
    EXPECT_EQ(otherThread[0], gone);
    EXPECT_EQ(otherThread[1], orvia::FallbackGL());
    EXPECT_EQ(otherThread[2], orvia::FallbackGL());
    EXPECT_EQ(otherThread[3], orvia::FallbackGL());
    // A thread whose current object is still registered keeps it.
    OnNewThread([&] {
        EXPECT_EQ(GL(ContextTypePBuf), &kept);
        auto passing = std::make_unique<RecordingGL>();
        passing.reset();
        EXPECT_EQ(GL(ContextTypeThread), &kept);
    });
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace
