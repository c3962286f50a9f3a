// Custom properties as objects keep them: a primitive's values go through
// its scene's property manager into namespaces, travel inline in a node
// stream's container record and in the message's property block, and the
// stored forms of older writers load as the names and values they meant.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/Variant.h"
#include "plugins/properties/CustProps.h"
#include "plugins/properties/PluginPropertyService.h"
#include "plugins/properties/PropertyContainer.h"
#include "plugins/properties/PropertyManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace orvia::plugins::properties_test {
namespace {

using orvia::Variant;

const QString kNs = QStringLiteral("Acme.Plugin::Data");

std::vector<uint8_t> Bytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

template <class Read>
void Load(const std::vector<uint8_t>& bytes, Read read)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// A namespace record written by hand: version, count, then per property its
// name and a first-appearance object tag for "CCustPropVal" with the record.
struct NamespaceWriter
{
    uint32_t version = 2;
    struct Entry {
        std::string key;
        uint32_t recordVersion;
        uint32_t type;
        std::string options;
        std::string name;
        std::function<void(CArchive&)> value;
    };
    std::vector<Entry> entries;

    void Write(CArchive& ar) const
    {
        ar << version;
        ar.WriteCount(entries.size());
        bool first = true;
        for (const Entry& e : entries) {
            ar << e.key;
            if (first) {
                ar << static_cast<uint16_t>(0xFFFF) << static_cast<uint16_t>(1);
                const std::string cls = "CCustPropVal";
                ar << static_cast<uint16_t>(cls.size());
                ar.Write(cls.data(), cls.size());
                first = false;
            } else {
                ar << static_cast<uint16_t>(0x8001); // the class tag of the first record
            }
            ar << e.recordVersion << e.type << e.options << e.name;
            e.value(ar);
        }
    }
};

CCustProps LoadNamespace(const NamespaceWriter& writer)
{
    CCustProps props;
    Load(Bytes([&](CArchive& ar) { writer.Write(ar); }), [&](CArchive& ar) { props.Serialize(ar); });
    return props;
}

TEST(CustomPropertyRecords, OlderRecordsLoadAsTheNamesAndValuesTheyMeant)
{
    NamespaceWriter writer;
    writer.version = 1;
    writer.entries = {
        {"Mode|1|Depth", 1, CCustPropVal::kChoice, "a|b", "Mode|1|Depth", [](CArchive& ar) { ar << std::string("x"); }},
        {"Width", 1, CCustPropVal::kReal, "", "Width", [](CArchive& ar) { ar << std::string("2.5"); }},
        {"Count", 1, CCustPropVal::kInteger, "", "Count", [](CArchive& ar) { ar << std::string("42"); }},
        {"Odd", 1, 7, "", "Odd", [](CArchive& ar) { ar << std::string("lost"); }},
        {"Typed", 2, 0, "", "Typed", [](CArchive& ar) { ar << static_cast<uint16_t>(VT_I4) << int32_t{-9}; }},
    };
    const CCustProps props = LoadNamespace(writer);
    ASSERT_EQ(props.GetCount(), 5);
    const CCustPropVal* depth = props.Find(QStringLiteral("Mode.1.Depth"));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->GetName(), QStringLiteral("Mode.1.Depth"));
    EXPECT_EQ(depth->GetOptions(), QStringLiteral("a.b"));
    EXPECT_EQ(depth->GetValue().String(), QStringLiteral("x"));
    EXPECT_EQ(props.Find(QStringLiteral("Width"))->GetValue().Type(), VT_R8);
    EXPECT_DOUBLE_EQ(props.Find(QStringLiteral("Width"))->GetValue().Real(), 2.5);
    EXPECT_EQ(props.Find(QStringLiteral("Count"))->GetValue().Type(), VT_I4);
    EXPECT_EQ(props.Find(QStringLiteral("Count"))->GetValue().Int64(), 42);
    EXPECT_EQ(props.Find(QStringLiteral("Odd"))->GetValue().Type(), VT_EMPTY);
    EXPECT_EQ(props.Find(QStringLiteral("Typed"))->GetValue().Int64(), -9);
}

