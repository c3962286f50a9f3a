// Deferred deletion of GL objects released where no context is current.

#include "EglTestSupport.h"

#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLProc.h"
#include "platform/egl/ScopedContext.h"

#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace orvia::test {
namespace {

// Releases on a thread that has no context current.
GLReleaseResult ReleaseElsewhere(GLObjectKind kind, GLuint name, GLsizei count = 1, uint64_t owner = 0)
{
    return std::async(std::launch::async, [=] {
               return orvia::ServiceOrDefault<GLDeletionQueue>().Release(kind, name, count, owner);
           }).get();
}

// How to make one kind of object in the current context and see that it exists.
struct KindCase
{
    const char* name;
    GLObjectKind kind;
    GLsizei count;
    std::function<GLuint()> make;
    std::function<bool(GLuint)> exists;
};

GLuint MakeTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// Makes one object through the named generator and binds it to the target
// once (a name becomes an object at its first bind), through the named binder.
GLuint MakeBound(const char* generate, const char* bind, GLenum target)
{
    // Every name generator takes (count, names); every binder (target, name).
    using Generate = PFNGLGENBUFFERSPROC;
    using Bind = PFNGLBINDBUFFERPROC;
    GLuint name = 0;
    GetGLProcAs<Generate>(generate)(1, &name);
    GetGLProcAs<Bind>(bind)(target, name);
    GetGLProcAs<Bind>(bind)(target, 0);
    return name;
}

GLuint MakeBuffer()
{
    return MakeBound("glGenBuffers", "glBindBuffer", GL_ARRAY_BUFFER);
}

GLuint MakeRenderbuffer()
{
    return MakeBound("glGenRenderbuffers", "glBindRenderbuffer", GL_RENDERBUFFER);
}

GLuint MakeFramebuffer()
{
    return MakeBound("glGenFramebuffers", "glBindFramebuffer", GL_FRAMEBUFFER);
}

// A frame buffer made in the context, which is current only meanwhile.
GLuint FramebufferMadeIn(EglContext& context)
{
    ScopedContext scope(&context);
    return MakeFramebuffer();
}

bool FramebufferExists(GLuint name)
{
    return GetGLProcAs<PFNGLISFRAMEBUFFERPROC>("glIsFramebuffer")(name);
}

// Three display lists, each compiled.
GLuint MakeLists()
{
    const GLuint first = glGenLists(3);
    for (GLuint list = first; list < first + 3; ++list) {
        glNewList(list, GL_COMPILE);
        glBegin(GL_POINTS);
        glVertex2f(0.0f, 0.0f);
        glEnd();
        glEndList();
    }
    return first;
}

bool AnyListExists(GLuint first)
{
    return glIsList(first) || glIsList(first + 1) || glIsList(first + 2);
}

const KindCase kKinds[] = {
    {"texture", GLObjectKind::Texture, 1, MakeTexture, [](GLuint n) { return glIsTexture(n) == GL_TRUE; }},
    {"buffer", GLObjectKind::Buffer, 1, MakeBuffer,
     [](GLuint n) { return GetGLProcAs<PFNGLISBUFFERPROC>("glIsBuffer")(n) == GL_TRUE; }},
    {"renderbuffer", GLObjectKind::Renderbuffer, 1, MakeRenderbuffer,
     [](GLuint n) { return GetGLProcAs<PFNGLISRENDERBUFFERPROC>("glIsRenderbuffer")(n) == GL_TRUE; }},
    {"display_lists", GLObjectKind::DisplayLists, 3, MakeLists, AnyListExists},
    {"program", GLObjectKind::Program, 1, [] { return GetGLProcAs<PFNGLCREATEPROGRAMPROC>("glCreateProgram")(); },
     [](GLuint n) { return GetGLProcAs<PFNGLISPROGRAMPROC>("glIsProgram")(n) == GL_TRUE; }},
    {"shader", GLObjectKind::Shader, 1,
     [] { return GetGLProcAs<PFNGLCREATESHADERPROC>("glCreateShader")(GL_VERTEX_SHADER); },
     [](GLuint n) { return GetGLProcAs<PFNGLISSHADERPROC>("glIsShader")(n) == GL_TRUE; }},
};

class EglDeletionKindTest : public EglTest, public ::testing::WithParamInterface<KindCase>
{
};

// Released on a thread without a context: queued, still alive, and deleted by
// the next drain of any context of the share group.
TEST_P(EglDeletionKindTest, QueuedUntilAContextDrainsIt)
{
    const KindCase& c = GetParam();
    std::unique_ptr<EglContext> maker = MakeContext(8, 8, EglSurfaceKind::Surfaceless, 0, "maker");
    std::unique_ptr<EglContext> other = MakeContext(8, 8, EglSurfaceKind::Pbuffer, 0, "other");
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(other, nullptr);
    GLDeletionQueue& queue = orvia::ServiceOrDefault<GLDeletionQueue>();

    ASSERT_TRUE(maker->MakeCurrent());
    const GLuint name = c.make();
    ASSERT_NE(name, 0u);
    ASSERT_TRUE(c.exists(name));
    EXPECT_EQ(ReleaseElsewhere(c.kind, name, c.count), GLReleaseResult::Queued);
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_TRUE(c.exists(name)) << "deleted before any context drained the queue";
    EXPECT_TRUE(maker->DoneCurrent());

    // Acquiring a different context of the share group drains it.
    ScopedContext scope(other.get());
    ASSERT_TRUE(scope);
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_FALSE(c.exists(name));
}

// Released where a context is current: deleted at once.
TEST_P(EglDeletionKindTest, DeletedAtOnceWithAContextCurrent)
{
    const KindCase& c = GetParam();
    ScopedContext scope(EglContext::Root());
    ASSERT_TRUE(scope);
    const GLuint name = c.make();
    ASSERT_TRUE(c.exists(name));
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Release(c.kind, name, c.count), GLReleaseResult::Deleted);
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
    EXPECT_FALSE(c.exists(name));
}

