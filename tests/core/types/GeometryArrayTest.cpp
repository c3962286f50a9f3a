// The growable arrays of the geometry records: size, growth, element lifetime.

#include "core/types/GeometryArray.h"
#include "core/types/MeshTriangle.h"
#include "core/types/SVectorArray.h"
#include "core/types/VertexIndexArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Counts live instances, so that every construction has its destruction.
struct Tracked
{
    static inline int live = 0;
    std::string value;

    Tracked() { ++live; }
    explicit Tracked(std::string v) : value(std::move(v)) { ++live; }
    Tracked(const Tracked& o) : value(o.value) { ++live; }
    Tracked(Tracked&& o) noexcept : value(std::move(o.value)) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    Tracked& operator=(Tracked&&) = default;
    ~Tracked() { --live; }
};

using TrackedArray = TGeometryArray<Tracked>;

TEST(GeometryArray, EmptyArrayAndAdd)
{
    VertexIndexArray a;
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.Add(7), 0);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetUpperBound(), 0);
    EXPECT_EQ(a.Add(9), 1);
    EXPECT_EQ(a.GetAt(1), 9);
    EXPECT_EQ(a[0], 7);
}

TEST(GeometryArray, ElementAccessors)
{
    CSVectorArray a;
    a.SetSize(3);
    // New elements are value-initialised.
    EXPECT_EQ(a.GetAt(2), CSVector(0, 0, 0));
    a.ElementAt(1) = CSVector(1, 2, 3);
    a[2].z = 5;
    a.SetAt(0, CSVector(4, 4, 4));
    a.GetElement(1)->x = 9;
    EXPECT_EQ(a.GetAt(0), CSVector(4, 4, 4));
    EXPECT_EQ(a.GetAt(1), CSVector(9, 2, 3));
    EXPECT_EQ(a.GetAt(2), CSVector(0, 0, 5));
    // GetAt returns a copy.
    CSVector copy = a.GetAt(0);
    copy.x = 100;
    EXPECT_EQ(a.GetAt(0).x, 4);
    EXPECT_EQ(copy.x, 100);
    // The elements are one packed block.
    EXPECT_EQ(reinterpret_cast<const float*>(a.GetElement(1)), static_cast<const float*>(*a.GetElement(0)) + 3);
}

TEST(GeometryArray, SetSizeGrowsAndShrinks)
{
    struct Step
    {
        int32_t newSize;
        int32_t growBy;
        int32_t size;
        int32_t keptGrowBy;
    };
    const Step steps[] = {
        {10, -1, 10, 0},
        {3, 16, 3, 16},
        {40, -1, 40, 16},
        {-5, -1, 40, 16},   // a negative size is ignored
        {0, -1, 0, 16},
        {1, 0, 1, 0},
    };
    TrackedArray a;
    for (const Step& s : steps) {
        a.SetSize(s.newSize, s.growBy);
        EXPECT_EQ(a.GetSize(), s.size) << "SetSize " << s.newSize;
        EXPECT_EQ(a.GetGrowBy(), s.keptGrowBy) << "SetSize " << s.newSize;
        EXPECT_EQ(Tracked::live, s.size) << "SetSize " << s.newSize;
    }
    a.SetSize(0);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(GeometryArray, RemoveAllKeepsTheGrowthStep)
{
    VertexIndexArray a;
    a.SetSize(5, 32);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetGrowBy(), 32);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(GeometryArray, SetAtGrowFillsTheGap)
{
    TrackedArray a;
    a.SetAtGrow(4, Tracked("four"));
    ASSERT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[4].value, "four");
    EXPECT_EQ(a[0].value, "");
    a.SetAtGrow(1, Tracked("one"));
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[1].value, "one");
    a.SetAtGrow(-1, Tracked("none"));
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(Tracked::live, 5);
    EXPECT_THROW(a.SetAtGrow(std::numeric_limits<int32_t>::max(), Tracked()), std::length_error);
    EXPECT_EQ(a.GetSize(), 5);
}

TEST(GeometryArray, AddingOwnElementSurvivesGrowth)
{
    TrackedArray a;
    a.Add(Tracked("first"));
    for (int i = 0; i < 200; ++i) {
        // The argument lives in the block that grows under it.
        a.Add(a[0]);
    }
    EXPECT_EQ(a.GetSize(), 201);
    EXPECT_EQ(a[200].value, "first");
    EXPECT_EQ(a[57].value, "first");
}

TEST(GeometryArray, CopiesAreDeep)
{
    {
        TrackedArray a;
        a.Add(Tracked("x"));
        a.Add(Tracked("y"));
        TrackedArray b(a);
        b[0].value = "changed";
        EXPECT_EQ(a[0].value, "x");
        TrackedArray c;
        c.Add(Tracked("z"));
        c = a;
        EXPECT_EQ(c.GetSize(), 2);
        EXPECT_EQ(c[1].value, "y");
        TrackedArray& same = c; // through a reference: the compiler would refuse `c = c`
        c = same;
        EXPECT_EQ(c.GetSize(), 2);
        TrackedArray d(std::move(c));
        EXPECT_EQ(d.GetSize(), 2);
        EXPECT_EQ(Tracked::live, 6);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(GeometryArray, PolymorphicElements)
{
    CMeshTriangleArray a;
    CMeshTriangle t(1, 2, 3, 4, 5, 6);
    t.SetSmooth();
    a.SetAtGrow(2, t);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[2].GetVertexArray()[2], 3);
    EXPECT_EQ(a[2].GetNormalArray()[0], 4);
    EXPECT_TRUE(a[2].IsSmooth());
    EXPECT_FALSE(a[0].IsSmooth());
}

} // namespace
