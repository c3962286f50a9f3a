// The EGL client extensions' entries, read without a display: each entry is
// there exactly when its extension is listed, the display opens through
// them, and extension lists match whole words only.

#include "platform/egl/EglClientEntries.h"
#include "platform/egl/EglDisplay.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

namespace orvia::test::eglcliententries {

TEST(EglClientEntries, EachEntryIsThereExactlyWhenItsExtensionIsListed)
{
    const EglClientEntries& client = EglClientEntries::Load();
    EXPECT_EQ(&client, &EglClientEntries::Load()) << "read once";
    ASSERT_FALSE(client.extensions.empty()) << "the test machines' EGL lists client extensions";
    const struct
    {
        const char* extension;
        const void* entry;
    } entries[] = {
        {"EGL_EXT_platform_base", reinterpret_cast<const void*>(client.GetPlatformDisplayEXT)},
        {"EGL_EXT_device_enumeration", reinterpret_cast<const void*>(client.QueryDevicesEXT)},
    };
    for (const auto& e : entries)
        EXPECT_EQ(e.entry != nullptr, client.HasExtension(e.extension)) << e.extension;
}

TEST(EglClientEntries, TheDisplayOpensThroughThem)
{
    const EglClientEntries& client = EglClientEntries::Load();
    EglDisplay& display = ServiceOrDefault<EglDisplay>();
    ASSERT_TRUE(display.IsValid()) << display.Error();
    if (display.GetPlatform() != EglDisplay::Platform::Default) {
        EXPECT_NE(client.GetPlatformDisplayEXT, nullptr) << EglDisplay::PlatformName(display.GetPlatform());
    }
    if (display.GetPlatform() == EglDisplay::Platform::Device) {
        EXPECT_NE(client.QueryDevicesEXT, nullptr);
    }
}

TEST(EglClientEntries, ListsMatchWholeWordsOnly)
{
    const struct
    {
        const char* list;
        const char* name;
        bool listed;
    } cases[] = {
        {"OpenGL OpenGL_ES", "OpenGL", true},
        {"OpenGL_ES", "OpenGL", false},
        {"EGL_EXT_a EGL_EXT_ab", "EGL_EXT_ab", true},
        {"EGL_EXT_ab", "EGL_EXT_a", false},
        {"xEGL_EXT_a", "EGL_EXT_a", false},
        {"", "EGL_EXT_a", false},
        {nullptr, "EGL_EXT_a", false},
        {"EGL_EXT_a", "", false},
        {"EGL_EXT_a", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListsToken(c.list, c.name), c.listed) << (c.list ? c.list : "(null)") << " / "
                                                        << (c.name ? c.name : "(null)");
}

} // namespace orvia::test::eglcliententries
