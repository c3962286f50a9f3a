// Textures and display lists given back through the maker that made them
// (the glyph pages of text windows, their text blocks' lists, a 2D image's
// list, an animated character's texture): a host driver's at once on a
// context of the share group and through the deferred-deletion queue off
// one; a test GL's through it while it is the thread's, never through the
// driver.

#include "render/RenderTestSupport.h"

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLHeaders.h"
#include "render/GLObjectRelease.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using orvia::GLDeletionQueue;
using orvia::GLObjectMaker;

class GLObjectMakerTest : public orvia::test::RenderGLTest
{
};

struct MadeObjects
{
    GLuint texture = 0;
    GLuint lists = 0;
};

MadeObjects MakeObjects(CGL& gl)
{
    MadeObjects made;
    gl.GenTextures(1, &made.texture);
    gl.BindTexture(GL_TEXTURE_2D, made.texture);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    made.lists = gl.GenLists(2);
    for (GLuint list = made.lists; list < made.lists + 2; ++list) {
        gl.NewList(list, GL_COMPILE);
        gl.EndList();
    }
    return made;
}

TEST_F(GLObjectMakerTest, HostObjectsGoAtOnceOnAContextAndThroughTheQueueOffOne)
{
    orvia::EglContext* context = UseContext(16, 16);
    ASSERT_NE(context, nullptr);
    CGL* host = GL(ContextTypeCurrent);
    const GLObjectMaker maker = GLObjectMaker::Of(host);
    EXPECT_TRUE(maker.host);
    for (const bool onContext : {true, false}) {
        SCOPED_TRACE(onContext ? "on the context" : "off it");
        ASSERT_TRUE(context->MakeCurrent());
        const MadeObjects made = MakeObjects(*host);
        ASSERT_TRUE(glIsTexture(made.texture));
        ASSERT_TRUE(glIsList(made.lists + 1));
        if (!onContext) {
            ASSERT_TRUE(context->DoneCurrent());
        }
        const size_t pending = orvia::ServiceOrDefault<GLDeletionQueue>().Pending();
        orvia::ReleaseTexturesOf(maker, &made.texture, 1);
        orvia::ReleaseDisplayListsOf(maker, made.lists, 2);
        EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), pending + (onContext ? 0 : 2));
        if (!onContext) {
            ASSERT_TRUE(context->MakeCurrent());   // drains the queue
        }
        EXPECT_FALSE(glIsTexture(made.texture));
        EXPECT_FALSE(glIsList(made.lists));
        EXPECT_FALSE(glIsList(made.lists + 1));
    }
}

TEST_F(GLObjectMakerTest, ATestGLsNamesGoThroughItAndNeverToTheDriver)
{
    orvia::test::RecordingGL recording;
    const GLObjectMaker maker = GLObjectMaker::Of(&recording);
    EXPECT_FALSE(maker.host);
    const uint32_t texture = 7;
    const size_t pending = orvia::ServiceOrDefault<GLDeletionQueue>().Pending();
    // Not the thread's GL: nothing of the share group to delete.
    orvia::ReleaseTexturesOf(maker, &texture, 1);
    orvia::ReleaseDisplayListsOf(maker, 3, 1);
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), pending);
    EXPECT_TRUE(recording.Calls().empty());
    // The thread's GL: through it.
    orvia::RegisterGLObjects(&recording, &recording, &recording, &recording, &recording);
    orvia::SetCurrentContextType(ContextTypeWin);
    orvia::ReleaseTexturesOf(maker, &texture, 1);
    orvia::ReleaseDisplayListsOf(maker, 3, 1);
    const auto calls = recording.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("DeleteTextures", 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("DeleteLists", 0) == 0; }),
              1);
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), pending);
    CDualGL::Register();
}

} // namespace
