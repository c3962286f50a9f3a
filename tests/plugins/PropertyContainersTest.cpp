// The property containers as the scene's manager keeps, saves and shares
// them: the marks of a save, the keys of added and pasted containers, the
// registered defaults of a kind, the namespace face that scripts hold, and
// the alternate manager that lives only as long as its play item.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/AlternateManagerHolder.h"
#include "plugins/properties/CustPropsFace.h"
#include "plugins/properties/CustProps.h"
#include "plugins/properties/CustomProperties.h"
#include "plugins/properties/ScriptPropertyStore.h"
#include "plugins/properties/PluginPropertyService.h"
#include "plugins/properties/PropertyContainer.h"
#include "plugins/properties/PropertyManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace orvia::plugins::containers_test {
namespace {

const QString kLook = QStringLiteral("Acme::Look");

std::vector<uint8_t> ContainerBytes(const std::function<void(CArchive&)>& write)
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

void ContainerLoad(const std::vector<uint8_t>& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// A scene whose play item keeps a manager, with two image objects, and the
// program's registrations.
class PropertyContainersTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_canvas.currentScene = &m_scene;
        m_scene.SetPropertyManager(&m_manager);
        for (const char* name : {"Logo", "Strap"}) {
            CNode* node = orvia::test::MakeNode(orvia::ptype::Image2D, QString::fromLatin1(name));
            ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
            m_objects.push_back(node->GetPrimitive());
        }
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged);
        m_scene.SetPropertyManager(nullptr);
        SceneTest::TearDown();
    }
    void RegisterLook(int32_t kind)
    {
        m_registry.RegisterProperty(kLook, QStringLiteral("Colour"), 0, Variant::FromString(QStringLiteral("red")),
                                    {kind}, QString(), &m_scene);
        m_registry.RegisterProperty(kLook, QStringLiteral("Speed"), 1, Variant::FromI4(5), {kind}, QString(), &m_scene);
    }
    QString ValueText(const QString& key, const char* name)
    {
        Variant value;
        if (!m_manager.GetPropertyValue(key, -1, kLook, QString::fromLatin1(name), &value))
            return QStringLiteral("-");
        QString text;
        value.ChangeTypeToString(&text);
        return text;
    }

    CPropertyManager m_manager;
    CSceneGraph m_scene{false};
    std::vector<CPrimitive*> m_objects;
    orvia::test::FakeSceneDocument m_canvas;
    ScopedService<ISceneDocument> m_canvasService{&m_canvas};
    CCustomProperties m_registry;
    ScopedService<CCustomProperties> m_registryService{&m_registry};
};

TEST_F(PropertyContainersTest, AContainerTakesItsObjectsKindNameAndRegisteredDefaultsOnce)
{
    RegisterLook(orvia::ptype::Image2D);
    const QString key = m_objects[0]->GetPropertyKey(true, false);
    CPropertyContainer* container = m_manager.GetContainer(key, -1);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetKind(), orvia::ptype::Image2D);
    EXPECT_EQ(container->GetName(), QStringLiteral("Logo"));
    EXPECT_EQ(container->GetKey(), key);
    EXPECT_TRUE(container->AreDefaultsAdded());
    EXPECT_EQ(ValueText(key, "Colour"), QStringLiteral("red"));
    EXPECT_EQ(ValueText(key, "Speed"), QStringLiteral("5"));
    ASSERT_TRUE(m_manager.SetPropertyValue(key, -1, kLook, QStringLiteral("Colour"), Variant::FromString(QStringLiteral("blue"))));
    container->EnsureNamespaces(orvia::ptype::Image2D);
    EXPECT_EQ(ValueText(key, "Colour"), QStringLiteral("blue")) << "a value the object has stays";
    EXPECT_EQ(container->Find(kLook)->GetCount(), 2);
    const QString first = m_manager.GetKeys().front();
    EXPECT_EQ(m_manager.FindNamespace(kLook, orvia::ptype::Image2D), m_manager.GetContainer(first, -1)->Find(kLook))
        << "the first container of the kind, in key order";
    EXPECT_EQ(m_manager.FindNamespace(kLook, orvia::ptype::TextWindow), nullptr);
    EXPECT_EQ(CPropertyContainer(-1).AreDefaultsAdded(), false) << "no kind: no defaults";
}

