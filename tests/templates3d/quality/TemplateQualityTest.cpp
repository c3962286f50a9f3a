// 3D templates in quality mode share the process's quality and alpha-map
// programs: the first user builds them, the last takes them away, a level
// change rebuilds only the quality filter, and a template whose programs
// did not link is never counted, so turning it off takes nothing from the
// templates that use them.

#include "templates3d/RecordBytes.h"
#include "templates3d/Templates3dTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputTarget.h"
#include "scene/ports/RenderRoles.h"
#include "templates3d/quality/TemplateQualityShare.h"
#include "templates3d/template/Template3D.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace orvia::test {
namespace {

class FakeProgram : public IOutputProgram
{
public:
    bool Use() override { return true; }
    void Stop() override {}
    bool IsInUse() const override { return false; }
    void SetUniform(const char*, int32_t) override {}
    void SetUniform4(const char*, const int32_t[4]) override {}
    void SetUniformFloat(const char*, float) override {}
};

// Programs made by the test: counted by kind, failing for the kinds named.
class TemplateQuality : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kept = orvia::ServiceOrDefault<TemplateQualityShare>().ReplaceMaker([this](CFilterProgram::Kind kind) {
            ++m_built[kind];
            return m_failing.count(kind) ? nullptr : std::unique_ptr<IOutputProgram>(new FakeProgram);
        });
    }
    void TearDown() override
    {
        m_templates.clear();
        orvia::ServiceOrDefault<TemplateQualityShare>().ReplaceMaker(m_kept);
    }
    C3DTemplate& NewTemplate()
    {
        // Drawn as one block of text: quality is for such templates.
        m_templates.push_back(std::make_unique<C3DTemplate>());
        m_templates.back()->SetAnimateElements(false);
        return *m_templates.back();
    }
    static TemplateQualityShare& Share() { return orvia::ServiceOrDefault<TemplateQualityShare>(); }

    TemplateQualityShare::Maker m_kept;
    std::map<CFilterProgram::Kind, int> m_built;
    std::set<CFilterProgram::Kind> m_failing;
    std::vector<std::unique_ptr<C3DTemplate>> m_templates;
};

TEST_F(TemplateQuality, TheProgramsLiveWhileATemplateUsesThem)
{
    C3DTemplate& a = NewTemplate();
    C3DTemplate& b = NewTemplate();
    EXPECT_TRUE(a.SetQualityMode(true, C3DTemplate::kQualityEightSamples));
    EXPECT_TRUE(b.SetQualityMode(true, C3DTemplate::kQualityEightSamples));
    EXPECT_EQ(Share().UserCount(), 2);
    EXPECT_EQ(m_built[CFilterProgram::Kind::Quality8x], 1) << "built once for both";
    EXPECT_EQ(a.GetQualityLevel(), 2);

    EXPECT_TRUE(a.SetQualityMode(false, 0));
    EXPECT_FALSE(a.IsQualityMode());
    EXPECT_EQ(Share().UserCount(), 1);
    EXPECT_NE(Share().QualityProgram(), nullptr);
    EXPECT_NE(Share().AlphaMapProgram(), nullptr);
    a.SetQualityMode(false, 0);
    EXPECT_EQ(Share().UserCount(), 1) << "turned off twice, counted off once";

    b.SetQualityMode(false, 0);
    EXPECT_EQ(Share().UserCount(), 0);
    EXPECT_EQ(Share().QualityProgram(), nullptr);
    EXPECT_EQ(Share().AlphaMapProgram(), nullptr);
}

TEST_F(TemplateQuality, ALevelChangeRebuildsOnlyTheQualityFilter)
{
    C3DTemplate& a = NewTemplate();
    a.SetQualityMode(true, 12345);
    EXPECT_EQ(a.GetQualityLevel(), 2) << "an unknown code turns on at 8 samples";
    EXPECT_TRUE(a.SetQualityMode(true, C3DTemplate::kQualityFourSamples));
    EXPECT_EQ(a.GetQualityLevel(), 1);
    EXPECT_EQ(Share().SampleCode(), C3DTemplate::kQualityFourSamples);
    EXPECT_EQ(m_built[CFilterProgram::Kind::Quality4x], 1);
    EXPECT_EQ(m_built[CFilterProgram::Kind::AlphaMap], 1);
    EXPECT_EQ(Share().UserCount(), 1) << "a second switch on only changes the level";
}

TEST_F(TemplateQuality, QualityIsRefusedWhileTheGlyphsAnimateOnTheirOwn)
{
    C3DTemplate& a = NewTemplate();
    a.SetAnimateElements(true);
    EXPECT_TRUE(a.SetQualityMode(true, C3DTemplate::kQualityEightSamples));
    EXPECT_FALSE(a.IsQualityMode());
    EXPECT_EQ(Share().UserCount(), 0);
    EXPECT_TRUE(m_built.empty());
}