INSTANTIATE_TEST_SUITE_P(EglKinds, EglDeletionKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

using EglDeletionQueueTest = EglTest;

TEST_F(EglDeletionQueueTest, FramebufferWaitsForTheContextThatMadeIt)
{
    std::unique_ptr<EglContext> owner = MakeContext(8, 8, EglSurfaceKind::Pbuffer, 0, "owner");
    std::unique_ptr<EglContext> other = MakeContext(8, 8, EglSurfaceKind::Pbuffer, 0, "other");
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(other, nullptr);
    GLDeletionQueue& queue = orvia::ServiceOrDefault<GLDeletionQueue>();
    const GLuint framebuffer = FramebufferMadeIn(*owner);
    EXPECT_EQ(ReleaseElsewhere(GLObjectKind::Framebuffer, framebuffer, 1, owner->Id()), GLReleaseResult::Queued);
    {
        ScopedContext scope(other.get());   // frame buffers are not shared: not for this one
        EXPECT_EQ(queue.Pending(), 1u);
        EXPECT_EQ(queue.Drain(), 0u);
    }
    {
        ScopedContext scope(owner.get());
        EXPECT_EQ(queue.Pending(), 0u);
        EXPECT_FALSE(FramebufferExists(framebuffer));
    }
}

TEST_F(EglDeletionQueueTest, FramebufferGoesWithItsContext)
{
    std::unique_ptr<EglContext> owner = MakeContext(8, 8, EglSurfaceKind::Pbuffer, 0, "owner");
    ASSERT_NE(owner, nullptr);
    const GLuint framebuffer = FramebufferMadeIn(*owner);
    const uint64_t id = owner->Id();
    EXPECT_EQ(ReleaseElsewhere(GLObjectKind::Framebuffer, framebuffer, 1, id), GLReleaseResult::Queued);
    owner.reset();
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
    // Released after its context is gone: nothing left to do.
    EXPECT_EQ(ReleaseElsewhere(GLObjectKind::Framebuffer, framebuffer, 1, id), GLReleaseResult::Deleted);
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
}

TEST_F(EglDeletionQueueTest, PerContextObjectWithoutOwnerIsRefused)
{
    EXPECT_EQ(ReleaseElsewhere(GLObjectKind::Framebuffer, 7), GLReleaseResult::Refused);
    EXPECT_EQ(ReleaseElsewhere(GLObjectKind::VertexArray, 7), GLReleaseResult::Refused);
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
}

TEST_F(EglDeletionQueueTest, NameZeroIsNothingToDelete)
{
    EXPECT_EQ(ReleaseElsewhere(GLObjectKind::Texture, 0), GLReleaseResult::Deleted);
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
}

TEST_F(EglDeletionQueueTest, DrainWithoutAContextDoesNothing)
{
    std::unique_ptr<EglContext> maker = MakeContext(8, 8, EglSurfaceKind::Surfaceless);
    ASSERT_NE(maker, nullptr);
    GLuint texture = 0;
    {
        ScopedContext scope(maker.get());
        texture = MakeTexture();
    }
    ASSERT_EQ(ReleaseElsewhere(GLObjectKind::Texture, texture), GLReleaseResult::Queued);
    EXPECT_EQ(std::async(std::launch::async, [] { return orvia::ServiceOrDefault<GLDeletionQueue>().Drain(); }).get(), 0u);
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 1u);
    ScopedContext scope(maker.get());
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
}

TEST_F(EglDeletionQueueTest, ManyThreadsReleaseAtOnce)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 40;
    std::unique_ptr<EglContext> maker = MakeContext(8, 8, EglSurfaceKind::Surfaceless);
    ASSERT_NE(maker, nullptr);
    ASSERT_TRUE(maker->MakeCurrent());
    std::vector<GLuint> textures;
    for (int i = 0; i < kThreads * kPerThread; ++i) {
        textures.push_back(MakeTexture());
    }
    std::vector<std::future<int>> releasers;
    for (int t = 0; t < kThreads; ++t) {
        releasers.push_back(std::async(std::launch::async, [&textures, t] {
            int queued = 0;
            for (int i = t * kPerThread; i < (t + 1) * kPerThread; ++i) {
                queued += orvia::ServiceOrDefault<GLDeletionQueue>().Release(GLObjectKind::Texture, textures[static_cast<size_t>(i)])
                          == GLReleaseResult::Queued;
            }
            return queued;
        }));
    }
    for (auto& releaser : releasers) {
        EXPECT_EQ(releaser.get(), kPerThread);
    }
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Drain(), static_cast<size_t>(kThreads * kPerThread));
    for (GLuint texture : textures) {
        EXPECT_FALSE(glIsTexture(texture)) << texture;
    }
    EXPECT_TRUE(maker->DoneCurrent());
}

} // namespace
} // namespace orvia::test
