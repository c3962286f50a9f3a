// A primitive's named properties through the scene's property manager, the
// texture-filter word, older messages' properties, the typed property
// slots, the texture-file-name list, the element flags, XMP rules, updates
// held by the scene, and copy and clone.

#include "support/scene/SceneTestSupport.h"

#include "gl/TexFilter.h"
#include "platform/archive/Archive.h"
#include "platform/dispatch/Variant.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/RecordPart.h"
#include "scene/primitive/TemplateData.h"
#include "support/LogCapture.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::Variant;
using orvia::test::MakeNode;
using orvia::test::TestPrimitive;

const QString kInternal = QStringLiteral("Pelmar.Orvia::Internal Properties");

// Keeps values per (key, index, namespace, name); containers travel in
// records as a count and (index, namespace, name, text) entries.
class MapPropertyManager : public orvia::IPropertyManager, public orvia::IPropertyContainerRecords
{
public:
    void StoreContainer(const QString& key, CArchive& ar) override
    {
        std::vector<std::pair<Slot, QString>> entries;
        for (const auto& [slot, value] : values) {
            QString text;
            if (std::get<0>(slot) == key && value.ChangeTypeToString(&text) >= 0) {
                entries.emplace_back(slot, text);
            }
        }
        ar << static_cast<uint32_t>(entries.size());
        for (const auto& [slot, text] : entries) {
            ar << std::get<1>(slot) << std::get<2>(slot).toStdString() << std::get<3>(slot).toStdString()
               << text.toStdString();
        }
    }
    QString LoadContainer(const QString&, CArchive& ar) override
    {
        const QString key = CreateContainer();
        uint32_t count = 0;
        ar >> count;
        for (uint32_t i = 0; i < count && i < 1000; ++i) {
            int32_t index = 0;
            std::string ns, name, text;
            ar >> index >> ns >> name >> text;
            values[{key, index, QString::fromStdString(ns), QString::fromStdString(name)}] =
                Variant::FromString(QString::fromStdString(text));
        }
        return key;
    }
    void SkipContainer(CArchive& ar) override { LoadContainer(QString(), ar); }

    using Slot = std::tuple<QString, int32_t, QString, QString>;

    void RemoveContainer(const QString& key, uint32_t) override
    {
        containers.erase(key);
        std::erase_if(values, [&](const auto& entry) { return std::get<0>(entry.first) == key; });
    }
    bool HasContainer(const QString& key) const override { return containers.count(key) != 0; }
    QString CreateContainer() override
    {
        const QString key = QStringLiteral("{00000000-0000-0000-0000-%1}").arg(++made, 12, 10, QLatin1Char('0'));
        containers.insert(key);
        return key;
    }
    QString CloneContainer(const QString& key) override
    {
        if (!HasContainer(key)) {
            return {};
        }
        const QString copy = CreateContainer();
        std::map<Slot, Variant> copied;
        for (const auto& [slot, value] : values) {
            if (std::get<0>(slot) == key) {
                copied[{copy, std::get<1>(slot), std::get<2>(slot), std::get<3>(slot)}] = value;
            }
        }
        values.insert(copied.begin(), copied.end());
        return copy;
    }
    bool GetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                          Variant* value) const override
    {
        const auto it = values.find({key, index, ns, name});
        if (it == values.end()) {
            return false;
        }
        *value = it->second;
        return true;
    }
    bool SetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                          const Variant& value) override
    {
        if (!HasContainer(key)) {
            return false;
        }
        values[{key, index, ns, name}] = value;
        return true;
    }
    bool RemoveProperty(const QString& key, int32_t index, const QString& ns, const QString& name) override
    {
        return values.erase({key, index, ns, name}) != 0;
    }

    // The value of the primitive's internal property, as text ("<none>" when absent).
    QString Internal(const CPrimitive& primitive, const QString& name, int32_t index = -1) const
    {
        const auto it = values.find({primitive.GetPropertyKey(), index, kInternal, name});
        if (it == values.end()) {
            return QStringLiteral("<none>");
        }
        QString text;
        it->second.ChangeTypeToString(&text);
        return text;
    }

    std::set<QString> containers;
    std::map<Slot, Variant> values;
    int made = 0;
};

