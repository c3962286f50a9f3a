// The host driver on EGL: drawing through GL(2), GL(4) and GL(5), contexts
// on several threads, shared textures, the context-type rules of MakeCurrent,
// the forwarding trace, extension operations and bad input.

#include "HostGLTestSupport.h"

#include "gl/ContextData.h"
#include "gl/GLCmd.h"
#include "gl/GLCmdList.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "gl/HostDevice.h"
#include "platform/egl/FrameReadback.h"

#include <barrier>
#include <future>
#include <thread>

namespace orvia::test {
namespace {

constexpr int kHostWidth = 48;
constexpr int kHostHeight = 32;

// ---- drawing through each host-driver identity ----

struct DrawCase
{
    const char* name;
    int type; // GL(type) makes the context current and draws
    EglSurfaceKind kind; // pbuffer surface, or surfaceless with an FBO
    uint32_t colour;
};

TEST_F(HostGLTest, QuadDrawnThroughEachIdentityIsReadBack)
{
    const DrawCase cases[] = {
        {"host driver, pbuffer", ContextTypeWin, EglSurfaceKind::Pbuffer, kHostRed},
        {"pbuffer identity, surfaceless with an FBO", ContextTypePBuf, EglSurfaceKind::Surfaceless,
         kHostGreen},
        {"pbuffer identity, pbuffer", ContextTypePBuf, EglSurfaceKind::Pbuffer, kHostBlue},
        {"DVI identity, pbuffer", ContextTypeDVI, EglSurfaceKind::Pbuffer, kHostRed},
    };
    CGL* objects[] = {nullptr, Dual().ZarnGL(), Dual().WinGL(), &Dual(), Dual().PBufGL(), Dual().DVIGL()};
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EglContext> context = MakeContext(kHostWidth, kHostHeight, c.kind, c.name);
        ASSERT_NE(context, nullptr);
        CGL* gl = GL(c.type);
        ASSERT_TRUE(gl->MakeCurrent(context.get(), nullptr));
        EXPECT_EQ(CurrentContextType(), c.type);
        EXPECT_EQ(GL(-1), objects[c.type]);
        {
            std::unique_ptr<HostFramebuffer> fbo;
            if (c.kind == EglSurfaceKind::Surfaceless) {
                fbo = std::make_unique<HostFramebuffer>(kHostWidth, kHostHeight);
                ASSERT_TRUE(fbo->IsComplete());
            }
            const QuadRect quad{6, 4, 30, 20};
            DrawQuadThrough(GL(-1), kHostWidth, kHostHeight, kHostBlack, quad, c.colour);
            EXPECT_EQ(GL(-1)->GetError(), 0u);
            Image image;
            std::string error;
            const bool read =
                fbo ? FrameReadback::ReadFramebuffer(fbo->Name(), kHostWidth, kHostHeight, &image, &error)
                    : FrameReadback::ReadSurface(&image, &error);
            ASSERT_TRUE(read) << error;
            ExpectQuad(image, kHostBlack, quad, c.colour);
        }
        EXPECT_TRUE(GL(-1)->MakeCurrent(nullptr, nullptr));
        EXPECT_EQ(EglContext::Current(), nullptr);
    }
}

// A context made by CreateContext from a device: the device gets its pixel
// format, the driver owns the context, and DeleteContext releases it.
TEST_F(HostGLTest, CreateContextMakesAnOwnedContextForTheDevice)
{
    CGL* gl = GL(2);
    HostDevice device;
    device.width = kHostWidth;
    device.height = kHostHeight;
    device.options.name = "made by CreateContext";
    void* devices[] = {&device};
    const size_t ownedBefore = CWinGL::OwnedContextCount();

    void* context = gl->CreateContext(1, devices);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(CWinGL::OwnsContext(context));
    EXPECT_EQ(CWinGL::OwnedContextCount(), ownedBefore + 1);
    EXPECT_EQ(device.context, context);
    EXPECT_NE(device.pixelFormat, 0);
    EXPECT_EQ(device.format.colorBits, 24);
    EXPECT_EQ(device.format.alphaBits, 8);
    EXPECT_EQ(gl->BitCount(&device), 32);
    EXPECT_TRUE(gl->AlphaSupported(&device));

    EXPECT_EQ(gl->GetCurrentDevice(), nullptr);
    ASSERT_TRUE(gl->MakeCurrent(context, &device));
    EXPECT_EQ(gl->GetCurrentContext(), context);
    auto* current = static_cast<HostDevice*>(gl->GetCurrentDevice());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->context, context);
    EXPECT_EQ(current->pixelFormat, device.pixelFormat);

