// Object graphs: class tags, back-references, the big-index escape, schemas
// and the run-time class checks.

#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

using orvia::test::Hex;
using orvia::test::LoadBytes;
using orvia::test::StoreBytes;
using orvia::test::Unhex;

namespace {

// The new-class record of CTestPoint (schema 1).
const char* const kPointClass = "FF FF 01 00 0A 00 43 54 65 73 74 50 6F 69 6E 74";

int CauseOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

} // namespace

TEST(ArchiveObjects, ClassesAndObjectsShareOneIndexSequence)
{
    CTestPoint p1(1, 2);
    CTestPoint p2(3, 4);
    const std::string bytes = StoreBytes([&](CArchive& ar) {
        ar << &p1 << &p2 << &p1;
        ar.WriteObject(nullptr);
    });
    // Index 1 is the class, 2 the first point, 3 the second.
    const std::string expected = Unhex(kPointClass) + Unhex("01 00 00 00 02 00 00 00")   // p1
        + Unhex("01 80") + Unhex("03 00 00 00 04 00 00 00")                               // class ref, p2
        + Unhex("02 00")                                                                  // p1 again
        + Unhex("00 00");                                                                 // null
    EXPECT_EQ(Hex(bytes), Hex(expected));

    LoadBytes(bytes, [](CArchive& ar) {
        CTestPoint* a = nullptr;
        CTestPoint* b = nullptr;
        CTestPoint* c = nullptr;
        CTestPoint sentinel;
        CObject* d = &sentinel;
        ar >> a >> b >> c >> d;
        std::unique_ptr<CTestPoint> ownA(a), ownB(b);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->m_x, 1);
        EXPECT_EQ(a->m_y, 2);
        EXPECT_EQ(b->m_x, 3);
        EXPECT_EQ(b->m_y, 4);
        EXPECT_EQ(c, a);
        EXPECT_EQ(d, nullptr);
    });
}

TEST(ArchiveObjects, GraphWithCyclesAndSharedObjectsReadsBackTheSameShape)
{
    CTestNode root(QStringLiteral("root"));
    CTestNode* a = root.AddChild(std::make_unique<CTestNode>(QStringLiteral("a")));
    CTestNode* b = root.AddChild(std::make_unique<CTestNode>(QStringLiteral("b")));
    auto label = std::make_unique<CTestLabel>();
    label->m_text = QStringLiteral("caption");
    label->m_code = "L1";
    root.AddChild(std::move(label));
    a->m_peer = &root;   // refers to the object still being read
    b->m_peer = a;

    const std::string bytes = StoreBytes([&](CArchive& ar) { ar << &root << &root; });
    LoadBytes(bytes, [](CArchive& ar) {
        CTestNode* first = nullptr;
        CTestNode* second = nullptr;
        ar >> first >> second;
        std::unique_ptr<CTestNode> owner(first);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(second, first);
        EXPECT_EQ(first->m_name, QStringLiteral("root"));
        ASSERT_EQ(first->m_children.size(), 3u);
        auto* ra = dynamic_cast<CTestNode*>(first->m_children[0].get());
        auto* rb = dynamic_cast<CTestNode*>(first->m_children[1].get());
        auto* rl = dynamic_cast<CTestLabel*>(first->m_children[2].get());
        ASSERT_TRUE(ra && rb && rl);
        EXPECT_EQ(ra->m_name, QStringLiteral("a"));
        EXPECT_EQ(ra->m_peer, first);
        EXPECT_EQ(rb->m_peer, ra);
        EXPECT_EQ(rl->m_text, QStringLiteral("caption"));
        EXPECT_EQ(rl->m_code, "L1");
        EXPECT_TRUE(rl->IsKindOf(ORVIA_RUNTIME_CLASS(CTestShape)));
        EXPECT_TRUE(rl->IsKindOf(ORVIA_RUNTIME_CLASS(CObject)));
        EXPECT_FALSE(rl->IsKindOf(ORVIA_RUNTIME_CLASS(CTestNode)));
    });
}

