// The pel object model: references, the child list and its refusals,
// notifications, links and the live-object registry.

#include "pel/PelTestSupport.h"
#include "pel/object/LiveCounters.h"
#include "pel/object/Object.h"
#include "pel/object/ObjectRegistry.h"
#include "pel/object/Result.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using namespace orvia::pel;
using orvia::pel::test::Held;
using orvia::pel::test::RecordingObject;
using orvia::pel::test::WideStreamText;

TEST(PelObject, ReferencesOfAChildCreatedUnderAParent)
{
    auto* parent = new CObject();
    auto* child = new CObject(parent);
    EXPECT_EQ(child->GetRefCount(), 2);
    EXPECT_EQ(child->Release(), 1); // alive as a child
    EXPECT_EQ(parent->GetChildCount(), 1);
    CObject* got = parent->GetChild(0);
    EXPECT_EQ(got, child);
    EXPECT_EQ(got->GetRefCount(), 2);
    got->Release();
    const long before = GetLiveCounters().criticalSections.load();
    DetachFromParent(child); // the last reference goes: the child is destroyed
    EXPECT_EQ(GetLiveCounters().criticalSections.load(), before - 1);
    EXPECT_EQ(parent->GetChildCount(), 0);
    parent->Release();
}

TEST(PelObject, AttachRefusesCyclesDuplicatesAndBadIndexes)
{
    Held<CObject> root(new CObject());
    auto* middle = new CObject(root.get());
    auto* leaf = new CObject(middle);

    EXPECT_FALSE(leaf->AttachChild(root.get(), -1)) << "an ancestor";
    EXPECT_FALSE(leaf->AttachChild(middle, -1)) << "the parent itself";
    EXPECT_FALSE(leaf->AttachChild(leaf, -1)) << "itself";
    EXPECT_FALSE(middle->AttachChild(leaf, -1)) << "already a child here";
    EXPECT_FALSE(middle->AttachChild(nullptr, -1));

    Held<CObject> first(new CObject());
    Held<CObject> second(new CObject());
    Held<CObject> third(new CObject());
    EXPECT_TRUE(root->AttachChild(first.get(), 1)) << "index == count appends";
    EXPECT_EQ(root->IndexOfChild(first.get()), 1);
    EXPECT_FALSE(root->AttachChild(second.get(), 3)) << "index == count + 1";
    EXPECT_FALSE(root->AttachChild(second.get(), -2));
    EXPECT_TRUE(root->AttachChild(second.get(), 0));
    EXPECT_EQ(root->IndexOfChild(second.get()), 0);
    EXPECT_TRUE(root->AttachChild(third.get(), -1)) << "unnamed children never clash";

    const WString longName(300, u'n');
    EXPECT_TRUE(first->SetName(longName.c_str()));
    Held<CObject> twin(new CObject());
    twin->SetName(longName.c_str());
    EXPECT_FALSE(root->AttachChild(twin.get(), -1)) << "a sibling's long name";
    EXPECT_FALSE(second->SetName(longName.c_str())) << "renaming to a sibling's name";
    EXPECT_EQ(root->GetChildCount(), 4);

    middle->Release();
    leaf->Release();
}

TEST(PelObject, ChildListOperations)
{
    Held<CObject> parent(new CObject());
    EXPECT_EQ(parent->GetChild(-1), nullptr);
    CObject* kids[3];
    for (auto*& kid : kids) {
        kid = new CObject(parent.get());
        kid->Release();
    }
    kids[0]->SetName(u"a");
    Held<CObject> found(parent->FindChild(u"a"));
    EXPECT_EQ(found.get(), kids[0]);
    EXPECT_EQ(parent->FindChild(u""), nullptr);
    Held<CObject> last(parent->GetChild(-1));
    EXPECT_EQ(last.get(), kids[2]);

    EXPECT_TRUE(parent->MoveChild(kids[0], -1));
    EXPECT_EQ(parent->IndexOfChild(kids[0]), 2);
    EXPECT_EQ(parent->IndexOfChild(kids[1]), 0);
    EXPECT_FALSE(parent->MoveChild(kids[0], 3));
    EXPECT_FALSE(parent->SwapChildrenAt(0, -1));
    EXPECT_TRUE(parent->SwapChildren(kids[1], kids[2]));
    EXPECT_EQ(parent->IndexOfChild(kids[2]), 0);

    Held<CObject> replacement(new CObject());
    EXPECT_TRUE(parent->ReplaceChild(replacement.get(), nullptr));
    EXPECT_EQ(parent->GetChildCount(), 1);
    std::vector<CObject*> list;
    EXPECT_EQ(parent->GetChildren(list), 1);
    EXPECT_EQ(list[0], replacement.get());
    list[0]->Release();
}

TEST(PelObject, CloseNotifiesLinkedObjectsAndTheyForgetIt)
{
    Held<CObject> closing(new CObject());
    Held<RecordingObject> a(new RecordingObject());
    Held<RecordingObject> b(new RecordingObject());
    closing->Link(a.get());
    closing->Link(b.get());
    EXPECT_TRUE(a->IsLinkedTo(closing.get())) << "links are mutual";

    closing->Close();
    for (RecordingObject* linked : {a.get(), b.get()}) {
        ASSERT_EQ(linked->received.size(), 1u);
        EXPECT_EQ(linked->received[0].first, closing.get());
        EXPECT_EQ(linked->received[0].second, NOTIFY_DETACHED);
        EXPECT_FALSE(linked->IsLinkedTo(closing.get()));
    }
    EXPECT_TRUE(closing->IsClosed());
}