    const QuadRect quad{2, 2, 12, 12};
    DrawQuadThrough(gl, kHostWidth, kHostHeight, kHostBlack, quad, kHostGreen);
    EXPECT_TRUE(gl->SwapBuffers(&device));
    Image image;
    ASSERT_TRUE(FrameReadback::ReadSurface(&image));
    ExpectQuad(image, kHostBlack, quad, kHostGreen);

    // Deleting the current context releases it.
    EXPECT_TRUE(gl->DeleteContext(context));
    EXPECT_FALSE(CWinGL::OwnsContext(context));
    EXPECT_EQ(CWinGL::OwnedContextCount(), ownedBefore);
    EXPECT_EQ(EglContext::Current(), nullptr);
}

// Two threads draw through the host driver into their own contexts at the
// same time, one as the host driver and one as the pbuffer identity.
TEST_F(HostGLTest, TwoThreadsDrawAtOnce)
{
    constexpr int kFrames = 8;
    std::unique_ptr<EglContext> contexts[2] = {
        MakeContext(kHostWidth, kHostHeight, EglSurfaceKind::Pbuffer, "left"),
        MakeContext(kHostWidth, kHostHeight, EglSurfaceKind::Pbuffer, "right")};
    ASSERT_NE(contexts[0], nullptr);
    ASSERT_NE(contexts[1], nullptr);
    const int types[2] = {ContextTypeWin, ContextTypePBuf};
    const uint32_t colours[2][2] = {{kHostRed, kHostBlue}, {kHostGreen, kHostRed}};
    std::barrier sync(2);

    auto draw = [&](int side) {
        int failures = 0;
        const bool current = GL(types[side])->MakeCurrent(contexts[side].get(), nullptr);
        const bool typed = CurrentContextType() == types[side];
        sync.arrive_and_wait(); // both contexts are current now
        for (int frame = 0; frame < kFrames && current; ++frame) {
            const uint32_t colour = colours[side][frame % 2];
            const QuadRect quad{2 + frame, 3, 20 + frame, 25};
            DrawQuadThrough(GL(-1), kHostWidth, kHostHeight, kHostBlack, quad, colour);
            Image image;
            const bool read = FrameReadback::ReadSurface(&image);
            sync.arrive_and_wait(); // neither draws the next frame before both have read
            const int top = kHostHeight - 1;
            if (!read || image.PixelRGBA(quad.x0, top - quad.y0) != colour ||
                image.PixelRGBA(quad.x1 - 1, top - (quad.y1 - 1)) != colour ||
                image.PixelRGBA(quad.x1, top - quad.y0) != kHostBlack)
                ++failures;
        }
        if (!current) {
            sync.arrive_and_drop();
            return -1;
        }
        GL(-1)->MakeCurrent(nullptr, nullptr);
        return typed ? failures : -2;
    };
    std::future<int> left = std::async(std::launch::async, draw, 0);
    std::future<int> right = std::async(std::launch::async, draw, 1);
    EXPECT_EQ(left.get(), 0);
    EXPECT_EQ(right.get(), 0);
}

