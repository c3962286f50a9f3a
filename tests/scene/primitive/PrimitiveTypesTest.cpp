// The type-id table: display names and render-pass masks, and what the
// primitive base derives from a type id.

#include "support/scene/SceneTestSupport.h"

#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::TestPrimitive;

struct TypeCase
{
    int32_t id;
    const char* name;
    int32_t mask;
};

// Every id of the table, with the name GetTypeName gives and the mask the
// class sets (ids without a class keep the base mask 2).
constexpr TypeCase kTypes[] = {
    {0, "Group", 2},          {1, "3D Character", 2},    {2, "3D Object", 2},
    {3, "3D Object", 2},      {4, "2D Image", 2},        {5, "Camera", 4},
    {6, "Camera", 4},         {7, "Light", 8},           {8, "Light", 8},
    {9, "Light", 8},          {10, "Light", 8},          {11, "Text Window", 16},
    {12, "Loop Object", 32},  {13, "Pause Object", 32},  {14, "Clip", 64},
    {15, "Video Region", 2},  {16, "Clock/Timer", 16},   {17, "Animated Element", 1},
    {18, "SD Mix", 32},       {19, "Flipbook", 2},       {20, "ITV Event", 32},
    {21, "MultiFX Page", 2},  {22, "Spline Window", 16}, {23, "Squeezeback Region", 2},
    {24, "3D Template", 51},  {25, "Custom Object", 2},  {26, "Plugin-specific Object", 2},
    {27, "Media", 2},         {28, "", 32},              {29, "", 2},
    {30, "", 2},              {31, "", 2},               {32, "Plugin Object", 2},
    {33, "", 2},              {34, "", 2},               {35, "3D Object", 2},
    {36, "", 4},              {37, "", 8},               {38, "", 8},
    {39, "Auto Spacing Group", 51}, {40, "", 2},         {41, "", 32},
    {42, "3D Object", 2},
};

TEST(PrimitiveTypes, TableGivesEveryIdItsNameAndMask)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(ptype::TypeName(c.id), c.name);
        EXPECT_EQ(ptype::RenderPassMask(c.id), c.mask);
        const TestPrimitive primitive(c.id);
        EXPECT_EQ(primitive.GetTypeName(), QString::fromLatin1(c.name));
        EXPECT_EQ(primitive.GetRenderPassMask(), c.mask);
        EXPECT_EQ(primitive.GetTypeId(), c.id);
    }
}

TEST(PrimitiveTypes, IdsOutsideTheTableHaveNoNameAndTheBaseMask)
{
    for (int32_t id : {-1, 43, 1000}) {
        EXPECT_STREQ(ptype::TypeName(id), "");
        EXPECT_EQ(ptype::RenderPassMask(id), 2);
    }
}

TEST(PrimitiveTypes, ClassificationsFollowTheTypeId)
{
    struct Case
    {
        int32_t id;
        bool mesh;
        bool text3D;
        bool meshOrCharacter;
    };
    const Case cases[] = {
        {0, false, false, false}, {1, false, true, true},   {2, true, false, true},  {3, true, false, true},
        {24, false, true, false}, {32, true, false, false}, {35, true, false, false}, {42, true, false, true},
        {4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TestPrimitive primitive(c.id);
        EXPECT_EQ(primitive.IsMeshObject(), c.mesh);
        EXPECT_EQ(primitive.Is3DText(), c.text3D);
        EXPECT_EQ(primitive.IsMeshOr3DText(), c.mesh || c.text3D);
        EXPECT_EQ(primitive.IsMeshOrCharacter(), c.meshOrCharacter);
    }
}

TEST(PrimitiveTypes, TimelineControlHoldsNoFrames)
{
    EXPECT_TRUE(TestPrimitive(ptype::Group).CanHoldFrames());
    EXPECT_FALSE(TestPrimitive(ptype::Loop).CanHoldFrames());
    EXPECT_TRUE(TestPrimitive(ptype::Clip).CanHoldFrames());
}

TEST(PrimitiveTypes, EditorKindByType)
{
    struct Case
    {
        int32_t id;
        int32_t kind;
        bool known;
    };
    for (const Case& c : {Case{1, 10, true}, Case{2, 14, true}, Case{17, 14, true}, Case{42, 14, true},
                          Case{4, 8, true}, Case{0, 8, false}, Case{11, 8, false}}) {
        int32_t kind = -1;
        EXPECT_EQ(TestPrimitive(c.id).GetEditorKind(&kind), c.known) << c.id;
        EXPECT_EQ(kind, c.kind) << c.id;
    }
}

} // namespace