class PrimitiveProperties : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene.SetPropertyManager(&m_manager);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged);
        SceneTest::TearDown();
    }
    // A primitive of the type whose node the scene holds.
    CPrimitive* Add(int32_t type, const QString& name = QStringLiteral("Object"))
    {
        CNode* node = MakeNode(type, name);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
        return node->GetPrimitive();
    }
    void SetText(CPrimitive* primitive, const char* name, const char* text, int32_t index = 1000)
    {
        ASSERT_TRUE(primitive->SetStringProperty(QString::fromLatin1(name), QString::fromLatin1(text), index));
    }

    MapPropertyManager m_manager;
    CSceneGraph m_scene{false};
};

TEST_F(PrimitiveProperties, InternalPropertiesLiveInTheScenesManager)
{
    CPrimitive* primitive = Add(ptype::Image2D);
    EXPECT_TRUE(primitive->GetPropertyKey().isEmpty());
    QString text;
    EXPECT_FALSE(primitive->GetStringProperty(&text, QStringLiteral("Missing"), -1));
    EXPECT_FALSE(primitive->GetPropertyKey().isEmpty()) << "the first use makes the container";
    EXPECT_TRUE(m_manager.HasContainer(primitive->GetPropertyKey()));

    EXPECT_TRUE(primitive->SetInternalProperty(QStringLiteral("Count"), Variant::FromI4(12), -1));
    EXPECT_TRUE(primitive->GetStringProperty(&text, QStringLiteral("Count"), -1));
    EXPECT_EQ(text, "12") << "numbers read as text";
    EXPECT_TRUE(primitive->RemoveInternalProperty(QStringLiteral("Count"), -1));
    EXPECT_FALSE(primitive->RemoveInternalProperty(QStringLiteral("Count"), -1));

    // Cloning the key gives the copy its own container with the values.
    SetText(primitive, "Title", "News", -1);
    const QString before = primitive->GetPropertyKey();
    const QString cloned = primitive->GetPropertyKey(true, true);
    EXPECT_NE(cloned, before);
    EXPECT_EQ(m_manager.Internal(*primitive, QStringLiteral("Title")), "News");
}

TEST_F(PrimitiveProperties, WithoutAManagerEverythingAnswersNothing)
{
    TestPrimitive loose(ptype::Image2D);
    QString text = QStringLiteral("stale");
    EXPECT_FALSE(loose.SetStringProperty(QStringLiteral("A"), QStringLiteral("B"), -1));
    EXPECT_FALSE(loose.GetStringProperty(&text, QStringLiteral("A"), -1));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(loose.GetPropertyContainer(-1), nullptr);
    EXPECT_EQ(loose.GetIntProperty(true), 0);
    EXPECT_FALSE(loose.GetStringProperty(nullptr, QStringLiteral("A"), -1));
}

TEST_F(PrimitiveProperties, TextureFilterWordAndItsReadThrough)
{
    CPrimitive* image = Add(ptype::Image2D);
    EXPECT_EQ(image->GetIntProperty(true), 0);
    EXPECT_EQ(m_manager.Internal(*image, QStringLiteral("_Texture Filter")), "0") << "a missing word is written as 0";
    image->SetIntProperty(0x26, true, 0);
    EXPECT_EQ(image->GetIntProperty(false), 0x26);
    EXPECT_EQ(image->GetIntProperty(true), 0x26);
    // Every index of the base names its one container.
    CPrimitive* window = Add(ptype::TextWindow);
    window->SetIntProperty(5, true, 0);
    EXPECT_EQ(m_manager.Internal(*window, QStringLiteral("_Texture Filter"), -1), "5");
    EXPECT_EQ(window->GetIntProperty(true), 5);
}

