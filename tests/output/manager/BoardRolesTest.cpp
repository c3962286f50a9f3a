// The frame-buffer manager's role table as the hardware sheet reads and
// applies it: outputs the search made without stored roles read as AIR on
// the free output slots (so that applying the table keeps them), an output
// set UNUSED loses its frame buffer, and what a board kind offers the
// settings page (standards, genlock sources, rows).

#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "platform/registry/RegistryStore.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace board_roles_test {

using orvia::CFrameBufferMgr;

class BoardRoles : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        orvia::test::SceneTest::SetUp();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
        m_manager = std::make_unique<CFrameBufferMgr>();
        ASSERT_EQ(m_manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        for (int32_t index = 0; index < 3; ++index)
            ASSERT_NE(m_manager->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index), nullptr);
    }
    void TearDown() override
    {
        m_manager.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
        orvia::test::SceneTest::TearDown();
    }
    std::unique_ptr<CFrameBufferMgr> m_manager;
};

TEST_F(BoardRoles, OutputsWithoutStoredRolesReadAsAirAndSurviveAnApply)
{
    orvia::BoardRoleTable roles{};
    m_manager->GetRoles(roles);
    EXPECT_EQ(roles[0].role, orvia::kRoleAir);
    EXPECT_EQ(roles[0].slot, 0);
    EXPECT_EQ(roles[1].role, orvia::kRoleAir);
    EXPECT_EQ(roles[1].slot, 1);
    EXPECT_EQ(roles[2].role, orvia::kRoleAir);
    EXPECT_EQ(roles[2].slot, -1) << "two output slots only";
    EXPECT_EQ(roles[3].role, orvia::kRoleUnused) << "no frame buffer";

    roles[1] = {orvia::kRoleUnused, -1};
    EXPECT_TRUE(m_manager->ApplyRoles(roles));
    EXPECT_EQ(m_manager->FindFrameBufferById(1), nullptr);
    EXPECT_NE(m_manager->FindFrameBufferById(0), nullptr);
    EXPECT_NE(m_manager->FindFrameBufferById(2), nullptr) << "kept";
    EXPECT_EQ(roles[1].role, orvia::kRoleUnused);
    EXPECT_EQ(roles[0].role, orvia::kRoleAir);
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetString(QStringLiteral("Board Configs\\Board2"), QStringLiteral("USE"), {}),
              QStringLiteral("UNUSED"));
    EXPECT_FALSE(m_manager->ApplyRoles(roles)) << "nothing more to change";
}

TEST_F(BoardRoles, BoardKindsOfferTheirStandardsAndSources)
{
    EXPECT_TRUE(CFrameBufferMgr::OffersSDStandards(CFrameBufferMgr::kKindSd));
    EXPECT_FALSE(CFrameBufferMgr::OffersHDStandards(CFrameBufferMgr::kKindSd));
    EXPECT_TRUE(CFrameBufferMgr::OffersHDStandards(CFrameBufferMgr::kKindHd));
    EXPECT_TRUE(CFrameBufferMgr::OffersCanvasStandard(CFrameBufferMgr::kKindGpu));
    EXPECT_FALSE(CFrameBufferMgr::OffersSDStandards(CFrameBufferMgr::kKindVirtual));
    EXPECT_EQ(CFrameBufferMgr::GetReferenceMask(2816), 0xF);
    EXPECT_EQ(CFrameBufferMgr::GetReferenceMask(3072), 0x1F);
    EXPECT_EQ(CFrameBufferMgr::GetReferenceMask(4095), 0);
    EXPECT_EQ(m_manager->GetControlMask(0), 0u) << "no board behind the entry";
    EXPECT_FALSE(m_manager->IsStereoAvailable());
    uint32_t code = 0;
    EXPECT_FALSE(m_manager->GetProductCode(0, &code));
}

} // namespace board_roles_test
