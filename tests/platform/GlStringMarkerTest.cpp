// Timed log lines reach a GL debugger's marker call: once the GL layer has
// handed the logger the driver's marker call, a timed line on a thread with
// an Orvia context current goes to it, also with logging off; without a
// current context, or once no call is handed over, nothing is marked.

#include "EglTestSupport.h"

#include "platform/log/GlStringMarker.h"
#include "platform/log/Logger.h"
#include "platform/egl/ScopedContext.h"

#include <string>
#include <thread>
#include <vector>

namespace orvia::test::glstringmarker {

std::vector<std::string>& Marked()
{
    static std::vector<std::string> marked;
    return marked;
}

void RecordMarker(int32_t length, const void* text)
{
    Marked().emplace_back(static_cast<const char*>(text), static_cast<size_t>(length));
}

class GlStringMarkerTest : public EglTest
{
protected:
    void SetUp() override
    {
        EglTest::SetUp();
        Marked().clear();
    }
    void TearDown() override
    {
        SetGlStringMarker(nullptr);
        EglTest::TearDown();
    }
};

TEST_F(GlStringMarkerTest, ATimedLineGoesToTheHandedMarkerOnAThreadWithAContext)
{
    std::unique_ptr<EglContext> context = MakeContext(4, 4);
    ASSERT_TRUE(context);
    CLogger logger;   // logging off
    SetGlStringMarker(&RecordMarker);
    EXPECT_EQ(CurrentGlStringMarker(), nullptr) << "no context is current yet";
    {
        ScopedContext scope(context.get());
        ASSERT_TRUE(scope);
        EXPECT_EQ(CurrentGlStringMarker(), &RecordMarker);
        EXPECT_FALSE(logger.LogTimed("Scene", "Render Node (%s)", "Title"));
        // Another thread has no context of its own.
        std::thread([] { EXPECT_EQ(CurrentGlStringMarker(), nullptr); }).join();
    }
    EXPECT_EQ(CurrentGlStringMarker(), nullptr);
    ASSERT_EQ(Marked().size(), 1u);
    EXPECT_EQ(Marked()[0].rfind("Render Node (Title)", 0), 0u) << Marked()[0];
}

TEST_F(GlStringMarkerTest, NoMarkerOnceTheGlLayerHandsNone)
{
    std::unique_ptr<EglContext> context = MakeContext(4, 4);
    ASSERT_TRUE(context);
    ScopedContext scope(context.get());
    SetGlStringMarker(&RecordMarker);
    SetGlStringMarker(nullptr);
    EXPECT_EQ(CurrentGlStringMarker(), nullptr);
    // Turned on again without a call handed over: still nothing to call.
    EnableGlStringMarkers(true);
    EXPECT_EQ(CurrentGlStringMarker(), nullptr);
    CLogger logger;
    EXPECT_FALSE(logger.LogTimed("Scene", "unmarked"));
    EXPECT_TRUE(Marked().empty());
}

} // namespace orvia::test::glstringmarker