TEST_F(PrimitiveProperties, OlderFilterPropertiesBecomeTheFilterWord)
{
    struct Case
    {
        const char* mipmaps;
        const char* filter;
        uint32_t expected;
        double anisotropy;
    } cases[] = {
        {nullptr, "Anisotropic Trilinear", 0x2703, 2.0},
        {"Enabled", "Bilinear", 0x2601, 2.0},
        {"Disabled", nullptr, 0x2601, 1.0},
        {nullptr, "None", 0x2600, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter ? c.filter : c.mipmaps);
        CPrimitive* primitive = Add(ptype::Image2D);
        if (c.mipmaps) {
            SetText(primitive, "Use Mipmaps", c.mipmaps);
        }
        if (c.filter) {
            SetText(primitive, "Texture Filter", c.filter);
            for (int n = 1; n <= 3; ++n) {
                SetText(primitive, QStringLiteral("_Texture Filter %1").arg(n).toLatin1().constData(), "x", -1);
            }
        }
        primitive->ConvertLegacyTextureProperties();
        const CTexFilter word(static_cast<unsigned>(primitive->GetIntProperty(false)));
        EXPECT_EQ(word.GetFilter(0), c.expected);
        EXPECT_DOUBLE_EQ(word.GetAnisotropy(0), c.anisotropy);
        for (const char* gone : {"Texture Filter", "Use Mipmaps", "_Texture Filter 1", "_Texture Filter 3"}) {
            EXPECT_EQ(m_manager.Internal(*primitive, QString::fromLatin1(gone)), "<none>") << gone;
        }
    }
}

TEST_F(PrimitiveProperties, CompositeTransformAndRenderStateOfOlderMessages)
{
    CPrimitive* primitive = Add(ptype::WavefrontObject);
    SetText(primitive, "Use Composite Transform", "TRUE", -1);
    primitive->ConvertLegacyTextureProperties();
    EXPECT_TRUE(primitive->GetCompositeTransform());
    EXPECT_EQ(m_manager.Internal(*primitive, QStringLiteral("Use Composite Transform")), "<none>");

    primitive->SetLighting(false);
    primitive->SetDepthTest(false);
    SetText(primitive, "Wireframe", "True", -1);
    SetText(primitive, "Draw Backfaces", "False", -1);
    SetText(primitive, "Lighting", "Default", -1);
    SetText(primitive, "Depth Test", "Enabled", -1);
    SetText(primitive, "Depth Write", "Disabled", -1);
    primitive->SetCullMode(0x0404);
    primitive->ConvertLegacyRenderProperties();
    EXPECT_EQ(primitive->GetPolygonMode(), 0x1B01u);
    EXPECT_EQ(primitive->GetCullMode(), 0x0405u);
    EXPECT_TRUE(primitive->GetLighting()) << "Default lights meshes";
    EXPECT_TRUE(primitive->GetDepthTest());
    EXPECT_FALSE(primitive->GetDepthWrite());
    EXPECT_EQ(m_manager.Internal(*primitive, QStringLiteral("Lighting")), "<none>");
}

TEST_F(PrimitiveProperties, TypedPropertiesOfTheBase)
{
    CPrimitive* primitive = Add(ptype::Image2D);
    for (int32_t property : {24, 30, 31, 35, 36, 39}) {
        SCOPED_TRACE(property);
        EXPECT_TRUE(primitive->SetSurfaceBool(property, 3, 1, true));
        bool value = false;
        EXPECT_TRUE(primitive->GetBoolProperty(property, 0, &value));
        EXPECT_TRUE(value);
        EXPECT_TRUE(primitive->SetBoolProperty(property, 0, false));
        EXPECT_TRUE(primitive->GetSurfaceBool(property, 1, 0, &value));
        EXPECT_FALSE(value);
        EXPECT_FALSE(primitive->GetBoolProperty(property, 0, nullptr));
    }
    EXPECT_FALSE(primitive->SetBoolProperty(25, 0, true));
    EXPECT_FALSE(primitive->SetSurfaceInt(7, 1, 0, 3));
    std::string text;
    EXPECT_FALSE(primitive->GetSurfaceString(7, 1, 0, &text));

    // Texture settings are keys of the per-surface attributes at the current frame.
    EXPECT_TRUE(primitive->SetSurfaceDouble(19, 3, 2, 0.25));
    CTransformation* t = primitive->GetOwnerNode()->GetActiveTransformation();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->HasKeyTrack(2333));
    double value = 0.0;
    EXPECT_TRUE(primitive->GetSurfaceDouble(19, 3, 2, &value));
    EXPECT_DOUBLE_EQ(value, 0.25);
    // Shared attributes when the per-surface flag is clear: centre x has none.
    primitive->SetPerSurfaceTextureAttributes(false);
    EXPECT_FALSE(primitive->GetSurfaceDouble(45, 1, 0, &value));
    EXPECT_TRUE(primitive->GetSurfaceDouble(16, 1, 1, &value));
    EXPECT_DOUBLE_EQ(value, 1.0) << "TexX2Scale defaults to 1";

    // Property 5 is the node's Transparency.
    primitive->GetOwnerNode()->SetKeyFrame(orvia::attr::Transparency, t->GetStart(), 40.0, -1, 1, nullptr, 0);
    EXPECT_TRUE(primitive->GetDoubleValue(5, 0, &value));
    EXPECT_DOUBLE_EQ(value, 40.0);

    // Filters of a channel come out of the filter word.
    CTexFilter word(0);
    word.SetFilter(0x2703, 1);
    word.SetMagFilter(0x2600, 1);
    word.SetAnisotropy(4.0f, 1);
    primitive->SetIntProperty(static_cast<int32_t>(word.GetPacked()), false, 0);
    int32_t filter = 0;
    EXPECT_TRUE(primitive->GetSurfaceInt(49, 1, 1, &filter));
    EXPECT_EQ(filter, 0x2703);
    EXPECT_TRUE(primitive->GetSurfaceInt(50, 1, 1, &filter));
    EXPECT_EQ(filter, 0x2600);
    EXPECT_TRUE(primitive->GetSurfaceDouble(51, 1, 1, &value));
    EXPECT_DOUBLE_EQ(value, 4.0);
}