// A texture made through one context is drawn in another: every context
// shares with the root.
TEST_F(HostGLTest, TextureMadeInOneContextIsSeenInAnother)
{
    std::unique_ptr<EglContext> maker = MakeContext(8, 8, EglSurfaceKind::Pbuffer, "maker");
    std::unique_ptr<EglContext> user = MakeContext(kHostWidth, kHostHeight, EglSurfaceKind::Pbuffer, "user");
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(user, nullptr);
    CGL* win = GL(2);
    ASSERT_TRUE(win->MakeCurrent(maker.get(), nullptr));
    unsigned int texture = 0;
    win->GenTextures(1, &texture);
    ASSERT_NE(texture, 0u);
    const unsigned char texels[2 * 2 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    win->BindTexture(GL_TEXTURE_2D, texture);
    win->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    win->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    win->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    win->BindTexture(GL_TEXTURE_2D, 0);
    win->Finish();

    CGL* pbuf = GL(4);
    ASSERT_TRUE(pbuf->MakeCurrent(user.get(), nullptr));
    EXPECT_EQ(GL(-1), pbuf);
    EXPECT_TRUE(pbuf->IsTexture(texture));
    pbuf->Viewport(0, 0, kHostWidth, kHostHeight);
    pbuf->MatrixMode(GL_PROJECTION);
    pbuf->LoadIdentity();
    pbuf->Ortho(0, kHostWidth, 0, kHostHeight, -1, 1);
    pbuf->MatrixMode(GL_MODELVIEW);
    pbuf->LoadIdentity();
    pbuf->ClearColor(0, 0, 0, 1);
    pbuf->Clear(GL_COLOR_BUFFER_BIT);
    pbuf->Enable(GL_TEXTURE_2D, nullptr);
    pbuf->BindTexture(GL_TEXTURE_2D, texture);
    pbuf->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    pbuf->Begin(GL_QUADS);
    pbuf->TexCoord2f(0, 0);
    pbuf->Vertex2f(0, 0);
    pbuf->TexCoord2f(1, 0);
    pbuf->Vertex2f(16, 0);
    pbuf->TexCoord2f(1, 1);
    pbuf->Vertex2f(16, 16);
    pbuf->TexCoord2f(0, 1);
    pbuf->Vertex2f(0, 16);
    pbuf->End();
    pbuf->Disable(GL_TEXTURE_2D, nullptr);
    pbuf->Finish();
    Image image;
    ASSERT_TRUE(FrameReadback::ReadSurface(&image));
    EXPECT_EQ(image.PixelRGBA(8, kHostHeight - 1 - 8), kHostBlue);
    EXPECT_EQ(image.PixelRGBA(30, kHostHeight - 1 - 8), kHostBlack);
    pbuf->DeleteTextures(1, &texture);
    EXPECT_FALSE(pbuf->IsTexture(texture));
    EXPECT_TRUE(pbuf->MakeCurrent(nullptr, nullptr));
}

// ---- MakeCurrent and the thread's context type ----

struct SwitchStep
{
    const char* what;
    int type; // GL(type) makes the switch
    int context; // 0 none, 1 or 2 the test's contexts
    bool traced; // the object writes a MakeCurrent trace line
    int typeAfter; // the thread's current context type afterwards
};

TEST_F(HostGLTest, MakeCurrentKeepsTheContextTypeRules)
{
    std::unique_ptr<EglContext> first = MakeContext(8, 8, EglSurfaceKind::Pbuffer, "first");
    std::unique_ptr<EglContext> second = MakeContext(8, 8, EglSurfaceKind::Surfaceless, "second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    void* contexts[] = {nullptr, first.get(), second.get()};
    const SwitchStep steps[] = {
        {"pbuffer identity takes the first context", 4, 1, true, 4},
        {"host driver with the current context returns at once", 2, 1, false, 4},
        {"pbuffer identity again returns at once", 4, 1, false, 4},
        {"host driver takes the second context", 2, 2, true, 2},
        {"DVI identity switches even to the current context", 5, 2, true, 5},
        {"DVI identity again writes its line again", 5, 2, true, 5},
        {"pbuffer identity takes the first context", 4, 1, true, 4},
        {"host driver releases the context", 2, 0, true, 2},
        {"releasing with none current returns at once", 4, 0, false, 2},
    };
    TraceCapture traces[] = {TraceCapture(Dual().WinGL()), TraceCapture(Dual().PBufGL()),
                             TraceCapture(Dual().DVIGL())};
    auto traceOf = [&](int type) -> TraceCapture& { return traces[type == 2 ? 0 : type == 4 ? 1 : 2]; };
    for (const SwitchStep& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(GL(step.type)->MakeCurrent(contexts[step.context], nullptr));
        EXPECT_EQ(EglContext::Current(), contexts[step.context]);
        EXPECT_EQ(TraceCapture::Has(traceOf(step.type).Take(), "MakeCurrent ("), step.traced);
        EXPECT_EQ(CurrentContextType(), step.typeAfter);
        EXPECT_EQ(GL(-1), GL(step.typeAfter));
    }
}

// Type 1 reaches the renderer hardware, type 3 the dual object: the host half
// draws, the renderer half answers.
TEST_F(HostGLTest, RendererAndDualObjectsAreReached)
{
    EXPECT_EQ(GL(1), Dual().ZarnGL());
    EXPECT_TRUE(GL(1)->IsZarn());
    EXPECT_EQ(GL(2), Dual().WinGL());
    EXPECT_EQ(GL(3), &Dual());
    EXPECT_FALSE(GL(3)->IsZarn());
    EXPECT_EQ(GL(4), Dual().PBufGL());
    EXPECT_EQ(GL(5), Dual().DVIGL());
    EXPECT_EQ(GL(0), Dual().DVIGL()); // the thread's current CGL
    EXPECT_EQ(GL(-1), Dual().WinGL()); // types 1 and 3 never become the context type

    std::unique_ptr<EglContext> context = MakeContext(8, 8);
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(GL(1)->MakeCurrent(context.get(), nullptr)); // no renderer hardware here
    EXPECT_EQ(CurrentContextType(), ContextTypeWin);
    ASSERT_TRUE(GL(2)->MakeCurrent(context.get(), nullptr));

    TraceCapture host(Dual().WinGL());
    TraceCapture renderer(Dual().ZarnGL());
    TraceCapture dual(&Dual());
    CGL* both = GL(3);

    glDisable(GL_BLEND);
    both->Enable(GL_BLEND, nullptr);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)); // the host half drew
    // The renderer hardware's answer is returned, not the host driver's.
    EXPECT_EQ(both->IsEnabled(GL_BLEND), 0);
    EXPECT_EQ(both->GenLists(1), 0u);
    double plane[4] = {};
    both->GetClipPlane(GL_CLIP_PLANE0, plane);
    auto hostLines = host.Take();
    auto rendererLines = renderer.Take();
    EXPECT_TRUE(TraceCapture::Has(hostLines, "Enable ("));
    EXPECT_TRUE(TraceCapture::Has(rendererLines, "Enable ("));
    EXPECT_TRUE(TraceCapture::Has(rendererLines, "IsEnabled ("));
    EXPECT_FALSE(TraceCapture::Has(hostLines, "GetClipPlane"));
    EXPECT_TRUE(TraceCapture::Has(rendererLines, "GetClipPlane"));
    EXPECT_TRUE(dual.Take().empty()); // forwarded calls write no line of the dual's own

    // Not forwarded: base behaviour on the dual object itself.
    HostDevice device = HostDevice::ForContext(context.get());
    EXPECT_FALSE(both->HasExtension("GL_ARB_multitexture"));
    EXPECT_TRUE(GL(2)->HasExtension("GL_ARB_multitexture"));
    EXPECT_FALSE(both->SwapBuffers(&device));
    EXPECT_TRUE(TraceCapture::Has(dual.Take(), "SwapBuffers ("));

    // Forwarded besides the original set: state that keeps both pictures the
    // same. Not forwarded: buffer objects, whose names cannot be combined.
    both->DepthFunc(GL_LEQUAL);
    int depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    unsigned int buffer = 0;
    both->GenBuffers(1, &buffer);
    EXPECT_EQ(buffer, 0u);
    EXPECT_TRUE(TraceCapture::Has(dual.Take(), "GenBuffers ("));

    // The renderer half touches no OpenGL of the host.
    glDisable(GL_BLEND);
    GL(1)->Enable(GL_BLEND, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GL(1)->GetString(GL_VERSION), nullptr);
    EXPECT_EQ(GL(1)->Version(), nullptr);
    EXPECT_TRUE(GL(2)->MakeCurrent(nullptr, nullptr));
}