TEST_F(PropertyContainersTest, AStoredNamespaceLackingARegisteredPropertyGainsItOnRead)
{
    CPropertyContainer stored(orvia::ptype::Image2D);
    stored.SetName(QStringLiteral("Logo"));
    stored.FindOrAdd(kLook)->AddProperty(std::make_unique<CCustPropVal>(QStringLiteral("Colour"), CCustPropVal::kText));
    const std::vector<uint8_t> bytes = ContainerBytes([&](CArchive& ar) { stored.Serialize(ar); });
    RegisterLook(orvia::ptype::Image2D);
    orvia::test::LogCapture log;
    CPropertyContainer read;
    ContainerLoad(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_NE(read.Find(kLook), nullptr);
    EXPECT_NE(read.Find(kLook)->Find(QStringLiteral("Speed")), nullptr);
    EXPECT_EQ(log.Count("Primitive Load", "Updated \"Logo\" with 1 new properties in \"Acme::Look\""), 1u);
    EXPECT_EQ(log.Count("Primitive Load", "Reading properties for \"Logo\", namespace \"Acme::Look\""), 1u);
}

TEST_F(PropertyContainersTest, ASaveLeavesOutWhatNoObjectCarriesKeepsItAndMarksItAgain)
{
    const QString carried = m_objects[0]->GetPropertyKey(true, false);
    const QString empty = m_objects[1]->GetPropertyKey(true, false);
    const QString loose = m_manager.CreateContainer(orvia::ptype::Image2D);
    ASSERT_TRUE(m_manager.SetPropertyValue(carried, -1, kLook, QStringLiteral("Colour"), Variant::FromI4(3)));
    orvia::test::LogCapture log;
    const std::vector<uint8_t> block = m_manager.BlockBytes(&m_scene);

    EXPECT_TRUE(m_manager.HasContainer(loose)) << "left out of the save, kept in the manager";
    EXPECT_TRUE(m_manager.GetContainer(loose, -1)->IsMarkedForSaving()) << "marked again after the save";
    EXPECT_EQ(log.Count("Primitive Load", "NOT serializing properties for \"\" " + loose.toStdString()), 1u);
    EXPECT_EQ(log.Count("Primitive Load", "Serializing properties for \"Strap\" " + empty.toStdString() + " (0 namespaces)"),
              1u)
        << "an empty namespace map is still written";

    CPropertyManager read;
    ContainerLoad(block, [&](CArchive& ar) { read.Serialize(ar, true); });
    EXPECT_EQ(read.GetKeyCount(), 2);
    EXPECT_TRUE(read.HasContainer(carried));
    EXPECT_TRUE(read.HasContainer(empty));
    EXPECT_FALSE(read.HasContainer(loose));
    EXPECT_EQ(read.GetContainer(carried, -1)->GetName(), QStringLiteral("Logo"));
    EXPECT_EQ(read.GetContainer(empty, -1)->GetNamespaceCount(), 0);

    // With nothing carrying a key, only the version and a zero count remain.
    CPropertyManager lone;
    lone.CreateContainer(orvia::ptype::Image2D);
    EXPECT_EQ(lone.BlockBytes(&m_scene), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lone.GetKeyCount(), 1);
}

TEST_F(PropertyContainersTest, KeysOfAddedPastedAndClonedContainers)
{
    const QString first = m_manager.CreateContainer(orvia::ptype::Image2D);
    // Another container's key is refused, the container's own kept.
    const QString fresh = m_manager.AddContainer(std::make_unique<CPropertyContainer>(), &first);
    EXPECT_NE(fresh, first);
    EXPECT_TRUE(fresh.startsWith(QLatin1Char('{')) && fresh.size() == 38) << fresh.toStdString();
    auto same = std::make_unique<CPropertyContainer>(orvia::ptype::Image2D);
    same->SetKey(fresh);
    EXPECT_EQ(m_manager.AddContainer(std::move(same), &fresh), fresh) << "a container added under its own key keeps it";
    EXPECT_EQ(m_manager.GetContainer(fresh, -1)->GetKind(), orvia::ptype::Image2D);
    const QString wanted = QStringLiteral("{00000000-0000-0000-0000-0000000000AA}");
    EXPECT_EQ(m_manager.AddContainer(std::make_unique<CPropertyContainer>(), &wanted), wanted);

    // A pasted copy beside its original takes a fresh key.
    m_manager.GetContainer(first, -1)->FindOrAdd(kLook);
    const std::vector<uint8_t> record = ContainerBytes([&](CArchive& ar) { m_manager.StoreContainer(first, ar); });
    QString pasted;
    ContainerLoad(record, [&](CArchive& ar) { pasted = m_manager.ReadContainer(first, ar); });
    EXPECT_NE(pasted, first);
    EXPECT_NE(m_manager.GetContainer(pasted, -1)->Find(kLook), nullptr);

    EXPECT_EQ(m_manager.CloneContainer(QStringLiteral("{unknown}")), QString());
    const QString clone = m_manager.CloneContainer(first);
    ASSERT_FALSE(clone.isEmpty());
    EXPECT_EQ(m_manager.GetContainer(clone, -1)->GetKind(), orvia::ptype::Image2D);
    EXPECT_EQ(m_manager.GetContainer(clone, -1)->GetNamespaceNames(), QStringList{kLook});
}

TEST_F(PropertyContainersTest, AMessagesBlockIsReadOnlyIntoAnEmptyManager)
{
    const QString key = m_objects[0]->GetPropertyKey(true, false);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << uint32_t{0x12345678};
        ASSERT_TRUE(CPluginPropertyService::WriteBlockTo(ar, m_manager, &m_scene));
        ar.Close();
    }
    const auto data = file.GetData();
    const std::vector<uint8_t> bytes(data.begin(), data.end());
    CPropertyManager busy;
    const QString held = busy.CreateContainer();
    CMemFile once(std::span<const uint8_t>(bytes.data(), bytes.size()));
    EXPECT_FALSE(busy.ReadFromMessageFile(once));
    EXPECT_EQ(busy.GetKeys(), QStringList{held});
    CPropertyManager empty;
    CMemFile again(std::span<const uint8_t>(bytes.data(), bytes.size()));
    EXPECT_TRUE(empty.ReadFromMessageFile(again));
    EXPECT_EQ(empty.GetKeys(), QStringList{key});
}

