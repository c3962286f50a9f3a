// The metadata rules of one image, edited through the metadata library: the
// library is told the image and its rules under the texture's key, and each
// of the scene's update destinations, labelled "name (number)" as a
// template field of that number (kind 1026) or by its name alone (kind 24);
// after the dialog the destinations are taken back and the rules the library
// holds are handed back. A library without its dialog is reported.

#include "ui/properties/XmpRulesEditor.h"

#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "scene/ports/XmpRuleRoles.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"
#include "views/MfcglView.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// An element the scene's rules may write to.
class XmpEditorTestTarget : public orvia::test::TestPrimitive, public orvia::IXmpTargetRole
{
public:
    XmpEditorTestTarget(const QString& guid, int32_t number) : TestPrimitive(orvia::ptype::Image2D)
    {
        SetPropertyKey(guid);
        SetTemplateNumber(number);
    }
    Kind GetXmpTargetKind(const QString&) const override { return Kind::kRowBased; }
    QString GetXmpText(const QString&) const override { return {}; }
    void SetXmpText(const QString&, const QString&) override {}
    QString GetXmpElementName(const QString&) const override { return {}; }
};

class XmpEditorTestLibrary : public orvia::IXmpRuleLibrary
{
public:
    int32_t AddScene() override { return 5; }
    void DeleteScene(int32_t) override {}
    int32_t ParseRules(int32_t, const QString&, orvia::XmpRuleArray&) override { return 0; }
    int32_t GetRules(int32_t, const QString&, orvia::XmpRuleArray&) override { return 0; }
    int32_t SetMetaData(int32_t, const QString& file, const QString& key, const QString&) override
    {
        calls.push_back(QStringLiteral("SetMetaData ") + file + QLatin1Char(' ') + key);
        return 1;
    }
    int32_t SetRulesXml(int32_t, const QString& key, const QString& rules) override
    {
        calls.push_back(QStringLiteral("SetRulesXML ") + key + QLatin1Char(' ') + rules);
        return 1;
    }
    int32_t AddDestination(int32_t, const QString& label, const QString& value, int32_t kind) override
    {
        destinations.emplace_back(label, value, kind);
        return 1;
    }
    int32_t SetRulesDialog(int32_t, const QString& key) override
    {
        calls.push_back(QStringLiteral("SetRulesDialog ") + key);
        return shown;
    }
    QString GetRulesXml(int32_t, const QString&) override { return QStringLiteral("<rules edited=\"1\"/>"); }
    int32_t DeleteDestination(int32_t, const QString& value) override
    {
        taken.push_back(value);
        return 1;
    }
    std::vector<QString> calls;
    std::vector<std::tuple<QString, QString, int32_t>> destinations;
    std::vector<QString> taken;
    int32_t shown = 1;
};

class XmpRulesEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        image = Add(new orvia::test::TestPrimitive(orvia::ptype::WavefrontObject), QStringLiteral("Logo"));
        Add(new XmpEditorTestTarget(QStringLiteral("{11111111-0000-0000-0000-000000000001}"), 3),
            QStringLiteral("Headline"));
        Add(new XmpEditorTestTarget(QStringLiteral("22222222-0000-0000-0000-000000000002"), 0),
            QStringLiteral("Strap"));
    }
    void TearDown() override { scene.Clear(CSceneGraph::kClearAll); }
    CNode* Add(CPrimitive* primitive, const QString& name)
    {
        auto* node = new CNode(primitive, &scene, true);
        node->SetName(name);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }

    CSceneGraph scene{false};
    CNode* image = nullptr;
};

TEST_F(XmpRulesEditorTest, DestinationsAreLabelledByNumberOrByNameAndTakenBackAfterTheDialog)
{
    XmpEditorTestLibrary library;
    orvia::ScopedService<orvia::IXmpRuleLibrary> installed(&library);
    CMfcglView view(nullptr);
    const std::optional<QString> edited = orvia::ui::EditXmpRules(*image, view, QStringLiteral("/pictures/logo.png"),
                                                                  QStringLiteral("Logo-{1,0}"), QStringLiteral("<rules/>"));
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(*edited, QStringLiteral("<rules edited=\"1\"/>"));
    EXPECT_EQ(library.calls, (std::vector<QString>{QStringLiteral("SetMetaData /pictures/logo.png Logo-{1,0}"),
                                                   QStringLiteral("SetRulesXML Logo-{1,0} <rules/>"),
                                                   QStringLiteral("SetRulesDialog Logo-{1,0}")}));
    const QString headline = QStringLiteral("{11111111-0000-0000-0000-000000000001}");
    const QString strap = QStringLiteral("{22222222-0000-0000-0000-000000000002}");
    EXPECT_EQ(library.destinations,
              (std::vector<std::tuple<QString, QString, int32_t>>{{QStringLiteral("Headline (3)"), headline, 1026},
                                                                  {QStringLiteral("Strap"), strap, 24}}));
    EXPECT_EQ(library.taken, (std::vector<QString>{headline, strap}));
}

TEST_F(XmpRulesEditorTest, ALibraryWithoutItsDialogIsReported)
{
    XmpEditorTestLibrary library;
    library.shown = orvia::kXmpLibraryMissing;
    orvia::ScopedService<orvia::IXmpRuleLibrary> installed(&library);
    CMfcglView view(nullptr);
    orvia::PromptCollector prompts;
    (void)orvia::ui::EditXmpRules(*image, view, QStringLiteral("/pictures/logo.png"), QStringLiteral("Logo-{1,0}"), {});
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.contains(QStringLiteral("liborvia-metadata.so")));
    EXPECT_TRUE(prompts.Records()[0].text.contains(QStringLiteral("not valid")));
    EXPECT_EQ(library.taken.size(), 2u) << "the destinations are taken back all the same";
}

} // namespace