// ---- forwarding ----

TEST_F(HostGLTest, ForwardedCallsTraceThenTime)
{
    std::unique_ptr<EglContext> context = MakeContext(8, 8);
    ASSERT_NE(context, nullptr);
    CGL* gl = GL(2);
    ASSERT_TRUE(gl->MakeCurrent(context.get(), nullptr));
    {
        TraceCapture trace(gl, true);
        gl->Flush();
        gl->Viewport(1, 2, 3, 4);
        EXPECT_STREQ(gl->Version(), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        std::vector<std::string> lines = trace.Take();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "Flush ()");
        EXPECT_EQ(lines[1].rfind("Flush took ,", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2].rfind("Viewport (", 0), 0u) << lines[2];
        EXPECT_EQ(lines[3].rfind("Viewport took ,", 0), 0u) << lines[3];
        // Version writes nothing.
    }
    int viewport[4] = {};
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[3], 4);

    // The context arguments of DrawBuffer, Enable and Disable are not used.
    int junk = 0;
    gl->Enable(GL_DEPTH_TEST, &junk);
    EXPECT_TRUE(gl->IsEnabled(GL_DEPTH_TEST));
    gl->Disable(GL_DEPTH_TEST, &junk);
    EXPECT_FALSE(gl->IsEnabled(GL_DEPTH_TEST));
    gl->DrawBuffer(GL_BACK, &junk);
    EXPECT_EQ(gl->GetError(), 0u);

    // GLU goes to the host's GLU library.
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Perspective(90.0, 1.0, 1.0, 10.0);
    double projection[16] = {};
    gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0], 1.0, 1e-9);
    EXPECT_NEAR(projection[11], -1.0, 1e-9);
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int view[4] = {0, 0, 100, 50};
    double wx = 0, wy = 0, wz = 0;
    EXPECT_EQ(gl->Project(0.5, 0.0, 0.0, identity, identity, view, &wx, &wy, &wz), GL_TRUE);
    EXPECT_NEAR(wx, 75.0, 1e-9);
    EXPECT_NEAR(wy, 25.0, 1e-9);
    EXPECT_TRUE(gl->MakeCurrent(nullptr, nullptr));
}

