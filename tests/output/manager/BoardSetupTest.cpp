// The board-setup side of the frame-buffer manager on this machine (the
// virtual output is its only output): an edited role table applied to the
// buffers, the settings key of one output, and the capability flags.

#include "core/preferences/Preferences.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using orvia::CFrameBufferMgr;

class BoardSetup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        Store().DeleteKey(QStringLiteral("Board Configs"));
        m_manager = std::make_unique<CFrameBufferMgr>(QStringList{QStringLiteral("orvia")});
        m_manager->SearchBoards();
        ASSERT_EQ(m_manager->GetCount(), 2) << "the canvas buffer and the virtual output";
    }
    void TearDown() override
    {
        m_manager.reset();
        Store().DeleteKey(QStringLiteral("Board Configs"));
    }
    static CRegistryStore& Store() { return orvia::ServiceOrDefault<CRegistryStore>(); }
    std::array<int32_t, 16> Roles() const
    {
        std::array<int32_t, 16> roles{};
        m_manager->GetOutputRoles(roles);
        return roles;
    }
    std::unique_ptr<CFrameBufferMgr> m_manager;
};

TEST_F(BoardSetup, ARoleTableMakesAndDeletesTheOutputsBuffers)
{
    struct Step
    {
        const char* what;
        int32_t role;        // asked for output 0
        bool changed;        // a buffer was made or deleted
        int32_t count;       // buffers afterwards
        int32_t storedRole;  // output 0's role afterwards
        int32_t storedChannel;
        const char* saved;   // its "USE" text in the settings
    };
    const Step steps[] = {
        {"unused", orvia::kRoleUnused, true, 1, orvia::kRoleUnused, 0, "UNUSED"},
        {"air again", orvia::kRoleAir, true, 2, orvia::kRoleAir, 0, "AIR"},
        {"the same role", orvia::kRoleAir, false, 2, orvia::kRoleAir, 0, "AIR"},
        {"made again", static_cast<int32_t>(0x80000000u | orvia::kRoleAir), true, 2, orvia::kRoleAir, 0, "AIR"},
        // The virtual output cannot serve downstream: its buffer goes and
        // the output is left unused.
        {"downstream", orvia::kRoleAir | orvia::kRoleDownstream, true, 1, orvia::kRoleUnused, -1, "UNUSED"},
        {"no role", orvia::kRoleNone, false, 1, orvia::kRoleNone, 0, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::array<int32_t, 16> pairs = Roles();
        pairs[0] = s.role;
        pairs[1] = 0;
        EXPECT_EQ(m_manager->ApplyRoleTable(pairs), s.changed);
        EXPECT_EQ(m_manager->GetCount(), s.count);
        EXPECT_EQ(m_manager->GetFrameBufferRole(0), s.storedRole);
        EXPECT_EQ(m_manager->GetOutputEntry(0).channel, s.storedChannel);
        // The table handed in says when an output could not take its role.
        EXPECT_EQ(pairs[0], s.storedChannel == -1 ? orvia::kRoleUnused : s.role);
        if (s.saved) {
            EXPECT_EQ(Store().GetString(QStringLiteral("Board Configs\\Board1"), QStringLiteral("USE"), {}),
                      QString::fromLatin1(s.saved));
        }
        if (s.count == 2) {
            orvia::CFrameBuffer* output = m_manager->FindFrameBufferById(0);
            ASSERT_NE(output, nullptr);
            EXPECT_EQ(output->GetNumber(), 1);
            EXPECT_EQ(output->GetOutputKind(), CFrameBufferMgr::kKindVirtual);
            EXPECT_EQ(m_manager->GetCurrentNumber(), 1) << "the output is selected";
        } else {
            EXPECT_EQ(m_manager->FindFrameBufferById(0), nullptr);
        }
    }
}

TEST_F(BoardSetup, AnOutputsSettingsKeyKeepsItsOwnValuesWhenTheTableIsSaved)
{
    // Every output's key is saved after the search; one taken away is missing.
    Store().DeleteKey(QStringLiteral("Board Configs\\Board5"));
    EXPECT_FALSE(m_manager->OpenBoardConfigKey(5, false));
    EXPECT_FALSE(m_manager->OpenBoardConfigKey(9, true)) << "no such output";
    EXPECT_FALSE(m_manager->OpenBoardConfigKey(-1, true));
    const std::optional<QString> made = m_manager->OpenBoardConfigKey(5, true);
    ASSERT_TRUE(made);
    EXPECT_TRUE(Store().KeyExists(*made));
    const std::optional<QString> key = m_manager->OpenBoardConfigKey(1, false);
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, QStringLiteral("Board Configs\\Board1"));
    Store().SetDword(*key, QStringLiteral("PIXEL ASPECT FOR GRAPHICS IMPORT"), 1);
    m_manager->SaveBoardConfigs();
    EXPECT_EQ(Store().GetDword(*key, QStringLiteral("PIXEL ASPECT FOR GRAPHICS IMPORT"), 0), 1u);
    EXPECT_EQ(Store().GetString(*key, QStringLiteral("USE"), {}), QStringLiteral("AIR"));
}

