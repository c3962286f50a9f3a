// Collections walked item by item: the member table's count and item
// members (also from a base class's table), the count read once per walk,
// a failing item read, and objects that are no collection.

#include "platform/dispatch/DispatchEnumerator.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/DispatchObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia;

class NumberList : public CDispatchObject
{
public:
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map = [] {
            CDispatchMap m;
            m.Add({QStringLiteral("Count"), DispatchMemberKind::PropertyGet, {}, VT_I4,
                   [](CDispatchObject& self, DispatchCall&) {
                       auto& list = static_cast<NumberList&>(self);
                       ++list.countReads;
                       return Variant::FromI4(list.count);
                   },
                   {}});
            m.Add({QStringLiteral("Item"), DispatchMemberKind::Method, {VT_I4}, VT_I4,
                   [](CDispatchObject& self, DispatchCall& call) {
                       if (call.Long(0) == static_cast<NumberList&>(self).failAt)
                           ThrowMacroError(0xF200, QStringLiteral("no item"));
                       return Variant::FromI4(call.Long(0) * 10);
                   },
                   {}});
            m.SetEnumeration(QStringLiteral("Count"), QStringLiteral("Item"));
            return m;
        }();
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "NumberList"; }

    int32_t count = 3;
    int32_t failAt = -1;
    int countReads = 0;

protected:
    void OnFinalRelease() override {}
};

// A class deriving from the list with members of its own: its walk goes
// through the base table's members.
class NamedNumberList : public NumberList
{
public:
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map = [] {
            CDispatchMap m(&NumberList::Map());
            m.Add({QStringLiteral("Title"), DispatchMemberKind::PropertyGet, {}, VT_BSTR,
                   [](CDispatchObject&, DispatchCall&) { return Variant::FromString(QStringLiteral("numbers")); },
                   {}});
            return m;
        }();
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
};

class Plain : public CDispatchObject
{
public:
    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map;
        return map;
    }
    const char* ClassName() const override { return "Plain"; }

protected:
    void OnFinalRelease() override {}
};

std::vector<int64_t> Walk(CDispatchEnumerator& items, HRESULT* last)
{
    std::vector<int64_t> values;
    for (;;) {
        Variant item;
        *last = items.Next(&item, nullptr);
        if (*last != S_OK)
            return values;
        values.push_back(item.Int64());
    }
}

} // namespace

TEST(DispatchEnumeratorTest, CountAndItemMembersWalkTheCollection)
{
    NamedNumberList list;
    std::unique_ptr<CDispatchEnumerator> items;
    ASSERT_EQ(list.NewEnum(&items), S_OK);
    EXPECT_EQ(list.RefCount(), 2u) << "the walk holds its collection";
    HRESULT last = S_OK;
    EXPECT_EQ(Walk(*items, &last), (std::vector<int64_t>{0, 10, 20}));
    EXPECT_EQ(last, S_FALSE);
    EXPECT_EQ(list.countReads, 1);

    // Reset starts over and reads the count again.
    list.count = 1;
    items->Reset();
    EXPECT_EQ(Walk(*items, &last), (std::vector<int64_t>{0}));
    EXPECT_EQ(list.countReads, 2);
    items.reset();
    EXPECT_EQ(list.RefCount(), 1u);
}

TEST(DispatchEnumeratorTest, FailuresAndObjectsThatAreNoCollection)
{
    NumberList list;
    list.failAt = 1;
    std::unique_ptr<CDispatchEnumerator> items;
    ASSERT_EQ(list.NewEnum(&items), S_OK);
    Variant item;
    EXPECT_EQ(items->Next(&item, nullptr), S_OK);
    DispatchError error;
    EXPECT_EQ(items->Next(&item, &error), DISP_E_EXCEPTION);
    EXPECT_EQ(error.text, QStringLiteral("no item"));

    // A negative count (a list whose target went) walks nothing.
    list.count = -1;
    items->Reset();
    EXPECT_EQ(items->Next(&item, nullptr), S_FALSE);

    Plain plain;
    std::unique_ptr<CDispatchEnumerator> none;
    EXPECT_EQ(plain.NewEnum(&none), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(plain.NewEnum(nullptr), E_POINTER);
}