TEST_F(HostGLTest, BeginReturnsRenderModeAndTracksInBegin)
{
    std::unique_ptr<EglContext> context = MakeContext(8, 8);
    ASSERT_NE(context, nullptr);
    CWinGL* gl = Dual().WinGL();
    ASSERT_TRUE(gl->MakeCurrent(context.get(), nullptr));
    CContextData* data = gl->ContextMap().ContextData(context.get());
    ASSERT_NE(data, nullptr);

    unsigned int names[16] = {};
    gl->SelectBuffer(16, names);
    gl->RenderMode(GL_SELECT);
    EXPECT_EQ(gl->Begin(GL_TRIANGLES), 0x1C00);
    EXPECT_TRUE(data->InBegin());
    gl->Vertex2f(0, 0);
    gl->End();
    EXPECT_FALSE(data->InBegin());
    gl->RenderMode(GL_RENDER);
    EXPECT_EQ(gl->GetError(), 0u);
    EXPECT_TRUE(gl->MakeCurrent(nullptr, nullptr));
}

TEST_F(HostGLTest, MultipassAttachesAListThatRecordsNothing)
{
    std::unique_ptr<EglContext> context = MakeContext(kHostWidth, kHostHeight);
    ASSERT_NE(context, nullptr);
    CWinGL* gl = Dual().WinGL();
    ASSERT_TRUE(gl->MakeCurrent(context.get(), nullptr));
    CContextData* data = gl->ContextMap().ContextData(context.get());
    ASSERT_NE(data, nullptr);

    gl->Multipass(true);
    CGLCmdList* first = data->CommandList();
    ASSERT_NE(first, nullptr);
    gl->Multipass(true); // replaces (and deletes) the first list
    CGLCmdList* second = data->CommandList();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<CGL*>(gl)->CommandList(), nullptr);

    const QuadRect quad{4, 4, 20, 20};
    DrawQuadThrough(gl, kHostWidth, kHostHeight, kHostBlack, quad, kHostRed);
    EXPECT_TRUE(second->empty());
    Image image;
    ASSERT_TRUE(FrameReadback::ReadSurface(&image));
    ExpectQuad(image, kHostBlack, quad, kHostRed);

    gl->Multipass(false);
    EXPECT_EQ(data->CommandList(), nullptr);
    EXPECT_TRUE(gl->MakeCurrent(nullptr, nullptr));
}

// A host driver that hands out the list attached to the current context, as
// a recording class does: the multipass hooks come alive.
class ListHandingGL : public CWinGL
{
public:
    using CWinGL::CommandList;
    CGLCmdList* CommandList() override
    {
        CContextData* data = ContextData();
        return data ? data->CommandList() : nullptr;
    }
};

template <typename T>
bool Is(const CGLCmd* command)
{
    return dynamic_cast<const T*>(command) != nullptr;
}

