// The process-wide registry of render contexts by native handle.

#include "gl/GLContext.h"
#include "gl/GLContextRegistry.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// A render context whose native handle the test chooses.
class HandleContext : public CGLContext
{
public:
    explicit HandleContext(void* handle) : m_handle(handle) {}
    void* GetNativeContext() override { return m_handle; }

private:
    void* m_handle;
};

void* Handle(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

TEST(GLContextRegistryTest, RegisterFindAndUnregister)
{
    HandleContext first(Handle(0x1000));
    const size_t before = orvia::RegisteredGLContextCount();
    EXPECT_TRUE(RegisterGLContext(&first));
    EXPECT_EQ(FindGLContext(Handle(0x1000)), &first);
    EXPECT_EQ(orvia::RegisteredGLContextCount(), before + 1);
    EXPECT_TRUE(UnregisterGLContext(&first));
    EXPECT_EQ(FindGLContext(Handle(0x1000)), nullptr);
    EXPECT_EQ(orvia::RegisteredGLContextCount(), before);
}

TEST(GLContextRegistryTest, RefusedArguments)
{
    HandleContext nullHandle(nullptr);
    HandleContext unknown(Handle(0x2000));
    const struct
    {
        const char* what;
        CGLContext* context;
    } cases[] = {{"null context", nullptr}, {"null handle", &nullHandle}};
    for (const auto& c : cases) {
        EXPECT_FALSE(RegisterGLContext(c.context)) << c.what;
        EXPECT_FALSE(UnregisterGLContext(c.context)) << c.what;
    }
    EXPECT_FALSE(UnregisterGLContext(&unknown));
    EXPECT_EQ(FindGLContext(nullptr), nullptr);
}

TEST(GLContextRegistryTest, SecondContextWithTheSameHandleKeepsTheFirst)
{
    HandleContext first(Handle(0x3000));
    HandleContext second(Handle(0x3000));
    ASSERT_TRUE(RegisterGLContext(&first));
    EXPECT_FALSE(RegisterGLContext(&second));
    EXPECT_EQ(FindGLContext(Handle(0x3000)), &first);
    // The refused one cannot remove the other's entry.
    EXPECT_FALSE(UnregisterGLContext(&second));
    EXPECT_EQ(FindGLContext(Handle(0x3000)), &first);
    EXPECT_TRUE(UnregisterGLContext(&first));
    EXPECT_FALSE(UnregisterGLContext(&first));
}

TEST(GLContextRegistryTest, HandlesAreListedInOrder)
{
    HandleContext c(Handle(0x5000));
    HandleContext a(Handle(0x4000));
    HandleContext b(Handle(0x4800));
    for (HandleContext* context : {&c, &a, &b}) {
        ASSERT_TRUE(RegisterGLContext(context));
    }
    std::vector<void*> ours;
    for (void* handle : orvia::RegisteredGLContexts()) {
        if (handle == Handle(0x4000) || handle == Handle(0x4800) || handle == Handle(0x5000)) {
            ours.push_back(handle);
        }
    }
    EXPECT_EQ(ours, (std::vector<void*>{Handle(0x4000), Handle(0x4800), Handle(0x5000)}));
    for (HandleContext* context : {&a, &b, &c}) {
        EXPECT_TRUE(UnregisterGLContext(context));
    }
}

TEST(GLContextRegistryTest, ManyThreadsRegisterAndLookUpAtOnce)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    const size_t before = orvia::RegisteredGLContextCount();
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < kPerThread; ++i) {
                HandleContext context(Handle(0x100000 + static_cast<uintptr_t>(t * kPerThread + i) * 16));
                const bool ok = RegisterGLContext(&context) && FindGLContext(context.GetNativeContext()) == &context
                             && UnregisterGLContext(&context);
                failures[t] += ok ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    }
    EXPECT_EQ(orvia::RegisteredGLContextCount(), before);
}

} // namespace