TEST(ArchiveObjects, BigIndexEscapeAboveTheWordRange)
{
    // 40000 points: the class takes index 1, point k index k + 2.
    std::vector<CTestPoint> points(40000);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = CTestPoint(static_cast<int32_t>(i), -static_cast<int32_t>(i));
    }
    CTestLabel late1, late2;
    late2.m_code = "second";
    std::size_t tailStart = 0;
    const std::string bytes = StoreBytes([&](CArchive& ar) {
        for (const CTestPoint& p : points) {
            ar << &p;
        }
        ar.Flush();
        tailStart = static_cast<std::size_t>(ar.GetFile()->GetPosition());
        ar << &points[0x7FFC];   // index 0x7FFE: still a word
        ar << &points[0x7FFD];   // index 0x7FFF: escaped
        ar << &late1;            // new class, index 40002; object 40003
        ar << &late2;            // class reference 40002: escaped with the class bit
    });
    const std::string late1Class = Unhex("FF FF 02 00 0A 00") + "CTestLabel";
    const std::string emptyWide = Unhex("FF FE FF 00");
    const std::string tail = Unhex("FE 7F") + Unhex("FF 7F FF 7F 00 00")      // the two references
        + late1Class + emptyWide + Unhex("00")                                // late1
        + Unhex("FF 7F 42 9C 00 80") + emptyWide + Unhex("06") + "second";   // late2
    EXPECT_EQ(Hex(bytes.substr(tailStart)), Hex(tail));

    LoadBytes(bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> owned;
        for (std::size_t i = 0; i < points.size(); ++i) {
            CTestPoint* p = nullptr;
            ar >> p;
            owned.emplace_back(p);
            ASSERT_EQ(p->m_x, static_cast<int32_t>(i));
        }
        CTestPoint* r1 = nullptr;
        CTestPoint* r2 = nullptr;
        ar >> r1 >> r2;
        EXPECT_EQ(r1, owned[0x7FFC].get());
        EXPECT_EQ(r2, owned[0x7FFD].get());
        CTestLabel* l1 = nullptr;
        CTestLabel* l2 = nullptr;
        ar >> l1 >> l2;
        owned.emplace_back(l1);
        owned.emplace_back(l2);
        ASSERT_NE(l2, nullptr);
        EXPECT_NE(l1, l2);
        EXPECT_EQ(l2->m_code, "second");
    });
}

TEST(ArchiveObjects, VersionableClassReceivesTheStoredSchemaOnce)
{
    // Stored with schema 2 (this program's class is at 3): accepted, and both
    // objects of the class in the stream see schema 2.
    const std::string stored2 = Unhex("FF FF 02 00 0E 00") + "CTestVersioned" + Unhex("05 00 00 00")
        + Unhex("01 80 06 00 00 00");
    LoadBytes(stored2, [](CArchive& ar) {
        ar.SetObjectSchema(77);
        std::unique_ptr<CObject> a(ar.ReadObject(ORVIA_RUNTIME_CLASS(CTestVersioned)));
        std::unique_ptr<CObject> b(ar.ReadObject(ORVIA_RUNTIME_CLASS(CTestVersioned)));
        auto* va = static_cast<CTestVersioned*>(a.get());
        auto* vb = static_cast<CTestVersioned*>(b.get());
        EXPECT_EQ(va->m_value, 5u);
        EXPECT_EQ(va->m_schemaSeen, 2u);
        EXPECT_EQ(va->m_schemaSeenTwice, 0xFFFFFFFFu);
        EXPECT_EQ(vb->m_value, 6u);
        EXPECT_EQ(vb->m_schemaSeen, 2u);
        // The caller's schema is back once the objects are read.
        EXPECT_EQ(ar.GetObjectSchema(), 77u);
    });

    // Written by this program: the class's own schema without the flag.
    CTestVersioned v;
    v.m_value = 9;
    const std::string own = StoreBytes([&](CArchive& ar) { ar << &v; });
    EXPECT_EQ(Hex(own.substr(0, 4)), "FF FF 03 00");
    LoadBytes(own, [](CArchive& ar) {
        CTestVersioned* back = nullptr;
        ar >> back;
        std::unique_ptr<CTestVersioned> owner(back);
        EXPECT_EQ(back->m_schemaSeen, 3u);
        EXPECT_EQ(back->m_value, 9u);
    });
}

TEST(ArchiveObjects, SerializeClassWritesAndReadsTheClassAlone)
{
    const std::string bytes = StoreBytes([](CArchive& ar) {
        ar.SerializeClass(ORVIA_RUNTIME_CLASS(CTestPoint));
        ar.SerializeClass(ORVIA_RUNTIME_CLASS(CTestPoint));
    });
    EXPECT_EQ(Hex(bytes), Hex(Unhex(kPointClass) + Unhex("01 80")));
    LoadBytes(bytes, [](CArchive& ar) {
        ar.SerializeClass(ORVIA_RUNTIME_CLASS(CTestPoint));
        EXPECT_EQ(ar.GetObjectSchema(), 1u);
        EXPECT_EQ(ar.ReadClass(), ORVIA_RUNTIME_CLASS(CTestPoint));
    });
}

TEST(ArchiveObjects, RuntimeClassesAreFoundByStoredName)
{
    EXPECT_EQ(CRuntimeClass::FromName("CTestPoint"), ORVIA_RUNTIME_CLASS(CTestPoint));
    EXPECT_EQ(CRuntimeClass::FromName("ctestpoint"), nullptr);   // exact names only
    EXPECT_EQ(CRuntimeClass::FromName("CTestShape"), nullptr);   // not serializable
    EXPECT_FALSE(ORVIA_RUNTIME_CLASS(CTestShape)->IsSerializable());
    EXPECT_EQ(ORVIA_RUNTIME_CLASS(CTestLabel)->GetBaseClass(), ORVIA_RUNTIME_CLASS(CTestShape));
    std::unique_ptr<CObject> made(ORVIA_RUNTIME_CLASS(CTestLabel)->CreateObject());
    EXPECT_TRUE(made->IsKindOf(ORVIA_RUNTIME_CLASS(CTestShape)));
}