TEST_F(PropertyContainersTest, ARefusedStreamLeavesNothingOfWhatItRead)
{
    const QString kept = m_manager.CreateContainer();
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int cause;
    } cases[] = {
        {"version 2", {2, 0, 0, 0, 0, 0}, CArchiveException::badSchema},
        {"a count beyond the data", {1, 0, 0, 0, 0x20, 0}, -1},
        {"an unknown class", {1, 0, 0, 0, 1, 0, 1, 'k', 0xFF, 0xFF, 1, 0, 5, 0, 'N', 'o', 'n', 'e', '!'}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        orvia::test::LogCapture log;
        EXPECT_ANY_THROW(ContainerLoad(c.bytes, [&](CArchive& ar) { m_manager.Serialize(ar, false); }));
        EXPECT_EQ(m_manager.GetKeys(), QStringList{kept});
        if (c.cause >= 0) {
            EXPECT_EQ(log.Count("Main", "Archive Exception " + std::to_string(c.cause) + " reading KOVAlet Properties"), 1u);
        }
    }
}

TEST_F(PropertyContainersTest, TheStoreHandsOutANamespaceFaceThatOutlivesItsContainer)
{
    RegisterLook(orvia::ptype::Image2D);
    const QString key = m_objects[0]->GetPropertyKey(true, false);
    CScriptPropertyStore store;
    CDispatchObject* face = store.FindOrAddProperty(key, kLook, orvia::ptype::Image2D);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(store.FindOrAddProperty(QStringLiteral("{none}"), kLook, 0), nullptr);

    Variant colour;
    ASSERT_EQ(face->InvokeByName(QStringLiteral("Value"), DISPATCH_PROPERTYGET, {Variant::FromString(QStringLiteral("Colour"))},
                                 &colour),
              S_OK);
    EXPECT_EQ(colour.String(), QStringLiteral("red"));
    Variant inner = Variant::FromString(QStringLiteral("green"));
    Variant reference = Variant::FromByRef(&inner);
    ASSERT_EQ(face->InvokeByName(QStringLiteral("SetValue"), DISPATCH_METHOD,
                                 {Variant::FromString(QStringLiteral("Colour")), reference}, nullptr),
              S_OK);
    EXPECT_EQ(ValueText(key, "Colour"), QStringLiteral("green")) << "the innermost value";
    ASSERT_EQ(face->InvokeByName(QStringLiteral("Value"), DISPATCH_PROPERTYPUT,
                                 {Variant::FromString(QStringLiteral("Speed")), Variant::FromI4(9)}, nullptr),
              S_OK);
    EXPECT_EQ(ValueText(key, "Speed"), QStringLiteral("9"));
    ASSERT_EQ(face->InvokeByName(QStringLiteral("SetValue"), DISPATCH_METHOD,
                                 {Variant::FromString(QStringLiteral("Size")), Variant::FromI4(1)}, nullptr),
              S_OK)
        << "a name no property has is ignored without an error";
    EXPECT_EQ(m_manager.GetContainer(key, -1)->Find(kLook)->Find(QStringLiteral("Size")), nullptr);

    // A read empties the manager: the face keeps its namespace, and what it
    // sets reaches no stored container.
    m_manager.RemoveAll();
    const QString again = m_manager.CreateContainerForPrimitive(m_objects[0]);
    ASSERT_EQ(face->InvokeByName(QStringLiteral("SetValue"), DISPATCH_METHOD,
                                 {Variant::FromString(QStringLiteral("Colour")), Variant::FromString(QStringLiteral("gold"))},
                                 nullptr),
              S_OK);
    Variant held;
    ASSERT_EQ(face->InvokeByName(QStringLiteral("GetValue"), DISPATCH_METHOD, {Variant::FromString(QStringLiteral("Colour"))},
                                 &held),
              S_OK);
    EXPECT_EQ(held.String(), QStringLiteral("gold"));
    EXPECT_EQ(ValueText(again, "Colour"), QStringLiteral("red"));
    face->Release();
}