// A numeric locale whose decimal point is a comma, built for the test in a
// folder of its own (the machine may have none installed). False when the
// locale tools are missing.
class CommaLocale
{
public:
    CommaLocale()
    {
        const std::string source = m_folder.file("comma.src");
        test::writeFile(source, "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                                "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                                "grouping 3;3\nEND LC_NUMERIC\n");
        const std::string command = "localedef -c -i " + source + " -f UTF-8 " + m_folder.file("comma.UTF-8")
                                    + " >/dev/null 2>&1";
        if (std::system(command.c_str()) < 0)
            return;
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        ::setenv("LOCPATH", m_folder.path().c_str(), 1);
        active = std::setlocale(LC_NUMERIC, "comma.UTF-8") != nullptr;
        ::unsetenv("LOCPATH");
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active = false;

private:
    test::TempDir m_folder;
    std::string m_previous = "C";
};

TEST(CustomPropertyRecords, OlderRecordsReadTheirNumbersInTheCLocaleWhateverTheUsersLocale)
{
    NamespaceWriter writer;
    writer.version = 1;
    writer.entries = {
        {"Half", 1, CCustPropVal::kReal, "", "Half", [](CArchive& ar) { ar << std::string("2.5"); }},
        {"Thousand", 1, CCustPropVal::kReal, "", "Thousand", [](CArchive& ar) { ar << std::string("-1e3"); }},
        {"Grouped", 1, CCustPropVal::kInteger, "", "Grouped", [](CArchive& ar) { ar << std::string("1.234"); }},
    };
    const CommaLocale comma;
    if (!comma.active)
        GTEST_LOG_(INFO) << "no comma locale could be made here; the numbers were read in the default locale";
    else
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const CCustProps props = LoadNamespace(writer);
    EXPECT_DOUBLE_EQ(props.Find(QStringLiteral("Half"))->GetValue().Real(), 2.5);
    EXPECT_DOUBLE_EQ(props.Find(QStringLiteral("Thousand"))->GetValue().Real(), -1000.0);
    EXPECT_EQ(props.Find(QStringLiteral("Grouped"))->GetValue().Int64(), 1);
}

TEST(CustomPropertyRecords, NewerVersionsAndDamagedRecordsAreRefusedAndLoseNothing)
{
    struct Case {
        const char* what;
        uint32_t nsVersion;
        uint32_t recordVersion;
        bool cut;
        int cause;
    };
    const Case cases[] = {
        {"namespace version 3", 3, 3, false, CArchiveException::badSchema},
        {"record version 4", 2, 4, false, CArchiveException::badSchema},
        {"a record cut short", 2, 3, true, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NamespaceWriter writer;
        writer.version = c.nsVersion;
        writer.entries = {{"Speed", c.recordVersion, 1, "", "Speed",
                           [](CArchive& ar) { ar << static_cast<uint16_t>(VT_I4) << static_cast<uint16_t>(VT_I4) << int32_t{5}; }}};
        std::vector<uint8_t> bytes = Bytes([&](CArchive& ar) { writer.Write(ar); });
        if (c.cut) {
            bytes.resize(bytes.size() - 2);
        }
        CCustProps props;
        props.AddProperty(std::make_unique<CCustPropVal>(QStringLiteral("kept"), 0));
        orvia::test::LogCapture log;
        try {
            Load(bytes, [&](CArchive& ar) { props.Serialize(ar); });
            ADD_FAILURE() << "not refused";
        } catch (const CArchiveException& error) {
            EXPECT_EQ(error.m_cause, c.cause);
        }
        EXPECT_NE(props.Find(QStringLiteral("kept")), nullptr);
        EXPECT_EQ(props.GetCount(), 1);
        // Only a read that began logs the loss.
        EXPECT_EQ(log.Count("Main", "reading KOVAlet Properties") != 0, c.nsVersion <= 2);
    }
}

TEST(CustomPropertyRecords, AByteArrayIsWrittenAsItsOwnFormAndReadsBack)
{
    CCustPropVal value(QStringLiteral("Blob"), 0);
    value.SetValue(Variant::FromTypedArray(VT_UI1, {Variant::FromUI1(1), Variant::FromUI1(0x80), Variant::FromUI1(0xFF)}));
    const std::vector<uint8_t> bytes = Bytes([&](CArchive& ar) { value.Serialize(ar); });
    // version, type, two empty-ish strings ("" and "Blob"), then the array.
    const std::vector<uint8_t> tail = {0x10, 0x20, 3, 0, 0, 0, 1, 0x80, 0xFF};
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);
    CCustPropVal read;
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_TRUE(read.GetValue().IsArray());
    ASSERT_EQ(read.GetValue().Array().size(), 3u);
    EXPECT_EQ(read.GetValue().Array()[2].Int64(), 0xFF);
    EXPECT_EQ(read.GetName(), QStringLiteral("Blob"));
}

TEST(CustomPropertyRecords, ValuesOfEveryStoredKindComeBackAndWideIntegersAreNotLost)
{
    const std::vector<Variant> values = {
        Variant::FromString(QStringLiteral("caf\u00e9 \u20ac")), Variant::FromI4(-7), Variant::FromI2(12),
        Variant::FromR8(0.125), Variant::FromR4(1.5f), Variant::FromBool(true), Variant::FromUI1(200),
        Variant::Null(), Variant()};
    for (const Variant& original : values) {
        CCustPropVal value(QStringLiteral("v"), 0);
        value.SetValue(original);
        CCustPropVal read;
        Load(Bytes([&](CArchive& ar) { value.Serialize(ar); }), [&](CArchive& ar) { read.Serialize(ar); });
        EXPECT_EQ(read.GetValue(), original) << original.Type();
    }
    CCustPropVal wide(QStringLiteral("w"), 0);
    wide.SetValue(Variant::FromI8(int64_t{1} << 40));
    CCustPropVal read;
    Load(Bytes([&](CArchive& ar) { wide.Serialize(ar); }), [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_DOUBLE_EQ(read.GetValue().Real(), static_cast<double>(int64_t{1} << 40));
}

CCustProps ConditionalNamespace()
{
    CCustProps props;
    const auto add = [&](const char* name, uint32_t type, const Variant& value) {
        auto property = std::make_unique<CCustPropVal>(QString::fromLatin1(name), type);
        property->SetValue(value);
        props.AddProperty(std::move(property));
    };
    add("P", CCustPropVal::kChoice, Variant::FromString(QStringLiteral("v")));
    add("P.v.Leaf", 0, Variant::FromString(QStringLiteral("x")));
    add("P.w.Other", 0, Variant());
    add("P.v.Q", CCustPropVal::kChoice, Variant::FromString(QStringLiteral("z")));
    add("P.v.Q.z.Deep", 0, Variant());
    add("N", 1, Variant::FromI4(1));
    add("N.1.Leaf", 0, Variant());
    add("Missing.a.Leaf", 0, Variant());
    add("_hidden", 0, Variant());
    add("Internal", CCustPropVal::kFirstHiddenType, Variant());
    return props;
}

TEST(CustomPropertyNames, ConditionalNamesShowOnlyWhileTheirConditionsHold)
{
    const CCustProps props = ConditionalNamespace();
    struct Case {
        const char* name;
        bool shown;
        const char* display;
    };
    const Case cases[] = {
        {"P", true, "P"},
        {"P.v.Leaf", true, "  Leaf"},
        {"P.w.Other", false, ""},
        {"P.v.Q.z.Deep", true, "    Deep"},
        {"N.1.Leaf", false, ""},            // an integer condition never matches
        {"Missing.a.Leaf", true, "Leaf"},   // a missing condition counts as met
    };
    for (const Case& c : cases) {
        QString display;
        EXPECT_EQ(props.GetDisplayName(QString::fromLatin1(c.name), &display), c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(display, QString::fromLatin1(c.display)) << c.name;
        }
    }
    // Shown: P, P.v.Leaf, P.v.Q, P.v.Q.z.Deep, N, Missing.a.Leaf; "_hidden"
    // only with hidden names; the type-10 property never.
    EXPECT_EQ(props.CountVisibleProperties(false), 6);
    EXPECT_EQ(props.CountVisibleProperties(true), 7);
}

TEST(CustomPropertyNames, ValuesAreReadConvertedAndNeverMadeBySetting)
{
    CCustProps props = ConditionalNamespace();
    auto number = std::make_unique<CCustPropVal>(QStringLiteral("Text12"), 0);
    number->SetValue(Variant::FromString(QStringLiteral("12")));
    props.AddProperty(std::move(number));

    Variant asInteger = Variant::FromI4(0);
    EXPECT_TRUE(props.GetPropertyValue(QStringLiteral("Text12"), &asInteger));
    EXPECT_EQ(asInteger.Type(), VT_I4);
    EXPECT_EQ(asInteger.Int64(), 12);
    Variant notANumber = Variant::FromI4(0);
    EXPECT_FALSE(props.GetPropertyValue(QStringLiteral("P"), &notANumber));
    Variant untouched = Variant::FromI4(5);
    EXPECT_FALSE(props.GetPropertyValue(QStringLiteral("_hidden"), &untouched)) << "an empty value";
    EXPECT_EQ(untouched.Int64(), 5);

    EXPECT_FALSE(props.SetPropertyValue(QStringLiteral("nothing"), Variant::FromI4(1)));
    EXPECT_EQ(props.Find(QStringLiteral("nothing")), nullptr);
    Variant inner = Variant::FromString(QStringLiteral("deep"));
    Variant middle = Variant::FromByRef(&inner);
    EXPECT_TRUE(props.SetPropertyValue(QStringLiteral("P"), Variant::FromByRef(&middle)));
    EXPECT_EQ(props.Find(QStringLiteral("P"))->GetValue().String(), QStringLiteral("deep"));

    QString text;
    EXPECT_TRUE(props.GetPropertyText(QStringLiteral("N"), &text));
    EXPECT_EQ(text, QStringLiteral("1"));
    QString name;
    EXPECT_EQ(props.GetPropertyAt(-1, &name), nullptr);
    EXPECT_EQ(props.GetPropertyAt(props.GetCount(), &name), nullptr);
    EXPECT_NE(props.GetPropertyAt(0, &name), nullptr);
    EXPECT_TRUE(props.RemoveProperty(name));
    EXPECT_FALSE(props.RemoveProperty(name));
}

// An object of a scene whose play item keeps a property manager.
class ObjectPropertiesTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene.SetPropertyManager(&m_manager);
        CNode* node = orvia::test::MakeNode(orvia::ptype::Image2D, QStringLiteral("Object"));
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
        m_object = node->GetPrimitive();
        ASSERT_NE(m_object, nullptr);
    }
    void TearDown() override
    {
        ClearScene();
        m_scene.SetPropertyManager(nullptr);
        SceneTest::TearDown();
    }
    void ClearScene() { m_scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged); }

