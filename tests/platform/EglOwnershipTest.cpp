// A context is current on one thread at a time; ScopedContext lends contexts
// and gives the caller's own back.

#include "EglTestSupport.h"

#include "platform/egl/EglDisplay.h"
#include "platform/egl/ScopedContext.h"

#include <future>
#include <thread>

namespace orvia::test {
namespace {

// Runs `work` on a new thread and returns its result.
template <typename Work>
auto OnOtherThread(Work work)
{
    return std::async(std::launch::async, work).get();
}

// A thread that makes a context current and keeps it until told to let go.
class Holder
{
public:
    explicit Holder(EglContext* context)
    {
        m_thread = std::thread([this, context] {
            m_took.set_value(context->MakeCurrent());
            m_release.get_future().wait();
            context->DoneCurrent();
        });
        m_holding = m_took.get_future().get();
    }
    ~Holder()
    {
        m_release.set_value();
        m_thread.join();
    }

    bool Holding() const { return m_holding; }

private:
    std::promise<bool> m_took;
    std::promise<void> m_release;
    std::thread m_thread;
    bool m_holding = false;
};

class EglOwnershipTest : public EglTest
{
protected:
    void SetUp() override
    {
        EglTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        a = MakeContext(16, 16, EglSurfaceKind::Pbuffer, 0, "a");
        b = MakeContext(16, 16, EglSurfaceKind::Pbuffer, 0, "b");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }

    std::unique_ptr<EglContext> a;
    std::unique_ptr<EglContext> b;
};

TEST_F(EglOwnershipTest, ContextHeldElsewhereIsRefusedUntilReleased)
{
    {
        Holder holder(a.get());
        ASSERT_TRUE(holder.Holding());
        EXPECT_FALSE(a->MakeCurrent());
        EXPECT_FALSE(a->IsCurrent());
        EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
        EXPECT_FALSE(a->DoneCurrent());   // not current here
    }
    EXPECT_TRUE(a->MakeCurrent());
    EXPECT_EQ(EglContext::Current(), a.get());
    EXPECT_TRUE(a->DoneCurrent());
}

TEST_F(EglOwnershipTest, ThreadThatEndsReleasesItsContext)
{
    EXPECT_TRUE(OnOtherThread([this] { return a->MakeCurrent(); }));
    EXPECT_TRUE(a->MakeCurrent());
    EXPECT_TRUE(a->DoneCurrent());
}

TEST_F(EglOwnershipTest, MakingAnotherContextCurrentReleasesThePrevious)
{
    ASSERT_TRUE(a->MakeCurrent());
    ASSERT_TRUE(b->MakeCurrent());
    EXPECT_FALSE(a->IsCurrent());
    EXPECT_TRUE(OnOtherThread([this] { return a->MakeCurrent() && a->DoneCurrent(); }));
    EXPECT_FALSE(OnOtherThread([this] { return b->MakeCurrent(); }));
    EXPECT_TRUE(b->DoneCurrent());
}

TEST_F(EglOwnershipTest, DestroyingTheCurrentContextLeavesNoneCurrent)
{
    ASSERT_TRUE(a->MakeCurrent());
    a.reset();
    EXPECT_EQ(EglContext::Current(), nullptr);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST_F(EglOwnershipTest, ScopeRestoresThePreviousContextAndSurfaces)
{
    ASSERT_TRUE(a->MakeCurrent());
    {
        ScopedContext scope(b.get());
        ASSERT_TRUE(scope.IsCurrent());
        EXPECT_EQ(EglContext::Current(), b.get());
        EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), b->Surface());
    }
    EXPECT_EQ(EglContext::Current(), a.get());
    EXPECT_EQ(eglGetCurrentContext(), a->Handle());
    EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), a->Surface());
    EXPECT_EQ(eglGetCurrentSurface(EGL_READ), a->Surface());
    // The borrowed context is free again.
    EXPECT_TRUE(OnOtherThread([this] { return b->MakeCurrent(); }));
    EXPECT_TRUE(a->DoneCurrent());
}