TEST_F(PrimitiveProperties, MovingTextureChannelKeys)
{
    CPrimitive* primitive = Add(ptype::Image2D);
    ASSERT_TRUE(primitive->SetSurfaceDouble(16, 1, 0, 2.0));
    EXPECT_FALSE(primitive->MoveTextureChannelKeys(1, 0, 0));
    EXPECT_TRUE(primitive->MoveTextureChannelKeys(1, 0, 2));
    const CTransformation* t = primitive->GetOwnerNode()->GetActiveTransformation();
    EXPECT_FALSE(t->HasKeyTrack(CPrimitive::MakeSurfaceTextureAttributeId(1, 0)));
    EXPECT_TRUE(t->HasKeyTrack(CPrimitive::MakeSurfaceTextureAttributeId(1, 2)));
    TestPrimitive loose;
    EXPECT_FALSE(loose.MoveTextureChannelKeys(1, 0, 2));
}

TEST_F(PrimitiveProperties, TextureFileNameList)
{
    CPrimitive* primitive = Add(ptype::WavefrontObject);
    EXPECT_TRUE(primitive->AddTextureFileNameIfMissingW(QStringLiteral("/media/Brick.PNG")));
    EXPECT_FALSE(primitive->AddTextureFileNameIfMissingW(QStringLiteral("/MEDIA/brick.png"))) << "case is ignored";
    EXPECT_TRUE(primitive->AddTextureFileNameIfMissing("/media/wood.jpg"));
    EXPECT_EQ(m_manager.Internal(*primitive, QStringLiteral("_3D Object Texture Filename Array")),
              "/media/Brick.PNG,/media/wood.jpg,");

    QString path = QStringLiteral("/other/folder/BRICK.png");
    EXPECT_TRUE(primitive->ResolveTextureFileNameW(path));
    EXPECT_EQ(path, "/media/brick.png") << "the lower-case entry";
    std::string narrow = "/elsewhere/Wood.JPG";
    EXPECT_TRUE(primitive->ResolveTextureFileName(narrow));
    EXPECT_EQ(narrow, "/media/wood.jpg");
    QString unknown = QStringLiteral("/media/stone.png");
    EXPECT_FALSE(primitive->ResolveTextureFileNameW(unknown));
    EXPECT_EQ(unknown, "/media/stone.png");

    EXPECT_TRUE(primitive->RemoveTextureFileName("/MEDIA/WOOD.jpg"));
    EXPECT_FALSE(primitive->RemoveTextureFileName("/media/wood.jpg"));
    EXPECT_FALSE(primitive->RemoveTextureFileName(""));
}

// A mesh whose own file names are fixed.
class NamedFilesMesh : public TestPrimitive
{
public:
    NamedFilesMesh() : TestPrimitive(ptype::WavefrontObject) {}
    void GetFileNamesW(QStringList& names) override { names.append(files); }
    QStringList files;
};