    CPropertyManager m_manager;
    CSceneGraph m_scene{false};
    CPrimitive* m_object = nullptr;
};

TEST_F(ObjectPropertiesTest, AnObjectsValuesTravelInlineInItsContainerRecord)
{
    ASSERT_TRUE(m_object->SetPropertyValue(kNs, QStringLiteral("speed"), Variant::FromI4(7), -1));
    ASSERT_TRUE(m_object->SetPropertyValue(kNs, QStringLiteral("label"), Variant::FromString(QStringLiteral("on")), -1));
    const QString key = m_object->GetPropertyKey(false, false);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_TRUE(key.startsWith(QLatin1Char('{')) && key.endsWith(QLatin1Char('}')) && key.size() == 38) << key.toStdString();

    const std::vector<uint8_t> bytes = Bytes([&](CArchive& ar) { m_manager.StoreContainer(key, ar); });
    CPropertyManager other;
    QString loaded;
    Load(bytes, [&](CArchive& ar) { loaded = other.LoadContainer(key, ar); });
    EXPECT_EQ(loaded, key);
    Variant speed;
    ASSERT_TRUE(other.GetPropertyValue(key, -1, kNs, QStringLiteral("speed"), &speed));
    EXPECT_EQ(speed.Int64(), 7);
    // A key already taken gets a new one; the copy is the same.
    Load(bytes, [&](CArchive& ar) { loaded = other.LoadContainer(key, ar); });
    EXPECT_NE(loaded, key);
    Variant label;
    EXPECT_TRUE(other.GetPropertyValue(loaded, -1, kNs, QStringLiteral("label"), &label));
    EXPECT_EQ(label.String(), QStringLiteral("on"));

    const QString clone = m_manager.CloneContainer(key);
    ASSERT_FALSE(clone.isEmpty());
    m_object->SetPropertyValue(kNs, QStringLiteral("speed"), Variant::FromI4(8), -1);
    ASSERT_TRUE(m_manager.GetPropertyValue(clone, -1, kNs, QStringLiteral("speed"), &speed));
    EXPECT_EQ(speed.Int64(), 7) << "a clone is a copy";
    EXPECT_TRUE(m_object->RemoveProperty(kNs, QStringLiteral("speed"), -1));
    EXPECT_FALSE(m_object->RemoveProperty(kNs, QStringLiteral("speed"), -1));
}