TEST_F(EglOwnershipTest, ScopeRestoresNothingWhenNothingWasCurrent)
{
    {
        ScopedContext scope(a.get());
        ASSERT_TRUE(scope);
        EXPECT_TRUE(a->IsCurrent());
    }
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_EQ(EglContext::Current(), nullptr);
}

TEST_F(EglOwnershipTest, ScopesNest)
{
    std::unique_ptr<EglContext> c = MakeContext(16, 16, EglSurfaceKind::Surfaceless, 0, "c");
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(a->MakeCurrent());
    {
        ScopedContext first(b.get());
        ASSERT_TRUE(first);
        {
            ScopedContext second(c.get());
            ASSERT_TRUE(second);
            {
                ScopedContext same(c.get());   // already current: nothing changes
                ASSERT_TRUE(same);
            }
            EXPECT_EQ(EglContext::Current(), c.get());
            {
                ScopedContext back(a.get());   // the thread's own context, lent back to it
                ASSERT_TRUE(back);
                EXPECT_EQ(EglContext::Current(), a.get());
            }
            EXPECT_EQ(EglContext::Current(), c.get());
        }
        EXPECT_EQ(EglContext::Current(), b.get());
    }
    EXPECT_EQ(EglContext::Current(), a.get());
    EXPECT_TRUE(a->DoneCurrent());
}

TEST_F(EglOwnershipTest, ScopeFailsOnAContextHeldElsewhereAndChangesNothing)
{
    Holder holder(b.get());
    ASSERT_TRUE(holder.Holding());
    ASSERT_TRUE(a->MakeCurrent());
    {
        ScopedContext scope(b.get());
        EXPECT_FALSE(scope);
        EXPECT_EQ(EglContext::Current(), a.get());
    }
    EXPECT_EQ(EglContext::Current(), a.get());
    EXPECT_TRUE(a->DoneCurrent());
}

TEST_F(EglOwnershipTest, ThePreviousContextStaysReservedWhileBorrowing)
{
    ASSERT_TRUE(a->MakeCurrent());
    {
        ScopedContext scope(b.get());
        ASSERT_TRUE(scope);
        EXPECT_FALSE(OnOtherThread([this] { return a->MakeCurrent(); }));
    }
    EXPECT_EQ(EglContext::Current(), a.get());
    EXPECT_TRUE(a->DoneCurrent());
}

TEST_F(EglOwnershipTest, ScopeRestoresAContextThatIsNotOurs)
{
    // A context made directly through EGL, as a toolkit would make its own.
    EglDisplay& display = orvia::ServiceOrDefault<EglDisplay>();
    EGLContext foreign = eglCreateContext(display.Handle(), a->Config(), EGL_NO_CONTEXT, nullptr);
    ASSERT_NE(foreign, EGL_NO_CONTEXT);
    const EGLint size[] = {EGL_WIDTH, 4, EGL_HEIGHT, 4, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display.Handle(), a->Config(), size);
    ASSERT_NE(surface, EGL_NO_SURFACE);
    ASSERT_TRUE(eglMakeCurrent(display.Handle(), surface, surface, foreign));
    EXPECT_EQ(EglContext::Current(), nullptr);
    {
        ScopedContext scope(a.get());
        ASSERT_TRUE(scope);
        EXPECT_EQ(eglGetCurrentContext(), a->Handle());
    }
    EXPECT_EQ(eglGetCurrentContext(), foreign);
    EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), surface);
    EXPECT_TRUE(OnOtherThread([this] { return a->MakeCurrent(); }));

    eglMakeCurrent(display.Handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display.Handle(), surface);
    eglDestroyContext(display.Handle(), foreign);
}

TEST_F(EglOwnershipTest, ScopeWithoutAContextIsNotCurrent)
{
    ScopedContext scope(nullptr);
    EXPECT_FALSE(scope);
}

} // namespace
} // namespace orvia::test
