// The surface page's record helpers: what a record reads back from an object
// that answers nothing, the Mode, Mapping and Generate tables, the "Mem:"
// text and the texture names without their folder.

#include "ui/properties/SurfaceRecord.h"

#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using namespace orvia::ui::surface;

TEST(SurfaceRecord, AnObjectThatAnswersNothingLeavesEachFieldsDefault)
{
    orvia::test::TestPrimitive primitive(orvia::ptype::WavefrontObject);
    SurfaceRecord record;
    record.textureMode = 7;
    record.textureSwitch = 0;
    record.sourceName = QStringLiteral("old");
    record.xScale = 3.0;
    record.diffuseTransparency = 12.0;
    ReadRecordFromObject(primitive, 0, 0, &record);
    EXPECT_EQ(record.textureMode, kModeBlend);
    EXPECT_EQ(record.textureSwitch, 1);
    EXPECT_TRUE(record.sourceName.isEmpty());
    EXPECT_EQ(record.xScale, 0.0);
    EXPECT_EQ(record.diffuseTransparency, 0.0);
    EXPECT_EQ(record.sourceKind, kSourceKindNone);
    EXPECT_EQ(record.diffuseColour, 0u);
}

// An object whose typed getters answer each code with the code itself
// (as a number, a set flag, or "code N" for texts), for the surface and
// channel asked.
class SurfaceRecordTestAnswering : public orvia::test::TestPrimitive
{
public:
    explicit SurfaceRecordTestAnswering(int32_t type) : TestPrimitive(type) {}
    bool GetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double* value) override
    {
        asked.push_back({property, surface, channel});
        *value = property;
        return true;
    }
    bool GetSurfaceInt(int32_t property, int32_t, int32_t, int32_t* value) override
    {
        *value = property;
        return true;
    }
    bool GetSurfaceBool(int32_t, int32_t, int32_t, bool* value) override
    {
        *value = true;
        return true;
    }
    bool GetSurfaceStringW(int32_t property, int32_t, int32_t, QString* value) override
    {
        *value = QStringLiteral("code %1").arg(property);
        return true;
    }
    std::vector<std::array<int32_t, 3>> asked;
};

TEST(SurfaceRecord, EachCodeReadsBackIntoItsField)
{
    SurfaceRecordTestAnswering primitive(orvia::ptype::Character3D);
    SurfaceRecord record;
    ReadRecordFromObject(primitive, 2, 1, &record);
    const std::pair<double, double> numbers[] = {
        {record.shininess, kCodeShininess},
        {record.diffuseTransparency, 100.0 - static_cast<double>(kCodeDiffuseTransparency)}, // the alpha shown
        {record.textureTransparency, 100.0 - static_cast<double>(kCodeTextureTransparency)},
        {record.xScale, kCodeXScale},
        {record.yScale, kCodeYScale},
        {record.xOffset, kCodeXOffset},
        {record.yOffset, kCodeYOffset},
        {record.xCentre, kCodeXCentre},
        {record.yCentre, kCodeYCentre},
        {record.rotation, kCodeRotation},
        {record.blur, kCodeBlur},
        {static_cast<double>(record.diffuseColour), kCodeDiffuseColour},
        {static_cast<double>(record.specularColour), kCodeSpecularColour},
        {static_cast<double>(record.textureMode), kCodeTextureMode},
        {static_cast<double>(record.mapping), kCodeMapping},
        {static_cast<double>(record.generate), kCodeGenerate},
        {static_cast<double>(record.sourceKind), kCodeSourceKind},
    };
    for (size_t n = 0; n < std::size(numbers); ++n)
        EXPECT_EQ(numbers[n].first, numbers[n].second) << "row " << n;
    for (int32_t flag : {record.textureFlag35, record.textureFlag36, record.flipHorizontal, record.flipVertical,
                         record.textureSwitch, record.wrap})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(record.sourceName, QStringLiteral("code 22"));
    for (const auto& [code, surface, channel] : primitive.asked)
        EXPECT_TRUE(surface == 2 && channel == 1) << "code " << code;

    // Only a 3D character gives its wrap.
    SurfaceRecordTestAnswering model(orvia::ptype::WavefrontObject);
    SurfaceRecord other;
    ReadRecordFromObject(model, 1, 0, &other);
    EXPECT_EQ(other.wrap, 0);
}

TEST(SurfaceRecord, OptionTablesMapStoredValuesToRows)
{
    struct Case
    {
        int32_t stored;
        int modeRow;
        int mappingRow;
        int generateRow;
    };
    const Case cases[] = {
        {kModeDecal, 0, 0, 0},        {kModeBlend, 1, 0, 0},
        {kModeFade, 2, 0, 0},         {kModeReplace, 3, 0, 0},
        {3, 1, 0, 0},                 {kGlRepeat, 1, 0, 0},
        {kGlMirroredRepeat, 1, 1, 0}, {kGlClamp, 1, 2, 0},
        {kGlClampToEdge, 1, -1, 0},   {kGlReflectionMap, 1, 0, 1},
        {kGlSphereMap, 1, 0, 2},      {kGlEyeLinear, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ModeRow(c.stored), c.modeRow);
        EXPECT_EQ(MappingRow(c.stored), c.mappingRow);
        EXPECT_EQ(GenerateRow(c.stored), c.generateRow);
    }
    EXPECT_EQ(MappingOfRow(-1), kGlRepeat);
    EXPECT_EQ(MappingOfRow(1), kGlMirroredRepeat);
    EXPECT_EQ(GenerateOfRow(-1), 0);
    EXPECT_EQ(GenerateOfRow(3), kGlEyeLinear);
}

TEST(SurfaceRecord, ModeTextsStoreTheirValuesAndUnknownTextBlend)
{
    EXPECT_EQ(ModeFromText(QStringLiteral("Decal")), kModeDecal);
    EXPECT_EQ(ModeFromText(QStringLiteral("Fade")), kModeFade);
    EXPECT_EQ(ModeFromText(QStringLiteral("Replace")), kModeReplace);
    EXPECT_EQ(ModeFromText(QStringLiteral("Modulate")), kModeBlend);
    EXPECT_EQ(ModeFromText(QString()), kModeBlend);
}

TEST(SurfaceRecord, TextureMemoryIsShownInTheLargestUnitItExceeds)
{
    const std::pair<double, const char*> cases[] = {
        {2500000.0, "2.50 MB"}, {1000000.0, "1000.00 KB"}, {1000.0, "1000.00 Bytes"}, {0.0, "0.00 Bytes"},
        {1500.0, "1.50 KB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FormatTextureMemory(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(SurfaceRecord, TextureNamesLoseTheirFolder)
{
    EXPECT_EQ(TextureNameWithoutFolder(QStringLiteral("C:\\maps\\wood.png")), QStringLiteral("wood.png"));
    EXPECT_EQ(TextureNameWithoutFolder(QStringLiteral("/media/maps/stone.tga")), QStringLiteral("stone.tga"));
    EXPECT_EQ(TextureNameWithoutFolder(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(SurfaceRecord, ASurfaceIndexUpToTheCountIsKept)
{
    orvia::test::TestPrimitive primitive;
    EXPECT_EQ(primitive.GetSurfaceCount(), 0);
    EXPECT_EQ(ValidSurfaceIndex(&primitive, 0), 0);
    EXPECT_EQ(ValidSurfaceIndex(&primitive, 1), 0);
    EXPECT_EQ(ValidSurfaceIndex(nullptr, 2), 0);
}

} // namespace