TEST_F(HostGLTest, CommandListHooksReplayInAClassThatHandsOutItsList)
{
    std::unique_ptr<EglContext> context = MakeContext(kHostWidth, kHostHeight);
    ASSERT_NE(context, nullptr);
    ListHandingGL gl;
    ASSERT_TRUE(gl.MakeCurrent(context.get(), nullptr));
    gl.Multipass(true);
    CGLCmdList* list = static_cast<CGL&>(gl).CommandList();
    ASSERT_NE(list, nullptr);

    // Begin clears what was recorded before; End replays the group and keeps it.
    gl.Color4f(1, 0, 0, 1);
    EXPECT_EQ(list->size(), 1u);
    gl.Begin(GL_QUADS);
    gl.Vertex2f(0, 0);
    gl.Vertex2f(8, 0);
    gl.Vertex2f(8, 8);
    gl.Vertex2f(0, 8);
    gl.End();
    ASSERT_EQ(list->size(), 6u);
    EXPECT_TRUE(Is<CGLBeginCmd>(list->front()));
    EXPECT_TRUE(Is<CGLEndCmd>(list->back()));
    EXPECT_EQ(static_cast<CGL&>(gl).CommandList(), list); // attached again after the replay

    // A display list called outside a group is replayed alone.
    const unsigned int displayList = gl.GenLists(1);
    ASSERT_NE(displayList, 0u);
    gl.NewList(displayList, GL_COMPILE);
    gl.EndList();
    gl.CallList(displayList);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_TRUE(Is<CGLCallListCmd>(list->front()));

    // Inside a group it is only recorded, and replayed with the group.
    gl.Begin(GL_POINTS);
    gl.CallList(displayList);
    gl.End();
    ASSERT_EQ(list->size(), 3u);
    EXPECT_TRUE(Is<CGLCallListCmd>(*std::next(list->begin())));

    gl.DeleteLists(displayList, 1);
    EXPECT_EQ(gl.GetError(), 0u);
    gl.Multipass(false);
    EXPECT_EQ(static_cast<CGL&>(gl).CommandList(), nullptr);
    EXPECT_TRUE(gl.MakeCurrent(nullptr, nullptr));
}

TEST_F(HostGLTest, OriginReadsTheModelviewTranslation)
{
    std::unique_ptr<EglContext> context = MakeContext(8, 8);
    ASSERT_NE(context, nullptr);
    CGL* gl = GL(2);
    ASSERT_TRUE(gl->MakeCurrent(context.get(), nullptr));
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Translatef(1.5f, -2.0f, 3.0f);
    gl->Scalef(2.0f, 2.0f, 2.0f);
    float x = 0, y = 0, z = 0;
    gl->Origin(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, -2.0f);
    EXPECT_FLOAT_EQ(z, 3.0f);
    {
        TraceCapture trace(gl);
        gl->Origin(nullptr, nullptr, nullptr);
        std::vector<std::string> lines = trace.Take();
        EXPECT_TRUE(TraceCapture::Has(lines, "Origin ("));
        EXPECT_TRUE(TraceCapture::Has(lines, "GetDoublev ("));
    }
    EXPECT_TRUE(gl->MakeCurrent(nullptr, nullptr));
}

// A host driver whose contexts offer no extension at all.
class NoExtensionGL : public CWinGL
{
public:
    bool HasExtension(const char*) override { return false; }
};

TEST_F(HostGLTest, ExtensionOperationsWithAndWithoutTheExtension)
{
    std::unique_ptr<EglContext> context = MakeContext(8, 8);
    ASSERT_NE(context, nullptr);
    CWinGL* gl = Dual().WinGL();
    ASSERT_TRUE(gl->MakeCurrent(context.get(), nullptr));

    // With the extension (Mesa has it): the entry point is called.
    ASSERT_TRUE(gl->HasExtension("GL_ARB_vertex_buffer_object"));
    EXPECT_NE(gl->GetFunction("glGenBuffersARB"), nullptr);
    unsigned int buffer = 0;
    gl->GenBuffers(1, &buffer);
    ASSERT_NE(buffer, 0u);
    gl->BindBuffer(GL_ARRAY_BUFFER, buffer);
    const float data[4] = {1, 2, 3, 4};
    gl->BufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    {
        TraceCapture trace(gl, true);
        void* mapped = gl->MapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY);
        ASSERT_NE(mapped, nullptr);
        EXPECT_EQ(static_cast<float*>(mapped)[2], 3.0f);
        EXPECT_TRUE(gl->UnmapBuffer(GL_ARRAY_BUFFER));
        std::vector<std::string> lines = trace.Take();
        EXPECT_TRUE(TraceCapture::Has(lines, "MapBuffers took ,"));
        EXPECT_TRUE(TraceCapture::Has(lines, "UnmapBuffer took ,"));
    }
    gl->BindBuffer(GL_ARRAY_BUFFER, 0);
    gl->DeleteBuffers(1, &buffer);
    gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
    int value = 0;
    gl->GetIntegerv(GL_BLEND_SRC_ALPHA, &value);
    EXPECT_EQ(value, GL_ONE);

    // Without it: nothing is called, BlendFuncSeparate falls back to the
    // colour factors.
    NoExtensionGL bare;
    unsigned int untouched = 77;
    bare.GenBuffers(1, &untouched);
    EXPECT_EQ(untouched, 77u);
    EXPECT_EQ(bare.MapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY), nullptr);
    EXPECT_FALSE(bare.UnmapBuffer(GL_ARRAY_BUFFER));
    bare.BlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ONE, GL_ONE);
    bare.GetIntegerv(GL_BLEND_SRC_ALPHA, &value);
    EXPECT_EQ(value, GL_DST_COLOR); // the alpha factors follow the colour ones
    bare.GetIntegerv(GL_BLEND_DST_RGB, &value);
    EXPECT_EQ(value, GL_ZERO);
    EXPECT_EQ(bare.GetError(), 0u);
    EXPECT_TRUE(gl->MakeCurrent(nullptr, nullptr));
}