TEST_F(PropertyContainersTest, TheAlternateManagerGoesWithItsPlayItem)
{
    CAlternateManagerHolder holder;
    ScopedService<automation::IAlternatePropertyManager> installed(&holder);
    CScriptPropertyStore store;
    const QString key = m_objects[0]->GetPropertyKey(true, false);
    {
        auto other = std::make_unique<CPropertyManager>();
        holder.SetAlternatePropertyManager(other.get());
        EXPECT_EQ(holder.GetAlternatePropertyManager(), other.get());
        EXPECT_EQ(store.FindOrAddProperty(key, kLook, 0), nullptr) << "the alternate holds no such container";
        orvia::test::LogCapture log;
        other.reset();
        EXPECT_EQ(holder.GetAlternatePropertyManager(), nullptr);
        EXPECT_EQ(log.Count("Plugin", "The play item of the alternate property manager ended: cleared"), 1u);
    }
    CDispatchObject* face = store.FindOrAddProperty(key, kLook, 0);
    ASSERT_NE(face, nullptr) << "the canvas's own manager again";
    face->Release();
}

TEST_F(PropertyContainersTest, RefreshTouchesEachCarrierOnceAndOnlyWithContainers)
{
    CPropertyManager::PrimitivesByKey carriers;
    ASSERT_TRUE(CPropertyManager::CollectPrimitivesByKey(&carriers, &m_scene));
    EXPECT_TRUE(carriers.empty());
    const QString key = m_objects[1]->GetPropertyKey(true, false);
    ASSERT_TRUE(CPropertyManager::CollectPrimitivesByKey(&carriers, nullptr)) << "the canvas's scene";
    ASSERT_EQ(carriers.size(), 1u);
    EXPECT_EQ(carriers.at(key), m_objects[1]);
    m_manager.RefreshPrimitives(&m_scene);
}