TEST_F(ObjectPropertiesTest, ADestroyedObjectGivesItsContainerBack)
{
    ASSERT_TRUE(m_object->SetPropertyValue(kNs, QStringLiteral("speed"), Variant::FromI4(7), -1));
    const QString key = m_object->GetPropertyKey(false, false);
    ASSERT_TRUE(m_manager.HasContainer(key));
    ClearScene();
    EXPECT_FALSE(m_manager.HasContainer(key));
}

TEST_F(ObjectPropertiesTest, ThePropertyBlockCarriesEveryContainerAndADamagedOneIsRefused)
{
    ASSERT_TRUE(m_object->SetPropertyValue(kNs, QStringLiteral("speed"), Variant::FromI4(7), -1));
    const QString key = m_object->GetPropertyKey(false, false);
    CPluginPropertyService service;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << uint32_t{0x12345678}; // the message before the block
        service.WriteBlock(ar, &m_scene);
        ar.Close();
    }
    const auto data = file.GetData();
    std::vector<uint8_t> bytes(data.begin(), data.end());

    // Read into another scene's manager, emptied first, and applied again
    // once that scene's objects are read.
    CPropertyManager target;
    CSceneGraph other(false);
    other.SetPropertyManager(&target);
    const QString stale = target.CreateContainer();
    CMemFile copy(std::span<const uint8_t>(bytes.data(), bytes.size()));
    EXPECT_TRUE(service.ReadBlock(copy, &other));
    EXPECT_FALSE(target.HasContainer(stale));
    target.RemoveContainer(key, 0); // as the objects read over it give theirs back
    service.ApplyProperties(&other);
    Variant speed;
    ASSERT_TRUE(target.GetPropertyValue(key, -1, kNs, QStringLiteral("speed"), &speed));
    EXPECT_EQ(speed.Int64(), 7);

    // A file without a block holds none; a damaged block is refused.
    std::vector<uint8_t> plain(bytes.begin(), bytes.begin() + 4);
    CMemFile none(std::span<const uint8_t>(plain.data(), plain.size()));
    EXPECT_FALSE(service.ReadBlock(none, &other));
    EXPECT_EQ(target.GetKeyCount(), 0);
    // The record's header (GUID, version, key flag, nine zero bytes, length)
    // comes first; the manager stream's version is the first word of the data.
    constexpr std::size_t kData = 4 + 16 + 2 + 1 + 9 + 4;
    std::vector<uint8_t> damaged = bytes;
    ASSERT_EQ(damaged[kData], 1);
    damaged[kData] = 2;
    CMemFile broken(std::span<const uint8_t>(damaged.data(), damaged.size()));
    orvia::test::LogCapture log;
    EXPECT_THROW(service.ReadBlock(broken, &other), CArchiveException);
    EXPECT_EQ(target.GetKeyCount(), 0);
    EXPECT_EQ(log.Count("Main", "Archive Exception 7 reading KOVAlet Properties"), 1u);
    other.SetPropertyManager(nullptr);
}