TEST_F(BoardSetup, CapabilityFlagsOfAnOutputWithAndWithoutItsBuffer)
{
    EXPECT_EQ(m_manager->GetOutputCapabilityFlags(0), 895u) << "the virtual output's buffer";
    EXPECT_EQ(m_manager->GetOutputCapabilityFlags(1), 895u) << "no board: an unknown mode";
    EXPECT_EQ(m_manager->GetOutputCapabilityFlags(12), 895u);
    std::array<int32_t, 16> pairs = Roles();
    pairs[0] = orvia::kRoleUnused;
    m_manager->ApplyRoleTable(pairs);
    EXPECT_EQ(m_manager->GetOutputCapabilityFlags(0), 895u) << "the virtual output's mode 4095 without a buffer";
}

// The default cut effects stored last reach the virtual output at the
// board search (this machine has no hardware outputs to count).
TEST(BoardSearchLocks, TheStoredDefaultCutEffectsReachTheVirtualOutput)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.DeleteKey(QStringLiteral("Board Configs"));
    store.DeleteKey(QStringLiteral("CutEffects"));
    store.SetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN"), QStringLiteral("Dissolve"));
    store.SetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT OUT"), QStringLiteral("Push"));
    CFrameBufferMgr manager(QStringList{QStringLiteral("orvia")});
    manager.SearchBoards();
    orvia::CFrameBuffer* output = manager.FindFrameBuffer(1);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetDefaultEffectIn(), QStringLiteral("Dissolve"));
    EXPECT_EQ(output->GetDefaultEffectOut(), QStringLiteral("Push"));
    EXPECT_EQ(manager.FindFrameBuffer(0)->GetDefaultEffectIn(), QString()) << "never the canvas buffer";
    store.DeleteKey(QStringLiteral("CutEffects"));
    store.DeleteKey(QStringLiteral("Board Configs"));
}

// The VGE locks the manager was made with are cleared by the board search.
TEST(BoardSearchLocks, TheSearchClearsTheVgeLocks)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
    orvia::CPreferences preferences;
    preferences.Set(orvia::PrefInt::Vge1Lock, 4);
    preferences.Set(orvia::PrefInt::Vge3Lock, 9);
    const orvia::ScopedService<orvia::CPreferences> installed(&preferences);
    CFrameBufferMgr manager(QStringList{QStringLiteral("orvia")});
    EXPECT_EQ(manager.GetVgeLock(0), 4);
    manager.SearchBoards();
    for (int32_t i = 0; i < CFrameBufferMgr::kVgeLocks; ++i)
        EXPECT_EQ(manager.GetVgeLock(i), 0) << i;
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
}

} // namespace
