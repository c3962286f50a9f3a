// The definitions of the objects' internal named properties: the standard
// ones registered with the plug-in host's property service as the program
// does at start-up, and the render options registered while a message's
// objects are read (the document's IPluginProperties calls) and removed
// again afterwards.

#include "models3d/primitive/StandardProperties.h"
#include "platform/dispatch/Variant.h"
#include "plugins/properties/PluginPropertyService.h"
#include "scene/graph/SceneGraph.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvia::plugins::definitions_test {
namespace {

using Kind = PropertyDefinition;

class PropertyDefinitionsTest : public test::SceneTest
{
protected:
    CPluginPropertyService m_service;
};

TEST_F(PropertyDefinitionsTest, TheStandardPropertiesAreDefinedForTheirKinds)
{
    EXPECT_EQ(RegisterStandardProperties(&m_service), 35u);
    const struct
    {
        const char* name;
        int32_t kind;
        QString defaultText;
        const char* values;
        std::vector<int32_t> types;
    } cases[] = {
        {"_UI_TextColor", Kind::kInteger, QStringLiteral("0"), "", {-1}},
        {"_3D Geometry Files", Kind::kChoice, QString(), "", {2, 3, 42}},
        {"_Animation Rate", Kind::kReal, QStringLiteral("0"), "", {11}},
        {"Pixel Aspect", Kind::kReal, QStringLiteral("1"), "", {4, 27}},
        {"Alpha Trim", Kind::kReal, QStringLiteral("0.05"), "", {4}},
        {"KeyboardLayout", Kind::kInteger, QStringLiteral("0"), "", {30, 11}},
        {"Global Timer", Kind::kChoice, QStringLiteral("False"), "False.True", {16}},
        {"_3D Template Animate Mode", Kind::kInteger, QStringLiteral("1"), "", {24}},
        {"_Wavefront Materials", Kind::kInteger, QStringLiteral("0"), "", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PropertyDefinition* found = m_service.FindDefinition(QString::fromLatin1(c.name));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->kind, c.kind);
        QString text;
        ASSERT_GE(found->defaultValue.ChangeTypeToString(&text), 0);
        EXPECT_EQ(text, c.defaultText);
        EXPECT_EQ(found->allowedValues, QString::fromLatin1(c.values));
        EXPECT_EQ(found->typeIds, c.types) << "a name registered twice keeps both kinds";
    }
    EXPECT_EQ(m_service.FindDefinition(QStringLiteral("Wireframe")), nullptr) << "a render option, not standard";
}

TEST_F(PropertyDefinitionsTest, RenderOptionsStandWhileAMessageIsRead)
{
    CSceneGraph scene(false);
    IPluginProperties& properties = m_service;
    EXPECT_EQ(properties.RegisterLoadProperties(&scene), 6);
    const PropertyDefinition* depthTest = m_service.FindDefinition(QStringLiteral("Depth Test"));
    ASSERT_NE(depthTest, nullptr);
    EXPECT_EQ(depthTest->allowedValues, QStringLiteral("Default.Enabled.Disabled"));
    EXPECT_EQ(depthTest->typeIds, (std::vector<int32_t>{1, 2, 3, 42, 4, 11}));
    const PropertyDefinition* backfaces = m_service.FindDefinition(QStringLiteral("Draw Backfaces"));
    ASSERT_NE(backfaces, nullptr);
    EXPECT_EQ(backfaces->defaultValue.String(), QStringLiteral("True"));
    EXPECT_EQ(properties.UnregisterLoadProperties(), 6);
    EXPECT_EQ(m_service.FindDefinition(QStringLiteral("Depth Test")), nullptr);
    EXPECT_EQ(properties.UnregisterLoadProperties(), 0) << "nothing left to remove";
}

TEST_F(PropertyDefinitionsTest, WithoutAManagerNothingIsRegistered)
{
    EXPECT_EQ(RegisterStandardProperties(), 0u) << "no definitions service is installed";
    EXPECT_EQ(UnregisterRenderOptionProperties(), 0u);
    PropertyDefinition unnamed;
    EXPECT_FALSE(m_service.RegisterDefinition(unnamed, nullptr));
}

} // namespace
} // namespace orvia::plugins::definitions_test