TEST_F(HostGLTest, WithoutAContextTheExtensionQueriesAnswerNo)
{
    std::thread worker([] {
        CWinGL* gl = orvia::ServiceOrDefault<CDualGL>().WinGL();
        EXPECT_EQ(gl->CurrentContext(), nullptr);
        EXPECT_EQ(gl->GetCurrentContext(), nullptr);
        EXPECT_EQ(gl->GetCurrentDevice(), nullptr);
        EXPECT_FALSE(gl->HasExtension("GL_ARB_multitexture"));
        EXPECT_EQ(gl->GetFunction("glMultiTexCoord4fARB"), nullptr);
        gl->Multipass(true); // no context data to attach a list to
        EXPECT_EQ(static_cast<CGL*>(gl)->CommandList(), nullptr);
        gl->Multipass(false);
    });
    worker.join();
}

// DeleteContext frees the context data in every host-driver identity.
TEST_F(HostGLTest, DeleteContextFreesTheDataOfEveryIdentity)
{
    HostDevice device;
    device.width = 8;
    device.height = 8;
    void* devices[] = {&device};
    void* context = GL(4)->CreateContext(1, devices);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GL(4)->MakeCurrent(context, &device));
    EXPECT_TRUE(GL(4)->HasExtension("GL_ARB_multitexture"));
    EXPECT_TRUE(GL(2)->HasExtension("GL_ARB_multitexture"));
    EXPECT_TRUE(Dual().PBufGL()->ContextMap().Contains(context));
    EXPECT_TRUE(Dual().WinGL()->ContextMap().Contains(context));
    EXPECT_TRUE(GL(2)->DeleteContext(context));
    EXPECT_FALSE(Dual().PBufGL()->ContextMap().Contains(context));
    EXPECT_FALSE(Dual().WinGL()->ContextMap().Contains(context));
    EXPECT_EQ(EglContext::Current(), nullptr);
}

// A context that another thread has current is not deleted.
TEST_F(HostGLTest, DeleteContextRefusesAContextCurrentElsewhere)
{
    HostDevice device;
    device.width = 8;
    device.height = 8;
    void* devices[] = {&device};
    void* context = GL(2)->CreateContext(1, devices);
    ASSERT_NE(context, nullptr);
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&] {
        GL(2)->MakeCurrent(context, nullptr);
        held.set_value();
        release.get_future().wait();
        GL(2)->MakeCurrent(nullptr, nullptr);
    });
    held.get_future().wait();
    EXPECT_FALSE(GL(2)->DeleteContext(context));
    EXPECT_TRUE(CWinGL::OwnsContext(context));
    release.set_value();
    holder.join();
    EXPECT_TRUE(GL(2)->DeleteContext(context));
    EXPECT_FALSE(CWinGL::OwnsContext(context));
}

// ---- bad input ----