TEST(PelObject, OwnedTargetIsReleasedWhenClosed)
{
    auto* target = new CObject();
    Held<CObject> holder(new CObject());
    holder->SetTarget(target, true);
    EXPECT_EQ(target->GetRefCount(), 2);
    holder->Close();
    EXPECT_EQ(holder->GetTarget(), nullptr);
    EXPECT_EQ(target->GetRefCount(), 1);
    target->Release();
}

TEST(PelObject, NotificationsTravelDownTheSubtree)
{
    Held<RecordingObject> root(new RecordingObject());
    auto* child = new RecordingObject(root.get());
    auto* grandchild = new RecordingObject(child);
    Held<CObject> newcomer(new CObject());
    root->AttachChild(newcomer.get(), -1);
    ASSERT_FALSE(grandchild->received.empty());
    EXPECT_EQ(grandchild->received.back().first, newcomer.get());
    EXPECT_EQ(grandchild->received.back().second, NOTIFY_ATTACHED);
    child->Release();
    grandchild->Release();
}

TEST(PelObject, RenamingAndAttachingOnTwoThreadsDoNotDeadlock)
{
    // Renaming takes parent then child, as attaching does.
    Held<CObject> parentA(new CObject());
    Held<CObject> parentB(new CObject());
    Held<CObject> child(new CObject());
    std::atomic<bool> stop{false};
    std::thread renamer([&] {
        for (int i = 0; i < 20000 && !stop; ++i)
            child->SetName(i % 2 ? u"x" : u"y");
    });
    for (int i = 0; i < 20000; ++i) {
        (i % 2 ? parentA : parentB)->AttachChild(child.get(), -1);
    }
    stop = true;
    renamer.join();
    EXPECT_EQ(parentA->GetChildCount() + parentB->GetChildCount(), 1);
}

TEST(PelObjectRegistry, DumpOfAnEmptyRegistry)
{
    ASSERT_TRUE(IsRegistryEnabled());
    Held<CMemoryStream> stream(CMemoryStream::Create());
    DumpObjects(stream.get());
    const std::string dashes = "-------------------------------------";
    char header[256];
    std::snprintf(header, sizeof header, "%-10.10s %-3.3s %-20.20s %-22.22s %-20.20s", "Objects", "Ref", "Class",
                  "Name", "Owner");
    char rule[256];
    std::snprintf(rule, sizeof rule, "%-10.10s %-3.3s %-20.20s %-22.22s %-20.20s", dashes.c_str(), dashes.c_str(),
                  dashes.c_str(), dashes.c_str(), dashes.c_str());
    EXPECT_EQ(WideStreamText(*stream.get()),
              std::string(header) + "\n" + rule + "\n" + dashes + "\n0 dangling object(s)\n");
}

TEST(PelObjectRegistry, DumpListsLiveObjectsWithOwners)
{
    Held<CObject> parent(new CObject());
    parent->SetName(u"Parent");
    auto* child = new CObject(parent.get());
    child->SetName(u"Kid");
    Held<CMemoryStream> stream(CMemoryStream::Create());
    DumpObjects(stream.get());
    const std::string text = WideStreamText(*stream.get());
    char row[256];
    std::snprintf(row, sizeof row, "0x%.8llx %3.3d %-20.20s %-22.22s %s",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(child)), 2, "CObject", "Kid",
                  "Parent");
    EXPECT_NE(text.find(std::string(row) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2 dangling object(s)\n"), std::string::npos) << text;
    child->Release();
}

TEST(PelObjectRegistry, ClassInstanceCounts)
{
    Held<CObject> a(new CObject());
    Held<CObject> b(new CObject());
    Held<CObject> c(new CObject());
    ExpireClassStatistics();
    EXPECT_EQ(GetInstanceCount(u"CObject"), 3);
    EXPECT_EQ(GetInstanceCount(u"NoSuchClass"), -1);
    EXPECT_EQ(GetInstanceCount(nullptr), -1);
    WString names;
    GetClassNames(names);
    EXPECT_EQ(names, u"CObject");

    Held<CMemoryStream> stream(CMemoryStream::Create());
    DumpClassInstances(stream.get());
    char row[128];
    std::snprintf(row, sizeof row, "%-20.20s %10d", "CObject", 3);
    EXPECT_NE(WideStreamText(*stream.get()).find(row), std::string::npos);
}

TEST(PelResult, ErrorFromWin32Table)
{
    const struct {
        uint32_t in;
        uint32_t out;
    } cases[] = {
        {0, 0},
        {0x80004001u, 0xA003F105u},
        {0x8007000Eu, 0xA0039101u},
        {0x80070057u, 0xA003F103u},
        {2, 0xA003A104u},
        {3, 0xA003A103u},
        {5, 0xA003A105u},
        {0x6000, 0xA003F1F1u},
        {0x80004005u, 0xA0034005u}, // negative: masked by 0x5FFF
        {32, 0xA0030020u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(ErrorFromWin32(static_cast<int32_t>(c.in))), c.out) << std::hex << c.in;
}

} // namespace
