// The renderer GL object: construction, contexts and the lock-and-forward
// pattern, held against the simulated board's recorder. Every call goes
// through the CGL base pointer, as drawing code makes it.

#include "gl/ContextData.h"
#include "gl/ZarnGLTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace orvia::test {
namespace {

using Lines = std::vector<std::string>;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ZarnGLTest, IdentityAnswersWithoutTheBoard)
{
    EXPECT_TRUE(m_gl->IsZarn());
    EXPECT_EQ(m_gl->BitCount(nullptr), 32);
    EXPECT_TRUE(m_gl->AlphaSupported(nullptr));
    EXPECT_EQ(m_gl->GetCurrentDevice(), nullptr);
    // The renderer table's file version (read only by the table that loaded
    // the library first: here the test's board controls did).
    EXPECT_STREQ(m_gl->Version(), m_zarn->RendererTable().Version());
    EXPECT_EQ(m_gl->Build(), m_zarn->RendererTable().Build());
    EXPECT_TRUE(m_gl->ShareLists(m_context, m_context));
    EXPECT_FALSE(m_gl->ShareLists(m_context, &m_context));
    EXPECT_EQ(m_gl->Begin(GL_TRIANGLES), 0x1C00);
    m_gl->End();
    EXPECT_EQ(m_board.TakeLines(), (Lines{"glBegin(4)", "glEnd()"}));
}

TEST_F(ZarnGLTest, PlainForwardsPassTheirArgumentsUnchanged)
{
    m_gl->Enable(GL_BLEND, m_context);
    m_gl->Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    m_gl->ClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    m_gl->Clear(GL_COLOR_BUFFER_BIT);
    m_gl->StencilFunc(GL_ALWAYS, 1, 0xFF);
    m_gl->LineWidth(2.0f);
    EXPECT_EQ(m_board.TakeLines(), (Lines{"glEnable(3042)", "glHint(3154, 4354)", "glClearColor(0.25, 0.5, 0.75, 1)",
                                          "glClear(16384)", "glStencilFunc(519, 1, 255)", "glLineWidth(2)"}));
    EXPECT_TRUE(m_gl->IsEnabled(GL_BLEND));
    EXPECT_FALSE(m_gl->IsEnabled(GL_DEPTH_TEST));
    const unsigned int list = m_gl->GenLists(1);
    EXPECT_NE(list, 0u);
    EXPECT_TRUE(m_gl->IsList(list));
    EXPECT_NE(m_gl->GetString(GL_VERSION), nullptr);
}

TEST_F(ZarnGLTest, ContextOperationsPassTheContextFirst)
{
    m_gl->DrawBuffer(GL_BACK, m_context);
    m_gl->WaitForField(2, m_context);
    EXPECT_TRUE(m_gl->SwapBuffers(&m_context));
    const std::string context = SimPointer(m_context);
    EXPECT_EQ(m_board.TakeLines(), (Lines{"pelSelectBuffer(" + context + ", 1029)",
                                          "pelWaitForField(" + context + ", 2)", "__pelSwapBuffers()"}));
    EXPECT_EQ(m_gl->GetCurrentContext(), m_context);
}