TEST_F(PrimitiveProperties, CollectedTextureNamesAreLowerCaseWithoutTheirPixelMarker)
{
    auto* mesh = new NamedFilesMesh;
    mesh->files = {QStringLiteral("/Media/Fx<BGRA>.png"), QStringLiteral("/media/fx.PNG"),
                   QStringLiteral("/media/Glow.png")};
    CNode* node = new CNode(mesh, nullptr, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
    EXPECT_EQ(mesh->CollectTextureFileNames(), 2) << "two names differing by case and the marker are one";
    EXPECT_EQ(m_manager.Internal(*mesh, QStringLiteral("_3D Object Texture Filename Array")),
              "/media/fx.png,/media/glow.png,");
    mesh->files.clear();
    EXPECT_EQ(mesh->CollectTextureFileNames(), 0);
}

// An object effect that draws with texture files of its own.
class TexturedEffect : public orvia::IObjectEffect
{
public:
    explicit TexturedEffect(std::vector<QString> files) : m_files(std::move(files)) {}
    int32_t GetKind() const override { return 3; }
    QString GetName() const override { return QStringLiteral("Textured"); }
    void Notify() override {}
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 20000; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }
    void CollectTextures(std::vector<QString>& files) const override
    {
        files.insert(files.end(), m_files.begin(), m_files.end());
    }

private:
    std::vector<QString> m_files;
};