TEST(ArchiveObjects, WrongUnknownAndMisversionedClassesAreRefused)
{
    CTestPoint point(1, 1);
    const std::string pointBytes = StoreBytes([&](CArchive& ar) { ar << &point << &point; });
    struct RefusalCase
    {
        const char* name;
        std::string bytes;
        const CRuntimeClass* requested;
        int cause;
    };
    const RefusalCase cases[] = {
        {"new object of the wrong class", pointBytes, ORVIA_RUNTIME_CLASS(CTestNode), CArchiveException::badClass},
        {"unknown class name", Unhex("FF FF 01 00 0C 00") + "CNoSuchClass" + Unhex("00 00 00 00"), nullptr,
         CArchiveException::badClass},
        {"class name too long", Unhex("FF FF 01 00 40 00") + std::string(64, 'C'), nullptr,
         CArchiveException::badClass},
        {"schema of a class that is not versionable", Unhex("FF FF 05 00 0A 00") + "CTestPoint", nullptr,
         CArchiveException::badSchema},
        {"class reference to index 0", Unhex("00 80"), nullptr, CArchiveException::badIndex},
        {"class reference not yet made", Unhex("05 80"), nullptr, CArchiveException::badIndex},
        {"object reference not yet made", Unhex("03 00"), nullptr, CArchiveException::badIndex},
        {"object reference to a class", Unhex(kPointClass) + Unhex("01 00 00 00 02 00 00 00") + Unhex("01 00"),
         nullptr, CArchiveException::badIndex},
        {"class reference to an object",
         Unhex(kPointClass) + Unhex("01 00 00 00 02 00 00 00") + Unhex("02 80"), nullptr,
         CArchiveException::badIndex},
        {"big object reference not yet made", Unhex("FF 7F 00 00 01 00"), nullptr, CArchiveException::badIndex},
        {"big class reference not yet made", Unhex("FF 7F 01 00 00 80"), nullptr, CArchiveException::badIndex},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBytes(c.bytes, [&](CArchive& ar) {
            std::vector<std::unique_ptr<CObject>> owned;
            EXPECT_EQ(CauseOf([&] {
                          for (;;) {
                              CObject* ob = ar.ReadObject(c.requested);
                              if (ob && owned.empty()) {
                                  owned.emplace_back(ob);
                              }
                          }
                      }),
                      c.cause);
        });
    }
}

TEST(ArchiveObjects, BackReferenceOfTheWrongClassIsRefused)
{
    CTestPoint point(1, 1);
    const std::string bytes = StoreBytes([&](CArchive& ar) { ar << &point << &point; });
    LoadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> first(ar.ReadObject(nullptr));
        EXPECT_EQ(CauseOf([&] { ar.ReadObject(ORVIA_RUNTIME_CLASS(CTestLabel)); }), CArchiveException::badClass);
    });
}

TEST(ArchiveObjects, ObjectWhoseSerializeThrowsIsDeletedAndCannotBeReferenced)
{
    // root owns [child, a throwing object] and refers to the child as its
    // peer: the peer reference follows the throwing object in the stream.
    CTestNode root(QStringLiteral("root"));
    CTestNode* child = root.AddChild(std::make_unique<CTestNode>(QStringLiteral("child")));
    auto bad = std::make_unique<CTestThrowing>();
    bad->m_marker = 0xBAD;
    root.AddChild(std::move(bad));
    root.m_peer = child;
    const std::string bytes = StoreBytes([&](CArchive& ar) { ar << &root; });
    const int nodesBefore = CTestNode::s_live;
    const int throwingBefore = CTestThrowing::s_live;

    LoadBytes(bytes, [&](CArchive& ar) {
        EXPECT_EQ(CauseOf([&] { ar.ReadObject(nullptr); }), CArchiveException::badSchema);
        EXPECT_EQ(CTestNode::s_live, nodesBefore);   // root and child were deleted
        EXPECT_EQ(CTestThrowing::s_live, throwingBefore);
        EXPECT_EQ(CauseOf([&] { ar.ReadObject(nullptr); }), CArchiveException::badIndex);
    });
}

TEST(ArchiveObjects, NestingDeeperThanTheLimitIsRefused)
{
    auto makeChain = [](uint32_t depth) {
        auto root = std::make_unique<CTestNode>(QStringLiteral("0"));
        CTestNode* tail = root.get();
        for (uint32_t i = 1; i < depth; ++i) {
            tail = tail->AddChild(std::make_unique<CTestNode>());
        }
        return StoreBytes([&](CArchive& ar) { ar << root.get(); });
    };
    const int nodesBefore = CTestNode::s_live;
    LoadBytes(makeChain(CArchive::kMaxObjectDepth), [](CArchive& ar) {
        std::unique_ptr<CObject> root(ar.ReadObject(nullptr));
        EXPECT_NE(root, nullptr);
    });
    LoadBytes(makeChain(CArchive::kMaxObjectDepth + 1), [](CArchive& ar) {
        EXPECT_EQ(CauseOf([&] { ar.ReadObject(nullptr); }), CArchiveException::genericException);
    });
    EXPECT_EQ(CTestNode::s_live, nodesBefore);
}
