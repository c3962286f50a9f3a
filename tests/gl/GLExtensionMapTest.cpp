// Extension and entry-point answers of one context, and their cache.

#include "gl/CGL.h"
#include "gl/ContextData.h"
#include "gl/ContextMap.h"
#include "gl/GLExtensionMap.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A CGL whose GetString(GL_EXTENSIONS) answers a fixed list and counts the
// questions.
class ExtensionStringGL : public CGL
{
public:
    explicit ExtensionStringGL(const char* extensions) : m_extensions(extensions) {}
    const unsigned char* GetString(unsigned int name) override
    {
        if (name != GL_EXTENSIONS)
            return nullptr;
        ++asked;
        return reinterpret_cast<const unsigned char*>(m_extensions.c_str());
    }
    int asked = 0;

private:
    std::string m_extensions;
};

struct WordCase
{
    const char* list;
    const char* name;
    bool present;
};

TEST(CGLExtensionMapTest, WholeWordsOnly)
{
    const WordCase cases[] = {
        {"GL_ARB_multitexture GL_EXT_fog_coord", "GL_ARB_multitexture", true},
        {"GL_ARB_multitexture GL_EXT_fog_coord", "GL_EXT_fog_coord", true},
        {"GL_ARB_multitexture_plus GL_EXT_fog_coord", "GL_ARB_multitexture", false},
        {"GL_ARB_multitexture_plus GL_ARB_multitexture", "GL_ARB_multitexture", true},
        {"XGL_ARB_multitexture", "GL_ARB_multitexture", false},
        {"GL_A GL_AB", "GL_AB", true},
        {"GL_AB", "GL_A", false},
        {"", "GL_A", false},
        {"GL_A ", "GL_A", true},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.name);
        EXPECT_EQ(CGLExtensionMap::ContainsWord(c.list, c.name), c.present);
    }
}

TEST(CGLExtensionMapTest, AnswersAreCachedAndAskedOnce)
{
    ExtensionStringGL owner("GL_ARB_multitexture GL_EXT_blend_minmax_extra");
    CContextMap map;
    map.GL(&owner);
    CContextData* data = map.ContextData(reinterpret_cast<void*>(0x100));
    ASSERT_NE(data, nullptr);
    CGLExtensionMap* extensions = data->ExtensionMap();
    ASSERT_NE(extensions, nullptr);

    // Names that are refused without looking at any string.
    EXPECT_FALSE(extensions->HasExtension(nullptr));
    EXPECT_FALSE(extensions->HasExtension(""));
    EXPECT_FALSE(extensions->HasExtension("GL_ARB_multitexture GL_EXT_x"));
    EXPECT_EQ(owner.asked, 0);
    EXPECT_EQ(extensions->CachedCount(), 0u);

    EXPECT_TRUE(extensions->HasExtension("GL_ARB_multitexture"));
    EXPECT_EQ(owner.asked, 1);
    EXPECT_FALSE(extensions->HasExtension("GL_EXT_blend_minmax"));
    EXPECT_EQ(extensions->CachedCount(), 2u);
    // Again: from the cache, also the negative answer.
    EXPECT_TRUE(extensions->HasExtension("GL_ARB_multitexture"));
    EXPECT_FALSE(extensions->HasExtension("GL_EXT_blend_minmax"));
    EXPECT_EQ(owner.asked, 1);
    EXPECT_EQ(extensions->CachedCount(), 2u);

    // Entry points are cached apart from extension names: an extension name
    // asked as a function never comes back as the cached "1".
    EXPECT_EQ(extensions->GetFunction(nullptr), nullptr);
    EXPECT_EQ(extensions->GetFunction(""), nullptr);
    orvia::GLProc notAnEntry = extensions->GetFunction("GL_ARB_multitexture");
    EXPECT_NE(reinterpret_cast<uintptr_t>(notAnEntry), 1u);
    EXPECT_EQ(extensions->GetFunction("GL_ARB_multitexture"), notAnEntry);
    orvia::GLProc entry = extensions->GetFunction("glActiveTextureARB");
    EXPECT_NE(entry, nullptr);
    EXPECT_EQ(extensions->GetFunction("glActiveTextureARB"), entry);
    EXPECT_EQ(extensions->CachedCount(), 4u);
    EXPECT_TRUE(extensions->HasExtension("GL_ARB_multitexture"));
}

TEST(CGLExtensionMapTest, WithoutAnOwnerTheGLStringIsEmpty)
{
    CGLExtensionMap orphan(nullptr);
    EXPECT_EQ(orphan.GL(), nullptr);
    EXPECT_FALSE(orphan.HasExtension("GL_ARB_multitexture"));
}

} // namespace