// The manager stream of one container with one empty namespace, byte for
// byte (the same bytes as the property block's fuzz seed "one_container").
TEST(PropertyManagerBytes, OneContainerWithAnEmptyNamespace)
{
    const QString key = QStringLiteral("{8A1D0C3E-5B2F-4C61-9E7A-0123456789AB}");
    auto container = std::make_unique<CPropertyContainer>();
    container->SetName(QStringLiteral("Logo"));
    container->SetKind(orvia::ptype::Image2D);
    container->FindOrAdd(kLook);
    CPropertyManager manager;
    ASSERT_EQ(manager.AddContainer(std::move(container), &key), key);
    std::vector<uint8_t> expected = {1, 0, 0, 0, 1, 0, 38};
    const auto append = [&](const char* text) { expected.insert(expected.end(), text, text + std::strlen(text)); };
    const auto classTag = [&](const char* name) {
        expected.insert(expected.end(), {0xFF, 0xFF, 1, 0, static_cast<uint8_t>(std::strlen(name)), 0});
        append(name);
    };
    append("{8A1D0C3E-5B2F-4C61-9E7A-0123456789AB}");
    classTag("CPropertyContainer");
    expected.insert(expected.end(), {1, 0, 0, 0, 4});
    append("Logo");
    expected.insert(expected.end(), {4, 0, 0, 0, 1, 0, 10});
    append("Acme::Look");
    classTag("CCustProps");
    expected.insert(expected.end(), {2, 0, 0, 0, 0, 0});
    EXPECT_EQ(manager.BlockBytes(nullptr), expected);
}

// Keys and names are stored in their narrow form while every character has
// a Windows-1252 byte; others keep their characters instead of becoming
// '?', so that two keys never become one and no name changes on a save.
TEST(PropertyManagerBytes, KeysAndNamesOutsideWindows1252ReadBackAsTheyWere)
{
    const QString narrowKey = QStringLiteral("{K\u00E4se}");
    const QStringList keys = {narrowKey, QStringLiteral("{A\u4E00}"), QStringLiteral("{A\u4E01}")};
    const QString name = QStringLiteral("Logo \u6A19");
    const QString space = QStringLiteral("Acme::\u898B");
    const QString property = QStringLiteral("Speed \u2192");
    CPropertyManager manager;
    for (const QString& key : keys) {
        auto container = std::make_unique<CPropertyContainer>();
        container->SetName(name);
        container->SetKind(orvia::ptype::Image2D);
        container->FindOrAdd(space);
        ASSERT_EQ(manager.AddContainer(std::move(container), &key), key);
        ASSERT_TRUE(manager.SetPropertyValue(key, -1, space, property, Variant::FromI4(7)));
    }
    const std::vector<uint8_t> block = manager.BlockBytes(nullptr);
    const std::vector<uint8_t> narrowForm = {6, '{', 'K', 0xE4, 's', 'e', '}'};
    EXPECT_NE(std::search(block.begin(), block.end(), narrowForm.begin(), narrowForm.end()), block.end())
        << "a key of Windows-1252 characters keeps its narrow form";

    CPropertyManager read;
    ContainerLoad(block, [&](CArchive& ar) { read.Serialize(ar, true); });
    EXPECT_EQ(read.GetKeys(), manager.GetKeys());
    for (const QString& key : keys) {
        const CPropertyContainer* container = read.GetContainer(key, -1);
        ASSERT_NE(container, nullptr) << key.toStdString();
        EXPECT_EQ(container->GetName(), name);
        EXPECT_EQ(container->GetNamespaceNames(), QStringList{space});
        Variant value;
        ASSERT_TRUE(read.GetPropertyValue(key, -1, space, property, &value)) << key.toStdString();
        EXPECT_EQ(value.Int64(), 7);
    }
}

} // namespace
} // namespace orvia::plugins::containers_test
