// A text window drawn without the scene camera takes its groups' transforms
// in as the scene composes a model child's: a group's turn and scale swing
// and stretch the window's offset about the group's centre.

#include "text/window/AncestorTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using orvia::textwindow::AncestorTransform;
using Triple = AncestorTransform::Triple;

constexpr double kNear = 1e-9;
const Triple kNone{0.0, 0.0, 0.0};
const Triple kUnit{1.0, 1.0, 1.0};

struct Group
{
    Triple position;
    Triple angles;
    Triple scale;
    Triple centre{}; // relative to the group's position
};

struct Case
{
    const char* name;
    Triple position;
    Triple angles;
    Triple scale;
    std::vector<Group> groups; // innermost first
    Triple wantPosition;
    Triple wantAngles;
    Triple wantScale;
};

void ExpectNear(const Triple& got, const Triple& want, const char* what, const char* name)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], kNear) << name << ": " << what << " axis " << i;
}

TEST(TextWindowAncestorTransform, AGroupTurnsAndScalesTheWindowsOffsetAboutItsCentre)
{
    const std::vector<Case> cases = {
        {"a plain moved group moves the window by its place", {1, 2, 0}, kNone, kUnit,
         {{{3, -1, 0.5}, kNone, kUnit}}, {4, 1, 0.5}, kNone, kUnit},
        {"a group turned 90 about z puts a window 1 to its right 1 above it", {1, 0, 0}, kNone, kUnit,
         {{kNone, {0, 0, 90}, kUnit}}, {0, 1, 0}, {0, 0, 90}, kUnit},
        {"a moved and turned group swings the window about its own place", {1, 0, 0}, kNone, kUnit,
         {{{5, 5, 0}, {0, 0, 90}, kUnit}}, {5, 6, 0}, {0, 0, 90}, kUnit},
        {"a group scaled 2x doubles the offset and the window's scale", {1, -0.5, 0}, kNone, {1.5, 1.5, 1},
         {{kNone, kNone, {2, 2, 2}}}, {2, -1, 0}, kNone, {3, 3, 2}},
        {"a window at the group's place stays there when the group turns", kNone, {0, 0, 10}, kUnit,
         {{{2, 3, 0}, {0, 0, 45}, kUnit}}, {2, 3, 0}, {0, 0, 55}, kUnit},
        {"turns about one axis add up past a whole turn", {0, 1, 0}, {0, 0, 200}, kUnit,
         {{kNone, {0, 0, 170}, kUnit}}, {-std::sin(170.0 * 3.14159265358979323846 / 180.0),
                                          std::cos(170.0 * 3.14159265358979323846 / 180.0), 0},
         {0, 0, 370}, kUnit},
        {"two groups: the outer one turns the inner one's scaled offset", {1, 0, 0}, kNone, kUnit,
         {{{1, 0, 0}, kNone, {2, 2, 2}}, {{0, 0, 0}, {0, 0, -90}, kUnit}}, {0, -3, 0}, {0, 0, -90}, {2, 2, 2}},
        {"a group turned about x under a window turned about z is read as one turn", kNone, {0, 0, 90}, kUnit,
         {{kNone, {90, 0, 0}, kUnit}}, kNone, {90, 0, 90}, kUnit},
        {"a group turned 90 about z turns the window about its centre", {2, 0, 0}, kNone, kUnit,
         {{{5, 5, 0}, {0, 0, 90}, kUnit, {1, 0, 0}}}, {6, 6, 0}, {0, 0, 90}, kUnit},
        {"a group scaled 2x stretches the offset from its centre", {3, 1, 0}, kNone, kUnit,
         {{kNone, kNone, {2, 2, 2}, {1, 1, 0}}}, {5, 1, 0}, kNone, {2, 2, 2}},
        {"a centre moves nothing while the group neither turns nor scales", {1, 2, 0}, kNone, kUnit,
         {{{3, -1, 0}, kNone, kUnit, {7, 7, 7}}}, {4, 1, 0}, kNone, kUnit},
    };
    for (const Case& c : cases) {
        AncestorTransform placed(c.position, c.angles, c.scale);
        for (const Group& group : c.groups)
            placed.Under(group.position, group.angles, group.scale, group.centre);
        ExpectNear(placed.Position(), c.wantPosition, "position", c.name);
        ExpectNear(placed.Angles(), c.wantAngles, "angles", c.name);
        ExpectNear(placed.Scale(), c.wantScale, "scale", c.name);
    }
}

} // namespace