// The list the message keeps holds the texture files of the object's
// effects after its own, each once, as its own names are.
TEST_F(PrimitiveProperties, CollectedTextureNamesTakeInTheEffectsTextures)
{
    auto* mesh = new NamedFilesMesh;
    mesh->files = {QStringLiteral("/media/Glow.png")};
    CNode* node = new CNode(mesh, nullptr, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
    mesh->AddEffect(std::make_unique<TexturedEffect>(
        std::vector<QString>{QStringLiteral("/Media/Spark<BGRA>.PNG"), QStringLiteral("/media/GLOW.png")}));
    mesh->AddEffect(std::make_unique<TexturedEffect>(std::vector<QString>{QStringLiteral("/media/smoke.png")}));
    EXPECT_EQ(mesh->CollectTextureFileNames(), 3);
    EXPECT_EQ(m_manager.Internal(*mesh, QStringLiteral("_3D Object Texture Filename Array")),
              "/media/glow.png,/media/spark.png,/media/smoke.png,");
}

TEST_F(PrimitiveProperties, ElementFlagsOfThePrimitiveItself)
{
    CPrimitive* primitive = Add(ptype::Image2D, QStringLiteral("Logo"));
    EXPECT_TRUE(primitive->SetElementFlagAll(nullptr, 0, 1));
    EXPECT_TRUE(primitive->TestElementFlag(primitive, 1));
    EXPECT_TRUE(primitive->TestElementFlag(primitive, 2)) << "external update implies the remote one";
    QString name;
    EXPECT_EQ(primitive->FindElement(nullptr, 0, 1, &name), primitive);
    EXPECT_EQ(name, "Logo");
    EXPECT_EQ(primitive->FindElement(primitive, 0, 1, &name), nullptr);
    EXPECT_TRUE(primitive->ClearElementFlagAll(nullptr, 0, 2));
    EXPECT_FALSE(primitive->TestElementFlag(primitive, 1));
    EXPECT_FALSE(primitive->TestElementFlag(primitive, 2));
    EXPECT_FALSE(primitive->SetElementFlagAll(nullptr, 0, 3)) << "kind 3 sets no flag";

    EXPECT_TRUE(primitive->SetElementFlag(primitive, 4));
    EXPECT_TRUE(primitive->GetShowInAltT());
    EXPECT_TRUE(primitive->GetElementName(nullptr, 4, &name));
    EXPECT_EQ(name, "Logo");
    EXPECT_FALSE(primitive->GetElementName(nullptr, 1, &name));
    EXPECT_FALSE(primitive->SetElementFlag(reinterpret_cast<void*>(0x10), 4)) << "a foreign element";
    EXPECT_FALSE(primitive->TestElementFlag(nullptr, 4));

    // An embedded primitive answers from its own flags and asks its parent.
    TestPrimitive embedded(ptype::Image2D);
    embedded.SetParentPrimitive(primitive);
    EXPECT_EQ(embedded.FindElement(nullptr, 0, 4, &name), primitive);
    EXPECT_TRUE(embedded.SetElementFlag(&embedded, 1));
    EXPECT_TRUE(embedded.TestElementFlag(&embedded, 1));
    EXPECT_TRUE(primitive->TestElementFlag(primitive, 1)) << "the parent was asked first";
}

TEST_F(PrimitiveProperties, XmpRulesPerElementOfMeshes)
{
    CPrimitive* mesh = Add(ptype::WavefrontObject, QStringLiteral("Car"));
    EXPECT_EQ(mesh->GetElementXmpRule(1, 0), "-1");
    mesh->SetElementXmpRule(1, 0, QStringLiteral("rule one"));
    mesh->SetElementXmpRule(2, 0, QStringLiteral("rule two"));
    EXPECT_EQ(mesh->GetElementXmpRule(1, 0), "rule one");
    EXPECT_EQ(mesh->GetElementXmpRule(2, 0), "rule two");
    mesh->SetElementXmpRule(1, 0, QStringLiteral("changed"));
    EXPECT_EQ(mesh->GetElementXmpRule(1, 0), "changed");
    EXPECT_EQ(mesh->GetElementXmpRule(2, 0), "rule two");
    EXPECT_EQ(m_manager.Internal(*mesh, QStringLiteral("XMP Rules")),
              "Car-{1,0}\\\\}}{{^^changed((++!!~~Car-{2,0}\\\\}}{{^^rule two((++!!~~");
    // Other primitives use their single rule (none in the base).
    CPrimitive* image = Add(ptype::Image2D, QStringLiteral("Still"));
    image->SetElementXmpRule(1, 0, QStringLiteral("ignored"));
    EXPECT_TRUE(image->GetElementXmpRule(1, 0).isEmpty());
}

class UpdateRecorder : public TestPrimitive
{
public:
    using TestPrimitive::TestPrimitive;
    int32_t DeferUpdate(int32_t, int32_t, int32_t, void*) override
    {
        ++held;
        return 0;
    }
    bool HasPendingUpdate() override { return held > applied; }
    int32_t ApplyPendingUpdate() override
    {
        if (throws)
            throw std::runtime_error("apply");
        applied = held;
        return 0;
    }
    int held = 0;
    int applied = 0;
    bool throws = false;
};

TEST_F(PrimitiveProperties, ReleasingUpdatesAppliesThePendingOnesAndLiftsTheHold)
{
    auto* pending = new UpdateRecorder(ptype::Image2D);
    auto* idle = new UpdateRecorder(ptype::Image2D);
    ASSERT_GE(m_scene.AddLink(new CNode(pending, &m_scene, true), nullptr, -1, false), 0);
    ASSERT_GE(m_scene.AddLink(new CNode(idle, &m_scene, true), nullptr, -1, false), 0);
    EXPECT_EQ(m_scene.HoldUpdates(), 0);
    EXPECT_TRUE(m_scene.IsHoldingUpdates());
    CPrimitive* base = pending;
    base->Update(0, 0, 0, nullptr);
    ASSERT_TRUE(base->HasPendingUpdate());

    EXPECT_EQ(m_scene.ReleaseUpdates(), 0);
    EXPECT_FALSE(m_scene.IsHoldingUpdates());
    EXPECT_EQ(pending->applied, 1);
    EXPECT_EQ(idle->applied, 0);
    // Releasing a scene with nothing pending only clears the hold.
    m_scene.HoldUpdates();
    EXPECT_EQ(m_scene.ReleaseUpdates(), 0);
    EXPECT_FALSE(m_scene.IsHoldingUpdates());
    EXPECT_EQ(pending->applied, 1);
}

TEST_F(PrimitiveProperties, AFailedReleaseIsLoggedAndKeepsTheHold)
{
    orvia::test::LogCapture log;
    auto* primitive = new UpdateRecorder(ptype::Image2D);
    ASSERT_GE(m_scene.AddLink(new CNode(primitive, &m_scene, true), nullptr, -1, false), 0);
    m_scene.HoldUpdates();
    primitive->Update(0, 0, 0, nullptr);
    primitive->throws = true;
    EXPECT_EQ(m_scene.ReleaseUpdates(), 0);
    EXPECT_TRUE(m_scene.IsHoldingUpdates());
    EXPECT_EQ(log.Count("Main", "CSceneGraph::ReleaseUpdates caught exception"), 1u);
    primitive->throws = false;
    m_scene.ReleaseUpdates();
    EXPECT_FALSE(m_scene.IsHoldingUpdates());
}

TEST_F(PrimitiveProperties, TheTemplateRecordOfAPrimitiveFoundByItsKey)
{
    CPrimitive* primitive = Add(ptype::Group, QStringLiteral("Group"));
    EXPECT_EQ(primitive->CreateTemplateData(QString()), nullptr) << "no key, no name";
    primitive->SetPropertyKey(QStringLiteral("{ABC-1}"));
    std::unique_ptr<CTemplateData> record = primitive->CreateTemplateData(QStringLiteral("{abc-1}"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetNode(), primitive->GetOwnerNode());
    EXPECT_EQ(record->GetPrimitive(), primitive);
    EXPECT_EQ(record->GetField(), nullptr);
    EXPECT_EQ(record->GetIndex(), -1);
    EXPECT_EQ(primitive->CreateTemplateData(QStringLiteral("{ABC-2}")), nullptr);
}

TEST_F(PrimitiveProperties, UpdatesAreHandedOverWhileTheSceneHoldsThem)
{
    auto* primitive = new UpdateRecorder(ptype::Image2D);
    CNode* node = new CNode(primitive, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, -1, false), 0);
    EXPECT_EQ(primitive->Update(0, 0, 0, nullptr), 0);
    EXPECT_EQ(primitive->held, 0);
    m_scene.SetHoldingUpdates(true);
    EXPECT_EQ(primitive->Update(0, 0, 0, nullptr), 0);
    EXPECT_EQ(primitive->held, 1);
}

TEST_F(PrimitiveProperties, CopyAndClone)
{
    CPrimitive* source = Add(ptype::Group, QStringLiteral("Source"));
    source->SetBlendMode(5);
    source->SetBoolProperty(31, 0, false);
    auto target = std::make_unique<TestPrimitive>(ptype::Group);
    EXPECT_TRUE(source->CopyTo(target.get()));
    EXPECT_EQ(target->GetBlendMode(), 5);
    EXPECT_FALSE(target->GetCentreRelative());
    EXPECT_EQ(target->GetParentPrimitive(), nullptr) << "the lent scene link goes again";
    // Named properties travel with the record into a container of the copy's own.
    SetText(source, "Title", "News", -1);
    auto withProperties = std::make_unique<TestPrimitive>(ptype::Group);
    EXPECT_TRUE(source->CopyTo(withProperties.get()));
    EXPECT_FALSE(withProperties->GetPropertyKey().isEmpty());
    EXPECT_NE(withProperties->GetPropertyKey(), source->GetPropertyKey());
    EXPECT_EQ(m_manager.Internal(*withProperties, QStringLiteral("Title")), "News");
    EXPECT_FALSE(source->CopyTo(nullptr));
    EXPECT_FALSE(source->CopyTo(source));

    std::unique_ptr<CPrimitive> clone(source->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetTypeId(), ptype::Group);
    EXPECT_EQ(clone->GetBlendMode(), 5);
    EXPECT_EQ(clone->GetOwnerNode(), source->GetOwnerNode());
    clone->SetOwnerNode(nullptr);

    TestPrimitive sceneless(ptype::Group);
    EXPECT_EQ(sceneless.Clone(), nullptr);
}

// A primitive whose record cannot be read back.
class UnreadableRecord : public TestPrimitive
{
public:
    UnreadableRecord() : TestPrimitive(ptype::Group) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading()) {
            throw CArchiveException(CArchiveException::badSchema, QString(), QStringLiteral("unreadable"));
        }
        TestPrimitive::Serialize(ar);
    }
};

TEST_F(PrimitiveProperties, ACopyWhoseRecordCannotBeReadFailsWithoutAnError)
{
    CPrimitive* source = Add(ptype::Group, QStringLiteral("Source"));
    UnreadableRecord target;
    bool copied = true;
    EXPECT_NO_THROW(copied = source->CopyTo(&target));
    EXPECT_FALSE(copied);
    EXPECT_EQ(target.GetParentPrimitive(), nullptr) << "the lent scene link goes again";
}

} // namespace