TEST_F(TemplateQuality, AProgramThatDoesNotLinkCountsNoUserAndTurnsQualityOff)
{
    const CFilterProgram::Kind failures[] = {CFilterProgram::Kind::Quality8x, CFilterProgram::Kind::AlphaMap};
    for (const CFilterProgram::Kind failing : failures) {
        SCOPED_TRACE(CFilterProgram::FileOf(failing));
        m_failing = {failing};
        C3DTemplate& broken = NewTemplate();
        EXPECT_TRUE(broken.SetQualityMode(true, C3DTemplate::kQualityEightSamples));
        EXPECT_FALSE(broken.IsQualityMode());
        EXPECT_FALSE(broken.IsQualityCounted());
        EXPECT_EQ(Share().UserCount(), 0);
        EXPECT_EQ(Share().QualityProgram(), nullptr) << "nothing half built is kept";
        EXPECT_EQ(Share().AlphaMapProgram(), nullptr);

        // Another template builds them; the broken one going off takes
        // nothing from it.
        m_failing.clear();
        C3DTemplate& working = NewTemplate();
        working.SetQualityMode(true, C3DTemplate::kQualityEightSamples);
        broken.SetQualityMode(false, 0);
        EXPECT_EQ(Share().UserCount(), 1);
        EXPECT_NE(Share().QualityProgram(), nullptr);
        working.SetQualityMode(false, 0);
    }
}

TEST_F(TemplateQuality, AFailedLevelChangeLeavesTheSlotEmptyAndAGoneTemplateUncounted)
{
    {
        C3DTemplate& a = NewTemplate();
        a.SetQualityMode(true, C3DTemplate::kQualityEightSamples);
        m_failing = {CFilterProgram::Kind::Quality4x};
        a.SetQualityMode(true, C3DTemplate::kQualityFourSamples);
        EXPECT_EQ(Share().QualityProgram(), nullptr);
        EXPECT_EQ(Share().UserCount(), 1);
    }
    // A counted template that goes away is counted off.
    m_templates.clear();
    EXPECT_EQ(Share().UserCount(), 0);
    EXPECT_EQ(Share().AlphaMapProgram(), nullptr);
}

TEST_F(TemplateQuality, ALoadedTemplateInQualityModeCountsAgainOrKeepsItsSetting)
{
    C3DTemplate& source = NewTemplate();
    source.SetQualityMode(true, C3DTemplate::kQualityFourSamples);
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { source.Serialize(ar); });
    source.SetQualityMode(false, 0);

    CSceneGraph scene(false);
    const auto load = [&] {
        auto* loaded = new C3DTemplate;
        auto* node = new CNode(loaded, &scene, true);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        LoadRecord(stored, [&](CArchive& ar) { loaded->Serialize(ar); });
        EXPECT_TRUE(loaded->IsQualityMode());
        static_cast<CPrimitive*>(loaded)->ResetEffects();
        return loaded;
    };
    C3DTemplate* loaded = load();
    EXPECT_TRUE(loaded->IsQualityCounted());
    EXPECT_EQ(Share().UserCount(), 1);
    EXPECT_EQ(Share().SampleCode(), C3DTemplate::kQualityFourSamples);
    loaded->SetQualityMode(false, 0);

    // Where the programs cannot be built the loaded setting stays as stored.
    m_failing = {CFilterProgram::Kind::Quality4x};
    C3DTemplate* unbuilt = load();
    EXPECT_TRUE(unbuilt->IsQualityMode());
    EXPECT_EQ(unbuilt->GetQualityLevel(), 1);
    EXPECT_FALSE(unbuilt->IsQualityCounted());
    EXPECT_EQ(Share().UserCount(), 0);
    scene.Clear(CSceneGraph::kClearAll);
}

TEST_F(TemplateQuality, OnlyACountedTemplateGoesThroughTheScenesFilterPass)
{
    // As the scene's render pass finds the template's role.
    C3DTemplate& on = NewTemplate();
    C3DTemplate& failed = NewTemplate();
    auto role = [](C3DTemplate& t) { return dynamic_cast<ITemplateRenderRole*>(static_cast<CPrimitive*>(&t)); };
    ASSERT_NE(role(on), nullptr);
    EXPECT_FALSE(role(on)->DrawsThroughFilterPass());
    EXPECT_TRUE(on.SetQualityMode(true, C3DTemplate::kQualityFourSamples));
    EXPECT_TRUE(role(on)->DrawsThroughFilterPass());
    // Drawn as one piece either way, and ready once initialised.
    EXPECT_TRUE(role(on)->DrawsAsOnePiece());
    EXPECT_FALSE(role(on)->OrdersChildrenSeparately());
    EXPECT_TRUE(role(on)->PassesCheck());
    // A template whose programs did not link draws as it did, not filtered.
    m_failing.insert(CFilterProgram::Kind::Quality8x);
    EXPECT_TRUE(on.SetQualityMode(false, 0));
    failed.SetQualityMode(true, C3DTemplate::kQualityEightSamples);
    EXPECT_FALSE(failed.IsQualityCounted());
    EXPECT_FALSE(role(failed)->DrawsThroughFilterPass());
    // Without a draw there is no matrix for the alpha map.
    double matrix[16];
    EXPECT_FALSE(role(on)->GetFilterModelview(matrix));
}

} // namespace
} // namespace orvia::test