TEST_F(ZarnGLTest, MakeCurrentOfNullSelectsNoContextAndCallsNothing)
{
    EXPECT_FALSE(m_gl->MakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(m_board.TakeLines().empty());
    EXPECT_EQ(m_gl->GetCurrentContext(), nullptr);
    EXPECT_FALSE(m_zarn->LockList());
}

TEST_F(ZarnGLTest, ARefusedContextIsSelectedAllTheSame)
{
    void* other = m_gl->CreateContext(0, nullptr);
    ASSERT_NE(other, nullptr);
    m_board.Set("refuseMakeCurrent", 1);
    EXPECT_FALSE(m_gl->MakeCurrent(other, nullptr));
    EXPECT_EQ(m_gl->GetCurrentContext(), other);
    // The next call locks and uses the refused context's data.
    m_gl->DeferDeleteTextures(true);
    EXPECT_TRUE(m_zarn->ContextMap().Contains(other));
    EXPECT_TRUE(m_zarn->LockList());
    EXPECT_TRUE(m_zarn->UnlockList());
    m_board.Set("refuseMakeCurrent", 0);
    EXPECT_TRUE(m_gl->MakeCurrent(m_context, nullptr));
    EXPECT_TRUE(m_gl->DeleteContext(other));
    EXPECT_FALSE(m_zarn->ContextMap().Contains(other));
}

TEST_F(ZarnGLTest, TheLockIsHeldForTheWholeCall)
{
    // Another thread holds the context's lock: the call waits for it before
    // it reaches the board.
    std::promise<void> locked;
    std::promise<void> release;
    std::thread holder([&] {
        m_zarn->LockContext(m_context);
        locked.set_value();
        release.get_future().wait();
        m_zarn->UnlockContext(m_context);
    });
    locked.get_future().wait();
    auto call = std::async(std::launch::async, [&] {
        m_gl->MakeCurrent(m_context, nullptr);
        m_gl->WaitForField(1, m_context);
    });
    EXPECT_EQ(call.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_TRUE(m_board.TakeLinesOf("pelWaitForField").empty());
    release.set_value();
    call.get();
    holder.join();
    EXPECT_EQ(m_board.TakeLinesOf("pelWaitForField").size(), 1u);
    // And released after it: this thread can take it at once.
    EXPECT_TRUE(m_zarn->LockContext(m_context));
    EXPECT_TRUE(m_zarn->UnlockContext(m_context));
}

TEST_F(ZarnGLTest, TraceLineComesBeforeTheCallAndTheTimingLineAfter)
{
    TempDir dir;
    const std::string path = dir.file("trace.txt");
    FILE* stream = std::fopen(path.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    m_gl->Log(stream);
    m_gl->Time(true);
    m_gl->WaitForField(3, m_context);
    m_gl->Time(false);
    m_gl->Log(nullptr);
    const std::string trace = ReadAll(path);
    const size_t line = trace.find("WaitForField (3, ");
    const size_t timing = trace.find("WaitForField took");
    ASSERT_NE(line, std::string::npos) << trace;
    ASSERT_NE(timing, std::string::npos) << trace;
    EXPECT_LT(line, timing);
}

// A context deleted while current on another thread: that thread finds its
// data dead at its next call and is left without a context.
TEST_F(ZarnGLTest, DeletingAContextCurrentOnAnotherThreadLeavesThatThreadWithout)
{
    void* shared = m_gl->CreateContext(0, nullptr);
    ASSERT_NE(shared, nullptr);
    std::promise<void> selected;
    std::promise<void> deleted;
    std::thread other([&] {
        EXPECT_TRUE(m_gl->MakeCurrent(shared, nullptr));
        m_gl->SetTextureError(true);
        selected.set_value();
        deleted.get_future().wait();
        EXPECT_EQ(m_gl->GetCurrentContext(), nullptr);
        m_gl->Flush();
        EXPECT_FALSE(m_gl->GetTextureError());
        m_gl->DeferDeleteTextures(true);
    });
    selected.get_future().wait();
    EXPECT_TRUE(m_gl->DeleteContext(shared));
    deleted.set_value();
    other.join();
    EXPECT_FALSE(m_zarn->ContextMap().Contains(shared));
}

TEST_F(ZarnGLTest, DeletingTheCallingThreadsOwnContext)
{
    m_gl->DeferDeleteTextures(true);
    EXPECT_TRUE(m_gl->DeleteContext(m_context));
    m_gl->Flush();
    EXPECT_EQ(m_gl->GetCurrentContext(), nullptr);
    m_context = nullptr;
    const Lines lines = m_board.TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("pelDeleteContext(", 0), 0u);
}

TEST_F(ZarnGLTest, UnloadedTablesAnswerDefaultsUntilLoadedAgain)
{
    EXPECT_EQ(m_gl->GetVideoType(), 1);
    m_board.TakeLines();
    m_gl->UnloadFunctionTable();
    EXPECT_EQ(m_zarn->CachedVideoType(), -1);
    EXPECT_EQ(m_gl->GetError(), static_cast<unsigned int>(GL_INVALID_OPERATION));
    EXPECT_TRUE(m_gl->SwapBuffers(nullptr));
    EXPECT_EQ(m_gl->GetVideoType(), -1);
    EXPECT_TRUE(m_board.TakeLines().empty());
    m_gl->LoadFunctionTable();
    EXPECT_EQ(m_gl->GetVideoType(), 1);
}

// A folder without the libraries: every operation answers its default.
TEST(ZarnGLDefaultsTest, MissingLibrariesGiveTheDefaults)
{
    TempDir empty;
    CZarnGL zarn(empty.path());
    CGL& gl = zarn;
    EXPECT_FALSE(zarn.RendererTable().Loaded());
    EXPECT_EQ(gl.CreateContext(0, nullptr), nullptr);
    EXPECT_EQ(gl.GetError(), static_cast<unsigned int>(GL_INVALID_OPERATION));
    EXPECT_EQ(gl.ClearErrorStack(5), 5) << "0x502 each time, so it counts to its limit";
    EXPECT_EQ(gl.GetString(GL_VERSION), nullptr);
    EXPECT_FALSE(gl.IsEnabled(GL_BLEND));
    EXPECT_FALSE(gl.IsList(1));
    EXPECT_FALSE(gl.IsTexture(1));
    EXPECT_EQ(gl.GenLists(1), 0u);
    EXPECT_EQ(gl.RenderMode(GL_RENDER), 0);
    EXPECT_EQ(gl.Begin(GL_LINES), 0x1C00);
    EXPECT_TRUE(gl.SwapBuffers(nullptr));
    EXPECT_TRUE(gl.DeleteContext(&zarn));
    EXPECT_FALSE(gl.MakeCurrent(&zarn, nullptr)) << "nothing was ever accepted";
    EXPECT_EQ(gl.GetCurrentContext(), &zarn);
    EXPECT_EQ(gl.Version(), nullptr);
    EXPECT_EQ(gl.Build(), 0);
    EXPECT_EQ(gl.GetVGESlot(nullptr), -1);
    EXPECT_TRUE(gl.DeleteAnimation(nullptr, nullptr));
    EXPECT_EQ(gl.CreateAnimation(nullptr, 4), nullptr);
    EXPECT_FALSE(gl.AnimFieldIncrement(nullptr, nullptr, 1));
    int value = 0;
    EXPECT_FALSE(gl.VideoStandard(&value));
    EXPECT_FALSE(gl.VideoStandard(1));
    EXPECT_TRUE(gl.HasVideoInput());
    EXPECT_FLOAT_EQ(gl.GetFrameRate(), 29.97f);
    EXPECT_FALSE(gl.VidTexStopStreamingPEL());
    gl.MakeCurrent(nullptr, nullptr);
}

// Without pelMakeCurrent a context counts as accepted only when the board
// accepted it last on this thread, which a library without the entry never
// does.
TEST_F(LeanZarnGLTest, WithoutTheEntryMakeCurrentIsTrueOnlyForTheAcceptedContext)
{
    void* other = m_gl->CreateContext(0, nullptr);
    EXPECT_FALSE(m_gl->MakeCurrent(other, nullptr));
    EXPECT_EQ(m_gl->GetCurrentContext(), other);
    EXPECT_TRUE(m_board.TakeLinesOf("pelMakeCurrent").empty());
    m_gl->DeleteContext(other);
}

} // namespace
} // namespace orvia::test