TEST_F(HostGLTest, BadContextInputGivesNullOrFalse)
{
    CGL* gl = GL(2);
    const size_t owned = CWinGL::OwnedContextCount();
    auto device = [](int width, int height, int samples) {
        HostDevice d;
        d.width = width;
        d.height = height;
        d.options.samples = samples;
        return d;
    };
    struct CreateCase
    {
        const char* what;
        int count;
        bool devices; // pass an array
        bool nullDevice; // its first entry is null
        HostDevice request;
    };
    const CreateCase creates[] = {
        {"count 0", 0, true, false, device(8, 8, 0)},
        {"negative count", -1, true, false, device(8, 8, 0)},
        {"no device array", 1, false, false, device(8, 8, 0)},
        {"null device", 1, true, true, device(8, 8, 0)},
        {"zero width", 1, true, false, device(0, 8, 0)},
        {"zero height", 1, true, false, device(8, 0, 0)},
        {"negative size", 1, true, false, device(-4, -4, 0)},
        {"negative samples", 1, true, false, device(8, 8, -2)},
    };
    for (const CreateCase& c : creates) {
        SCOPED_TRACE(c.what);
        HostDevice request = c.request;
        void* devices[] = {c.nullDevice ? nullptr : &request};
        TraceCapture trace(gl);
        EXPECT_EQ(gl->CreateContext(c.count, c.devices ? devices : nullptr), nullptr);
        EXPECT_TRUE(TraceCapture::Has(trace.Take(), "CreateContext ("));
        EXPECT_EQ(request.context, nullptr);
        EXPECT_EQ(request.pixelFormat, 0);
        EXPECT_EQ(CWinGL::OwnedContextCount(), owned);
    }

    EXPECT_FALSE(gl->DeleteContext(nullptr));
    EXPECT_FALSE(gl->SwapBuffers(nullptr));
    HostDevice empty;
    EXPECT_FALSE(gl->SwapBuffers(&empty)); // no context
    EXPECT_FALSE(gl->ShareLists(nullptr, nullptr));

    // A context made elsewhere: not deleted, but its data is freed; its
    // device cannot swap while it is not current here.
    std::unique_ptr<EglContext> external = MakeContext(8, 8);
    ASSERT_NE(external, nullptr);
    HostDevice externalDevice = HostDevice::ForContext(external.get());
    EXPECT_FALSE(gl->SwapBuffers(&externalDevice));
    EXPECT_TRUE(gl->ShareLists(external.get(), EglContext::Root()));
    ASSERT_TRUE(gl->MakeCurrent(external.get(), nullptr));
    EXPECT_TRUE(gl->SwapBuffers(&externalDevice));
    EXPECT_TRUE(gl->HasExtension("GL_ARB_multitexture"));
    EXPECT_TRUE(Dual().WinGL()->ContextMap().Contains(external.get()));
    EXPECT_TRUE(gl->MakeCurrent(nullptr, nullptr));
    EXPECT_FALSE(gl->DeleteContext(external.get()));
    EXPECT_FALSE(Dual().WinGL()->ContextMap().Contains(external.get()));
    EXPECT_TRUE(EglContext::IsLive(external->Id()));

    // Adopted, the driver owns it and deletes it.
    void* adopted = CWinGL::AdoptContext(std::move(external));
    ASSERT_NE(adopted, nullptr);
    EXPECT_TRUE(gl->DeleteContext(adopted));
    EXPECT_EQ(CWinGL::AdoptContext(nullptr), nullptr);
    EXPECT_EQ(CWinGL::OwnedContextCount(), owned);
}

struct FormatCase
{
    const char* what;
    bool device; // a device is passed (else null)
    int pixelFormat; // 0: none chosen
    int colorBits;
    int alphaBits;
    int bitCount; // CWinGL::BitCount
    bool winAlpha; // CWinGL::AlphaSupported
    bool pbufAlpha; // CPBufGL::AlphaSupported
};

TEST(HostGLFormatTest, BitCountAndAlphaFollowThePixelFormat)
{
    const FormatCase cases[] = {
        {"null device", false, 0, 0, 0, 0, false, true},
        {"no pixel format", true, 0, 24, 8, 0, false, false},
        {"24-bit colour, 8-bit alpha", true, 1, 24, 8, 32, true, true},
        {"32-bit colour, 8-bit alpha", true, 1, 32, 8, 32, true, true},
        {"32-bit colour, no alpha", true, 1, 32, 0, 32, false, true},
        {"24-bit colour, no alpha", true, 1, 24, 0, 24, false, false},
        {"16-bit colour", true, 1, 16, 0, 16, false, false},
    };
    CWinGL win;
    CPBufGL pbuf;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        HostDevice device;
        device.pixelFormat = c.pixelFormat;
        device.format.colorBits = c.colorBits;
        device.format.alphaBits = c.alphaBits;
        void* handle = c.device ? &device : nullptr;
        TraceCapture trace(&win);
        EXPECT_EQ(win.BitCount(handle), c.bitCount);
        EXPECT_EQ(win.AlphaSupported(handle), c.winAlpha);
        EXPECT_EQ(pbuf.AlphaSupported(handle), c.pbufAlpha);
        EXPECT_TRUE(trace.Take().empty()); // no trace lines
    }
}

} // namespace
} // namespace orvia::test