TEST(PropertyManagerStream, AnEmptyManagerWritesItsVersionAndAZeroCount)
{
    CPropertyManager manager;
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes([&](CArchive& ar) { manager.Serialize(ar, false); }), expected);
    CMemFile none;
    {
        CArchive ar(&none, CArchive::store);
        // Version 0 reads like version 1.
        ar << uint32_t{0} << uint16_t{0};
        ar.Close();
    }
    const auto data = none.GetData();
    Load({data.begin(), data.end()}, [&](CArchive& ar) { manager.Serialize(ar, true); });
    EXPECT_EQ(manager.GetKeyCount(), 0);
}

TEST(PropertyManagerStream, OlderNamespaceNamesLoadUnderTheCurrentOnes)
{
    struct Case {
        const char* stored;
        const char* loaded;
    };
    const Case cases[] = {
        {"ITV Properties", "Pelmar.Orvia.ITV.Engine.1::ITV Properties"},
        {"Pelmar.Orvia.v4.5::Internal Properties", "Pelmar.Orvia::Internal Properties"},
        {"itv properties", "itv properties"},
    };
    for (const Case& c : cases) {
        CPropertyContainer container;
        container.SetName(QStringLiteral("Box"));
        container.SetKind(4);
        container.FindOrAdd(QString::fromLatin1(c.stored));
        CPropertyContainer read;
        Load(Bytes([&](CArchive& ar) { container.Serialize(ar); }), [&](CArchive& ar) { read.Serialize(ar); });
        EXPECT_NE(read.Find(QString::fromLatin1(c.loaded)), nullptr) << c.stored;
        EXPECT_EQ(read.GetNamespaceCount(), 1);
        EXPECT_EQ(read.GetName(), QStringLiteral("Box"));
        EXPECT_EQ(read.GetKind(), 4);
    }
}

} // namespace
} // namespace orvia::plugins::properties_test
