// The application's registrations of primitive kinds: after start-up every id
// of the type table is made by the factory, listed as not built yet, or names
// no class - exactly one of the three.

#include "app/PrimitiveKinds.h"

#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "transitions/TransitionConditionContent.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Ids of the type table that name no class.
const std::set<int32_t> kNoClass = {15, 21, 23, 25, 31, 33, 34, 40};

TEST(PrimitiveKinds, EveryIdIsMadePendingOrClassless)
{
    orvia::RegisterPrimitiveKinds();
    const orvia::PrimitiveFactory& factory = orvia::ServiceOrDefault<orvia::PrimitiveFactory>();
    for (int32_t id = 0; id <= orvia::ptype::kLastTypeId; ++id) {
        SCOPED_TRACE(id);
        const bool pending = orvia::PrimitiveFactory::FindPending(id) != nullptr;
        const bool classless = kNoClass.count(id) != 0;
        std::unique_ptr<CPrimitive> made(CSceneGraph::CreatePrimitive(id));
        // A kind that has a maker must leave the table of pending kinds.
        EXPECT_FALSE(pending && factory.HasMaker(id));
        EXPECT_EQ(int(made != nullptr) + int(pending) + int(classless), 1);
        if (made) {
            // Both plug-in ids make the same class, which stores itself as 32.
            EXPECT_EQ(made->GetTypeId(), id == orvia::ptype::PluginExObject ? orvia::ptype::PluginObject : id);
        }
    }
}

TEST(PrimitiveKinds, TheKindsBuiltAreRegistered)
{
    orvia::RegisterPrimitiveKinds();
    for (int32_t id : {orvia::ptype::Image2D, orvia::ptype::TextWindow, orvia::ptype::AnimatedElement,
                       orvia::ptype::ClockTimer, orvia::ptype::Flipbook, orvia::ptype::AutoSpacingGroup,
                       orvia::ptype::Loop, orvia::ptype::Pause, orvia::ptype::SDMix, orvia::ptype::ITVEvent,
                       orvia::ptype::Media, orvia::ptype::SplineWindow}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(orvia::ServiceOrDefault<orvia::PrimitiveFactory>().HasMaker(id));
    }
}

// A primitive record that carries a content condition (flag 0x200000) loads
// with the maker the application registers; the condition checks the
// primitive's own scene afterwards.
TEST(PrimitiveKinds, RecordsWithAContentConditionLoad)
{
    orvia::RegisterPrimitiveKinds();
    CPrimitive source;
    auto condition = std::make_unique<CTransitionConditionContent>();
    condition->SetNames("Headline");
    condition->SetContent(QStringLiteral("BREAKING"));
    condition->SetCompareFunctionType(3);
    source.SetContentCondition(std::move(condition));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        source.Serialize(ar);
        ar.Close();
    }
    const auto bytes = file.GetData();
    const std::vector<uint8_t> stored(bytes.begin(), bytes.end());

    CMemFile input(std::span<const uint8_t>(stored.data(), stored.size()));
    CArchive ar(&input, CArchive::load);
    CPrimitive loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.GetLoadedRecordVersion(), 27);
    auto* read = dynamic_cast<CTransitionConditionContent*>(loaded.GetContentCondition());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetNames(), "Headline");
    EXPECT_EQ(read->GetContent(), QStringLiteral("BREAKING"));
    EXPECT_EQ(read->GetCompareFunctionType(), 3);
    EXPECT_TRUE(read->GetCheckScenesInternal());
}

} // namespace
