// The "Surface" page over a model in the properties view: the surface index
// a pick may choose, the records the page reports and what the view writes
// of them into the object (with undo), the lists and labels it shows for
// each kind of object, and the geometry buttons.

#include "ui/properties/SurfacePropPage.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/FillButton.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageWords.h"
#include "media/movie/MovieMgr.h"
#include "ui/MovieDialog.h"
#include "ui/ports/DbLinkDialog.h"
#include "ui/ports/PluginObjectMovies.h"
#include "ui/SceneListDlg.h"
#include "ui/texttools/WideRichEdit.h"

#include "../EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "document/undo/UndoList.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/ports/MovieLayers.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"
#include "objects2d/DBLinkInfo.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "templates3d/template/Template3D.h"
#include "support/WidgetApplication.h"
#include "support/scene/FakeSceneOutput.h"
#include "render/TextureManager.h"
#include "scene/ports/OutputTextureSources.h"
#include "scene/ports/PluginTextures.h"
#include "render/Dib.h"
#include "support/document/OneSceneFrameBuffers.h"
#include "support/scene/SceneTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>


#include <optional>
#include <set>

namespace {

using namespace orvia::ui::surface;

// Three groups of one triangle each, one material per group.
const char* const kSurfacePageTestObj =
    "mtllib parts.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 1\n"
    "g first\nusemtl red\nf 1 2 3\n"
    "g second\nusemtl green\nf 2 4 3\n"
    "g third\nusemtl blue\nf 1 3 5\n";
const char* const kSurfacePageTestMtl =
    "newmtl red\nKd 0.9 0.1 0.1\nnewmtl green\nKd 0.1 0.9 0.1\nnewmtl blue\nKd 0.1 0.1 0.9\n";

// A model of a type Deconstruct cannot split (an imported scene's mesh).
class SurfacePageTestImported : public CWavefrontPrimitive
{
public:
    SurfacePageTestImported() { SetTypeId(orvia::ptype::ColladaObject); }
};

std::vector<QString> SurfacePageTestPromptTexts(const orvia::PromptCollector& prompts)
{
    std::vector<QString> texts;
    for (const auto& record : prompts.Records())
        texts.push_back(record.text);
    return texts;
}

class SurfacePropPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        ASSERT_TRUE(m_folder.isValid());
        WriteFile(QStringLiteral("parts.mtl"), kSurfacePageTestMtl);
        m_path = WriteFile(QStringLiteral("parts.obj"), kSurfacePageTestObj);
        std::unique_ptr<C3DObjectPrimitive> model = orvia::LoadModelFile(m_path, false, false);
        ASSERT_TRUE(model);
        ASSERT_EQ(model->GetSurfaceCount(), 3);
        mesh = model.get();
        node = AddNode(model.release());
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        current.emplace(canvas.get());
        host.emplace(canvas.get());
        view = std::make_unique<CStyleView>(styleDoc, canvas.get());
        view->SetButtonHeldQuery([] { return false; });
        Select(node);
    }
    void TearDown() override
    {
        view.reset();
        canvas->GetUndoList().Clear(true);
        host.reset();
        current.reset();
        canvas.reset();
        scene.Clear(CSceneGraph::kClearAll);
    }
    QString WriteFile(const QString& name, const char* text)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    CNode* AddNode(CPrimitive* primitive, CNode* parent = nullptr)
    {
        auto* made = new CNode(primitive, &scene, true);
        EXPECT_GE(scene.AddLink(made, parent, -1, true), 0);
        EXPECT_TRUE(made->SetEndFrame(100, false, false));
        made->FindTransformation(QStringLiteral("Default"))->Resize(100.0f, false, true);
        return made;
    }
    void Select(CNode* selected)
    {
        canvas->SelectNode(selected, true, false, false, &scene);
        scene.AddTimelineNode(selected);
        view->UpdatePages(false, nullptr);
    }
    CSurfacePropPage* Page() const { return view->Pages()->SurfacePage(); }
    template <class T>
    T* Control(CSurfacePropPage::SurfaceControl id) const
    {
        return dynamic_cast<T*>(Page()->Control(id));
    }
    double Transparency() const
    {
        double value = -1.0;
        mesh->GetSurfaceDouble(kCodeDiffuseTransparency, 0, 0, &value);
        return value;
    }

    QTemporaryDir m_folder;
    QString m_path;
    CSceneGraph scene{false};
    C3DObjectPrimitive* mesh = nullptr;
    CNode* node = nullptr;
    std::unique_ptr<CTimelineDoc> canvas;
    std::optional<orvia::ScopedService<CTimelineDoc>> current;
    std::optional<orvia::ScopedService<orvia::IUndoHost>> host;
    CStyleDoc styleDoc;
    std::unique_ptr<CStyleView> view;
};

TEST_F(SurfacePropPageTest, APickChoosesASurfaceUpToTheCountOnlyWhenUnlocked)
{
    CSurfacePropPage* page = Page();
    ASSERT_EQ(page->GetPrimitive(), mesh);
    EXPECT_TRUE(page->IsLocked()) << "the page starts locked";
    page->SetCurrentSurface(2);
    EXPECT_EQ(page->GetSurfaceIndex(), 0);

    Control<QCheckBox>(CSurfacePropPage::kLock)->click();
    ASSERT_FALSE(page->IsLocked());
    page->SetCurrentSurface(3);
    EXPECT_EQ(page->GetSurfaceIndex(), 3) << "the surface count itself is a surface";
    EXPECT_EQ(page->GetCurrentSurface(), 3);
    page->SetCurrentSurface(4);
    EXPECT_EQ(page->GetSurfaceIndex(), 0) << "one above the count";
}

TEST_F(SurfacePropPageTest, TheAlphasReachTheObjectAsTransparencyAndUndoGivesItBack)
{
    CSurfacePropPage* page = Page();
    const double before = Transparency();
    Control<orvia::ui::CSpinEdit>(CSurfacePropPage::kDiffuseAlpha)->setValue(30.0);
    EXPECT_EQ(page->Records()[0].diffuseTransparency, 30.0);
    EXPECT_DOUBLE_EQ(Transparency(), 70.0);
    canvas->OnUndo();
    EXPECT_DOUBLE_EQ(Transparency(), before);

    // The texture alpha of surface 1: the field keeps the transparency.
    Control<QCheckBox>(CSurfacePropPage::kLock)->click();
    page->SetCurrentSurface(1);
    Control<QComboBox>(CSurfacePropPage::kModeList)->setCurrentIndex(2);
    page->OnModeChosen(2);
    page->OnSpinEdited(kCodeTextureTransparency, 30.0);
    ASSERT_GE(page->Records().size(), 2u);
    EXPECT_EQ(page->Records()[1].textureTransparency, 70.0);
    double layer = -1.0;
    ASSERT_TRUE(mesh->GetSurfaceDouble(kCodeTextureTransparency, 1, 0, &layer));
    EXPECT_NEAR(layer, 70.0, 1e-4);
}

TEST_F(SurfacePropPageTest, TheAlphaResetIsFullyOpaque)
{
    CSurfacePropPage* page = Page();
    Control<QCheckBox>(CSurfacePropPage::kLock)->click();
    page->SetCurrentSurface(1);
    page->OnSpinEdited(kCodeTextureTransparency, 40.0);
    double layer = -1.0;
    ASSERT_TRUE(mesh->GetSurfaceDouble(kCodeTextureTransparency, 1, 0, &layer));
    EXPECT_NEAR(layer, 60.0, 1e-4);
    page->OnResetButton(kCodeTextureTransparency);
    ASSERT_TRUE(mesh->GetSurfaceDouble(kCodeTextureTransparency, 1, 0, &layer));
    EXPECT_NEAR(layer, 0.0, 1e-4) << "alpha 100: no transparency";
    EXPECT_EQ(Control<orvia::ui::CSpinEdit>(CSurfacePropPage::kTextureAlpha)->value(), 100.0);
}

TEST_F(SurfacePropPageTest, ClampToEdgeLeavesMappingUnselected)
{
    ASSERT_TRUE(mesh->SetSurfaceInt(kCodeMapping, 1, 0, kGlClampToEdge));
    Control<QCheckBox>(CSurfacePropPage::kLock)->click();
    Page()->SetCurrentSurface(1);
    EXPECT_EQ(Control<QComboBox>(CSurfacePropPage::kMappingList)->currentIndex(), -1);
    ASSERT_TRUE(mesh->SetSurfaceInt(kCodeMapping, 1, 0, kGlClamp));
    Page()->Refresh();
    EXPECT_EQ(Control<QComboBox>(CSurfacePropPage::kMappingList)->currentText(), QStringLiteral("Clamp"));
}

TEST_F(SurfacePropPageTest, TheListsNameTheSurfacesAndTextures)
{
    auto* surfaces = Control<QComboBox>(CSurfacePropPage::kSurfaceList);
    EXPECT_GE(surfaces->count(), 3);
    Control<QCheckBox>(CSurfacePropPage::kLock)->click();
    Page()->SetCurrentSurface(1);
    auto* textures = Control<QComboBox>(CSurfacePropPage::kTextureList);
    ASSERT_GE(textures->count(), 1);
    EXPECT_EQ(textures->itemText(0), QStringLiteral("Texture 1"));
    orvia::MaterialLayer* material = mesh->GetGroupMaterialLayer(0, 0);
    ASSERT_NE(material, nullptr);
    material->textureFile = QStringLiteral("C:\\maps\\wood.png");
    Page()->Refresh();
    EXPECT_EQ(textures->itemText(0), QStringLiteral("wood.png"));
    material->kind = orvia::TextureLayerKind::ColourRamp;
    material->glTexture = 1;
    Page()->Refresh();
    EXPECT_EQ(textures->itemText(0), QStringLiteral("Ramp 1"));
    material->glTexture = 0;
}

TEST_F(SurfacePropPageTest, AFlatObjectWithChildrenHidesItsColourAndTexture)
{
    auto* image = new orvia::test::TestPrimitive(orvia::ptype::Image2D);
    CNode* parent = AddNode(image);
    AddNode(new orvia::test::TestPrimitive(orvia::ptype::Image2D), parent);
    Select(parent);
    ASSERT_EQ(Page()->GetPrimitive(), image);
    EXPECT_TRUE(Page()->Control(CSurfacePropPage::kDiffuseSwatch)->isHidden());
    EXPECT_TRUE(Page()->Control(CSurfacePropPage::kSpecularSwatch)->isHidden());
    for (auto id : {CSurfacePropPage::kTextureSwatch, CSurfacePropPage::kSourceList, CSurfacePropPage::kXOffset,
                    CSurfacePropPage::kModeList, CSurfacePropPage::kMinifyList}) {
        EXPECT_FALSE(Page()->Control(id)->isEnabled()) << id;
    }
    // The model shows its material labels.
    Select(node);
    EXPECT_FALSE(Page()->Control(CSurfacePropPage::kDiffuseSwatch)->isHidden());
    EXPECT_EQ(Control<QLabel>(CSurfacePropPage::kDiffuseLabel)->text(), QStringLiteral("Diffuse : "));
}

TEST_F(SurfacePropPageTest, NoneAfterAnImageOnlyReportsCode21)
{
    std::vector<int32_t> reports;
    view->Sheet()->SetReporter([&reports](QWidget*, const orvia::ui::PageReport& report) {
        if (const auto* word = std::get_if<int32_t>(&report))
            reports.push_back(*word);
    });
    Page()->OnSourceChosen(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(reports[0]) >> 16, static_cast<uint32_t>(kCodeSourceNone));
    EXPECT_EQ(static_cast<uint32_t>(reports[0]) & 0xFFFFu, 0u) << "the surface in the low word";
}

TEST_F(SurfacePropPageTest, ATextSourceNeedsAnotherTextObjectInTheScene)
{
    orvia::PromptCollector prompts;
    const int textRow = Control<QComboBox>(CSurfacePropPage::kSourceList)->findData(kSourceKindText);
    ASSERT_GE(textRow, 0);
    Page()->OnSourceChosen(textRow);
    EXPECT_EQ(SurfacePageTestPromptTexts(prompts),
              std::vector<QString>{QStringLiteral("There are no valid object sources in the scene!")});
}

TEST_F(SurfacePropPageTest, ARampOnTheWholeObjectReachesEverySurfaceRecord)
{
    node->SetName("Logo");
    std::vector<int32_t> reports;
    view->Sheet()->SetReporter([&reports](QWidget*, const orvia::ui::PageReport& report) {
        if (const auto* word = std::get_if<int32_t>(&report))
            reports.push_back(*word);
    });
    CFillButton* swatch = Control<CFillButton>(CSurfacePropPage::kTextureSwatch);
    AnchorRamp ramp{};
    ramp[0].SetColor(0x0000FF);
    ramp[0].inUse = 1;
    swatch->DrawFill(ramp.data(), kDrawCorners, true);
    ASSERT_EQ(swatch->Mode(), CFillButton::kModeRamp);
    Page()->OnSwatchFillChanged();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(reports[0]) >> 16, static_cast<uint32_t>(kCodeSourceChosen));
    // Record 0 is read back from the object at the refresh; the surfaces'
    // records keep what the whole object was given.
    const std::vector<SurfaceRecord>& records = Page()->Records();
    ASSERT_EQ(records.size(), 4u);
    for (size_t n = 1; n < records.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(records[n].sourceKind, kSourceKindRamp);
        EXPECT_EQ(records[n].sourceName, QStringLiteral("Logo Ramp 1"));
        EXPECT_EQ(records[n].ramp[0].inUse, 1);
    }
}

// "Textures" on a 3D template: its characters store their pictures' pixels
// with the message; the template's texture controls stay enabled (its
// render-pass category is not the text windows').
TEST_F(SurfacePropPageTest, TexturesOnATemplateReachItsCharacters)
{
    auto* made = new C3DTemplate;
    CNode* templateNode = AddNode(made);
    orvia::test::TypeTemplateText(*made, QStringLiteral("Ab"));
    std::vector<CCharacterPrimitive*> characters;
    for (CNode* child = templateNode->GetNextChild(nullptr); child; child = templateNode->GetNextChild(child)) {
        if (auto* character = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive()))
            characters.push_back(character);
    }
    ASSERT_EQ(characters.size(), 2u) << "a character node for each letter";
    Select(templateNode);
    auto* textures = Control<QCheckBox>(CSurfacePropPage::kEmbedTextures);
    ASSERT_TRUE(textures->isEnabled());
    EXPECT_FALSE(textures->isChecked());
    EXPECT_TRUE(Page()->Control(CSurfacePropPage::kSourceList)->isEnabled()) << "not taken for a text window";
    textures->click();
    for (CCharacterPrimitive* character : characters)
        EXPECT_TRUE(character->GetEmbeddedTextures());
    Select(node);
    Select(templateNode);
    EXPECT_TRUE(Control<QCheckBox>(CSurfacePropPage::kEmbedTextures)->isChecked()) << "shown from its first character";
}

// A 2D image's "Textures" is whether its pixels travel in the message (its
// storage word's embedded bit).
TEST_F(SurfacePropPageTest, TexturesOnA2DImageEmbedItsPixels)
{
    auto* image = new C2DObjectPrimitive;
    CNode* imageNode = AddNode(image);
    Select(imageNode);
    ASSERT_EQ(Page()->GetPrimitive(), image);
    const bool before = image->IsEmbedded();
    auto* textures = Control<QCheckBox>(CSurfacePropPage::kEmbedTextures);
    ASSERT_TRUE(textures->isEnabled());
    EXPECT_EQ(textures->isChecked(), before) << "shown from the image";
    textures->click();
    EXPECT_EQ(image->IsEmbedded(), !before);
    EXPECT_EQ((image->GetStorageBits() & orvia::kImageStorageEmbedded) != 0, !before) << "stored with the image";
    Select(node);
    Select(imageNode);
    EXPECT_EQ(Control<QCheckBox>(CSurfacePropPage::kEmbedTextures)->isChecked(), !before);
    Control<QCheckBox>(CSurfacePropPage::kEmbedTextures)->click();
    EXPECT_EQ(image->IsEmbedded(), before);
}

// The colour swatches offer a palette by surface: a model's every surface
// the first; a template's face (1) the first, its edge (3) the second, the
// others none.
TEST_F(SurfacePropPageTest, TheSwatchesOfferTheirSurfacesPalette)
{
    auto* diffuse = Control<CFillButton>(CSurfacePropPage::kDiffuseSwatch);
    auto* specular = Control<CFillButton>(CSurfacePropPage::kSpecularSwatch);
    Control<QCheckBox>(CSurfacePropPage::kLock)->click();
    Page()->SetCurrentSurface(2);
    EXPECT_EQ(diffuse->CustomColourSet(), 0);
    EXPECT_EQ(specular->CustomColourSet(), 0);

    auto* made = new C3DTemplate;
    CNode* templateNode = AddNode(made);
    Select(templateNode);
    ASSERT_FALSE(Page()->IsLocked());
    ASSERT_GE(made->GetSurfaceCount(), 3) << "face, side and edge";
    const struct
    {
        int32_t surface;
        int32_t palette;
    } cases[] = {{1, 0}, {2, -1}, {3, 1}};
    for (const auto& c : cases) {
        Page()->SetCurrentSurface(c.surface);
        ASSERT_EQ(Page()->GetSurfaceIndex(), c.surface);
        EXPECT_EQ(diffuse->CustomColourSet(), c.palette) << c.surface;
        EXPECT_EQ(specular->CustomColourSet(), c.palette) << c.surface;
    }
}

TEST_F(SurfacePropPageTest, GeometryButtonsFollowTheModel)
{
    auto* deconstruct = Control<QPushButton>(CSurfacePropPage::kDeconstruct);
    EXPECT_EQ(deconstruct->text(), QStringLiteral("Deconstruct"));
    EXPECT_TRUE(deconstruct->isEnabled()) << "three groups";
    EXPECT_TRUE(Page()->Control(CSurfacePropPage::kSmoothing)->isEnabled());

    ASSERT_NE(mesh->GetVertexBuffer(), nullptr);
    Control<QPushButton>(CSurfacePropPage::kStripify)->click();
    EXPECT_TRUE(mesh->GetTriangleStrip());
    EXPECT_FALSE(Page()->Control(CSurfacePropPage::kStripify)->isEnabled()) << "stripped once";

    // The geometry embedding flag goes to the object.
    auto* geometry = Control<QCheckBox>(CSurfacePropPage::kEmbedGeometry);
    ASSERT_TRUE(geometry->isEnabled()) << "the model has a file";
    const bool embedded = mesh->GetGeometryInMessage();
    EXPECT_EQ(geometry->isChecked(), embedded);
    geometry->click();
    EXPECT_EQ(mesh->GetGeometryInMessage(), !embedded);
    EXPECT_EQ(geometry->isChecked(), !embedded);
}

TEST_F(SurfacePropPageTest, UpdateLinksFollowEachOtherOnTheTextureLayer)
{
    orvia::MaterialLayer* layer = mesh->GetGroupMaterialLayer(0, 0);
    ASSERT_NE(layer, nullptr);
    layer->textureFile = m_folder.filePath(QStringLiteral("wood.png"));
    layer->kind = orvia::TextureLayerKind::File;
    int32_t kind = 0;
    ASSERT_TRUE(mesh->GetSurfaceInt(kCodeSourceKind, 1, 0, &kind));
    ASSERT_EQ(kind, kSourceKindImage);
    Control<QCheckBox>(CSurfacePropPage::kLock)->click();
    Page()->SetCurrentSurface(1);
    auto* vl = Control<QCheckBox>(CSurfacePropPage::kVLUpdate);
    auto* external = Control<QCheckBox>(CSurfacePropPage::kExternalUpdate);
    auto* listed = Control<QCheckBox>(CSurfacePropPage::kShowInAltT);
    ASSERT_TRUE(vl->isEnabled()) << "a textured surface";
    auto linked = [this, layer](int32_t kind) { return mesh->TestElementFlag(layer, kind); };

    external->click();
    EXPECT_TRUE(vl->isChecked()) << "external update comes through the VL path";
    EXPECT_TRUE(linked(1));
    EXPECT_TRUE(linked(2));
    vl->click();
    EXPECT_FALSE(external->isChecked()) << "no VL path, no external update";
    EXPECT_FALSE(linked(1));
    EXPECT_FALSE(linked(2));
    vl->click();
    EXPECT_FALSE(linked(1));
    EXPECT_TRUE(linked(2));
    listed->click();
    EXPECT_TRUE(linked(4));
    // The links shown are the layer's.
    Page()->Refresh();
    EXPECT_TRUE(vl->isChecked());
    EXPECT_FALSE(external->isChecked());
    EXPECT_TRUE(listed->isChecked());
}

// A database link dialog that shows what it was given and answers with a
// link of its own.
class SurfacePageTestLinkDialog : public orvia::ui::IDbLinkDialog
{
public:
    bool Run(QWidget*, orvia::ui::DbLinkValues& values) override
    {
        shown.push_back(values);
        values = answer;
        return true;
    }
    std::vector<orvia::ui::DbLinkValues> shown;
    orvia::ui::DbLinkValues answer;
};

TEST_F(SurfacePropPageTest, ACharactersDatabaseLinkForTheWholeObjectReachesItsThreeSurfaces)
{
    auto* character = new CCharacterPrimitive(0, 1);
    CNode* glyph = AddNode(character);
    Select(glyph);
    ASSERT_EQ(Page()->GetPrimitive(), character);
    ASSERT_EQ(Page()->GetSurfaceIndex(), 0);
    SurfacePageTestLinkDialog dialog;
    orvia::ScopedService<orvia::ui::IDbLinkDialog> installed(&dialog);
    dialog.answer.dataSource = QStringLiteral("News");
    dialog.answer.table = QString(100, QLatin1Char('T'));
    dialog.answer.field = QStringLiteral("Headline");
    dialog.answer.recordNumber = 4;
    dialog.answer.linkFlags = 1;
    Page()->OnDBLinkClicked();
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_TRUE(dialog.shown[0].dataSource.isEmpty()) << "no link yet";
    for (int32_t surface = 0; surface < orvia::CharacterSurfaces::kSurfaceCount; ++surface) {
        SCOPED_TRACE(surface);
        ::DBLinkInfo stored;
        ASSERT_TRUE(character->Surfaces().Layer(surface, 0)->GetDataLink(&stored));
        EXPECT_STREQ(stored.szDataSource, "News");
        EXPECT_EQ(std::string(stored.szTable), std::string(79, 'T')) << "79 characters and the terminator";
        EXPECT_STREQ(stored.szField, "Headline");
        EXPECT_EQ(stored.nRecord, 4);
    }
    // The link shown again is the object's.
    Page()->OnDBLinkClicked();
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[1].dataSource, QStringLiteral("News"));
    EXPECT_EQ(dialog.shown[1].recordNumber, 4);
}

TEST_F(SurfacePropPageTest, AModelsAndAnImagesDatabaseLinksAreTheirOwn)
{
    SurfacePageTestLinkDialog dialog;
    orvia::ScopedService<orvia::ui::IDbLinkDialog> installed(&dialog);
    dialog.answer.dataSource = QStringLiteral("Sales");
    dialog.answer.table = QStringLiteral("Prices");
    dialog.answer.field = QStringLiteral("Total");
    dialog.answer.recordNumber = 2;
    dialog.answer.linkFlags = 1;
    Control<QCheckBox>(CSurfacePropPage::kLock)->click();
    Page()->SetCurrentSurface(2);
    Page()->OnDBLinkClicked();
    ASSERT_EQ(dialog.shown.size(), 1u);
    orvia::MaterialLayer* second = mesh->GetGroupMaterialLayer(1, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->link.dataSource, "Sales");
    EXPECT_STREQ(second->link.column, "Total");
    EXPECT_EQ(second->link.row, 2);
    EXPECT_STREQ(mesh->GetGroupMaterialLayer(0, 0)->link.dataSource, "") << "only the page's surface";

    auto* image = new C2DObjectPrimitive;
    Select(AddNode(image));
    ASSERT_EQ(Page()->GetPrimitive(), image);
    ASSERT_TRUE(Page()->Control(CSurfacePropPage::kDBLink)->isEnabled()) << "an image keeps a link of its own";
    Control<QPushButton>(CSurfacePropPage::kDBLink)->click();
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(image->GetDBLinkRecord().strTable, "Prices");
    EXPECT_EQ(image->GetDBLinkRecord().nRecord, 2);
}

TEST_F(SurfacePropPageTest, AnImagesUpdateLinksAreItsOwn)
{
    auto* image = new C2DObjectPrimitive;
    Select(AddNode(image));
    auto* vl = Control<QCheckBox>(CSurfacePropPage::kVLUpdate);
    auto* external = Control<QCheckBox>(CSurfacePropPage::kExternalUpdate);
    ASSERT_TRUE(external->isEnabled());
    external->click();
    EXPECT_TRUE(vl->isChecked());
    EXPECT_EQ(image->GetExternalUpdate(), 1);
    EXPECT_EQ(image->GetRemoteUpdate(), 1);
    vl->click();
    EXPECT_FALSE(external->isChecked());
    EXPECT_EQ(image->GetExternalUpdate(), 0);
    EXPECT_EQ(image->GetRemoteUpdate(), 0);
}

TEST_F(SurfacePropPageTest, AModelOfAnotherTypeReportsEachGroupAsUnknown)
{
    auto* imported = new SurfacePageTestImported;
    imported->AttachModel(mesh->DetachModel());
    ASSERT_TRUE(imported->FinishLoad());
    CNode* other = AddNode(imported);
    Select(other);
    auto* deconstruct = Control<QPushButton>(CSurfacePropPage::kDeconstruct);
    EXPECT_TRUE(deconstruct->isEnabled());
    orvia::PromptCollector prompts;
    deconstruct->click();
    EXPECT_EQ(SurfacePageTestPromptTexts(prompts), std::vector<QString>(3, QStringLiteral("Unknown 3DPrimitive Type")));
    EXPECT_EQ(other->GetPrimitive(), imported) << "nothing was split";
}

// ---- movies, plug-in sources and "Refresh" ----

QString SurfacePageTestMovie(const char* name)
{
    return QString::fromStdString(orvia::test::testDataDir() + "/ui/movies/") + QLatin1String(name);
}

// Answers the next modal dialog of type T with `answer` once it shows (a
// dialog that refuses the answer is closed, so that the test cannot hang).
template <class T>
class SurfacePageTestModal
{
public:
    explicit SurfacePageTestModal(std::function<void(T&)> answer) : m_answer(std::move(answer))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_poll.stop();
            seen = true;
            m_answer(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        m_poll.start();
    }
    bool seen = false;

private:
    std::function<void(T&)> m_answer;
    QTimer m_poll;
};

void SurfacePageTestChooseMovie(orvia::ui::CMovieDialog& dialog, const QString& file)
{
    auto* field = dialog.findChild<orvia::ui::CWideRichEdit*>();
    ASSERT_NE(field, nullptr);
    field->SetWindowTextW(file);
    dialog.accept();
}

std::vector<uint32_t> SurfacePageTestCodes(const std::vector<int32_t>& reports)
{
    std::vector<uint32_t> codes;
    for (int32_t word : reports)
        codes.push_back(static_cast<uint32_t>(word) >> 16);
    return codes;
}

TEST_F(SurfacePropPageTest, AMovieFromTheSourceListTexturesTheSurfaceAndReports38)
{
    std::vector<int32_t> reports;
    view->Sheet()->SetReporter([&reports](QWidget*, const orvia::ui::PageReport& report) {
        if (const auto* word = std::get_if<int32_t>(&report))
            reports.push_back(*word);
    });
    auto* sources = Control<QComboBox>(CSurfacePropPage::kSourceList);
    const int mediaRow = sources->findData(kSourceKindMedia);
    ASSERT_GE(mediaRow, 0);
    Page()->OnSurfaceChosen(2);
    ASSERT_EQ(Page()->GetSurfaceIndex(), 2);
    const QString movie = SurfacePageTestMovie("short.mov");
    SurfacePageTestModal<orvia::ui::CMovieDialog> answer(
        [&movie](orvia::ui::CMovieDialog& dialog) { SurfacePageTestChooseMovie(dialog, movie); });
    sources->setCurrentIndex(mediaRow);
    sources->activated(mediaRow);
    ASSERT_TRUE(answer.seen);
    EXPECT_EQ(SurfacePageTestCodes(reports), std::vector<uint32_t>{static_cast<uint32_t>(kCodeMediaChosen)});
    orvia::MaterialLayer* layer = mesh->GetGroupMaterialLayer(1, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->kind, orvia::TextureLayerKind::Movie) << "the second surface's layer shows the movie";
    EXPECT_EQ(layer->textureFile, movie);
    orvia::MaterialLayer* other = mesh->GetGroupMaterialLayer(0, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->textureFile.isEmpty()) << "the other surfaces keep theirs";
}

// The movie slots of models' layers: which layers hold a movie.
class SurfacePageTestMovieLayers : public orvia::IMovieLayers
{
public:
    bool OpenMovie(const orvia::MaterialLayer& layer, const QString&, const orvia::MaterialLayer*) override
    {
        open.insert(&layer);
        return true;
    }
    void AdvanceFrame(const orvia::MaterialLayer&) override {}
    bool ReleaseTexture(const orvia::MaterialLayer&, uint32_t) override { return false; }
    uint32_t FrameTexture(const orvia::MaterialLayer&) override { return 0; }
    bool TakeFrame(const orvia::MaterialLayer&, int32_t) override { return false; }
    void CloseMovie(const orvia::MaterialLayer& layer) override { open.erase(&layer); }
    bool AdoptMovie(const orvia::MaterialLayer& layer, std::unique_ptr<orvia::CMovieMgr>) override
    {
        open.insert(&layer);
        return true;
    }
    std::set<const orvia::MaterialLayer*> open;
};

TEST_F(SurfacePropPageTest, NoneAfterAMovieClosesTheSurfacesMovie)
{
    SurfacePageTestMovieLayers movies;
    orvia::ScopedService<orvia::IMovieLayers> installed(&movies);
    std::vector<int32_t> reports;
    view->Sheet()->SetReporter([&reports](QWidget*, const orvia::ui::PageReport& report) {
        if (const auto* word = std::get_if<int32_t>(&report))
            reports.push_back(*word);
    });
    auto* sources = Control<QComboBox>(CSurfacePropPage::kSourceList);
    Page()->OnSurfaceChosen(2);
    const QString movie = SurfacePageTestMovie("short.mov");
    SurfacePageTestModal<orvia::ui::CMovieDialog> answer(
        [&movie](orvia::ui::CMovieDialog& dialog) { SurfacePageTestChooseMovie(dialog, movie); });
    sources->activated(sources->findData(kSourceKindMedia));
    ASSERT_TRUE(answer.seen);
    orvia::MaterialLayer* layer = mesh->GetGroupMaterialLayer(1, 0);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(movies.open.count(layer), 1u) << "the surface plays the movie";
    ASSERT_EQ(sources->currentData().toInt(), kSourceKindMedia);

    sources->activated(sources->findData(kSourceKindNone));
    EXPECT_EQ(SurfacePageTestCodes(reports),
              (std::vector<uint32_t>{static_cast<uint32_t>(kCodeMediaChosen), static_cast<uint32_t>(kCodeSourceNone)}));
    EXPECT_EQ(movies.open.count(layer), 0u) << "the movie is closed";
    EXPECT_FALSE(layer->movieOpen);
}

// A plug-in object as the page sees it: one surface; the movie layers the
// plug-in objects' service finds for a file.
class SurfacePageTestPluginObject : public CPrimitive
{
public:
    int32_t GetTypeId() const override { return orvia::ptype::PluginObject; }
    int32_t GetSurfaceCount() const override { return 1; }
};

class SurfacePageTestPluginMovies : public orvia::ui::IPluginObjectMovies
{
public:
    std::vector<orvia::CMovieMgr*> LayerMovies(CPrimitive& object, const QString& file) override
    {
        asked = file;
        return &object == owner ? std::vector<orvia::CMovieMgr*>{&movie} : std::vector<orvia::CMovieMgr*>{};
    }
    CPrimitive* owner = nullptr;
    orvia::CMovieMgr movie{false, nullptr};
    QString asked;
};

TEST_F(SurfacePropPageTest, APluginObjectsMovieTakesTheDialogsSettings)
{
    auto* object = new SurfacePageTestPluginObject;
    CNode* objectNode = AddNode(object);
    Select(objectNode);
    ASSERT_EQ(Page()->GetPrimitive(), object);
    SurfacePageTestPluginMovies movies;
    movies.owner = object;
    orvia::ScopedService<orvia::ui::IPluginObjectMovies> service(&movies);
    ASSERT_TRUE(movies.movie.GetLoop()) << "a manager loops until told";
    const QString movie = SurfacePageTestMovie("short.mov");
    SurfacePageTestModal<orvia::ui::CMovieDialog> answer([&movie](orvia::ui::CMovieDialog& dialog) {
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            if (box->text() == QLatin1String("&Loop"))
                box->setChecked(false);
        }
        SurfacePageTestChooseMovie(dialog, movie);
    });
    auto* sources = Control<QComboBox>(CSurfacePropPage::kSourceList);
    const int mediaRow = sources->findData(kSourceKindMedia);
    ASSERT_GE(mediaRow, 0);
    sources->setCurrentIndex(mediaRow);
    sources->activated(mediaRow);
    ASSERT_TRUE(answer.seen);
    EXPECT_EQ(movies.asked, movie);
    EXPECT_FALSE(movies.movie.GetLoop()) << "the dialog's settings";
}

TEST_F(SurfacePropPageTest, TexturesOnAPluginObjectSetsItsTexturedFlag)
{
    auto* object = new SurfacePageTestPluginObject;
    Select(AddNode(object));
    ASSERT_EQ(Page()->GetPrimitive(), object);
    auto* textures = Control<QCheckBox>(CSurfacePropPage::kEmbedTextures);
    ASSERT_TRUE(textures->isEnabled());
    EXPECT_FALSE(textures->isChecked()) << "off as the object is made";
    textures->click();
    EXPECT_TRUE(object->IsTextured()) << "its images go into the message";
    Page()->Refresh();
    EXPECT_TRUE(textures->isChecked()) << "shown from the object";
    textures->click();
    EXPECT_FALSE(object->IsTextured());
    EXPECT_FALSE(Control<QCheckBox>(CSurfacePropPage::kEmbedGeometry)->isEnabled()) << "no geometry of its own";
}

TEST_F(SurfacePropPageTest, AMediaFileWithoutVideoChangesNothing)
{
    orvia::PromptCollector prompts;
    auto* sources = Control<QComboBox>(CSurfacePropPage::kSourceList);
    const int mediaRow = sources->findData(kSourceKindMedia);
    const QString sound = SurfacePageTestMovie("tone.wav");
    SurfacePageTestModal<orvia::ui::CMovieDialog> answer(
        [&sound](orvia::ui::CMovieDialog& dialog) { SurfacePageTestChooseMovie(dialog, sound); });
    sources->activated(mediaRow);
    ASSERT_TRUE(answer.seen);
    EXPECT_EQ(SurfacePageTestPromptTexts(prompts),
              std::vector<QString>{QStringLiteral("Media file does not contain any video streams")});
    orvia::MaterialLayer* layer = mesh->GetGroupMaterialLayer(0, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->textureFile.isEmpty());
}

// An output with one streaming source and a plug-in host with one object,
// both called "Logo".
class SurfacePageTestOutput : public orvia::test::FakeSceneOutput, public orvia::IOutputTextureSources
{
public:
    bool GetStreamingTexture(const QString& name, orvia::StreamingTexture* texture) override
    {
        if (texture)
            *texture = {};
        return name == QLatin1String("Logo");
    }
    QStringList AvailableSourceNames() const override { return {QStringLiteral("Logo")}; }
};

class SurfacePageTestPlugins : public orvia::IPluginTextureHost
{
public:
    class Object : public orvia::IPluginTextureSource
    {
    public:
        bool TakeTextureChanged() override { return false; }
        bool AlwaysUpdates() const override { return false; }
        QStringList GetTextureNodeNames(const QString&) const override { return {}; }
        void UpdateTexture(const orvia::PluginTextureUpdate&) override {}
        void OnTextureSelection(const QString& guid, int32_t surface, int32_t channel) override
        {
            selections.push_back(guid + QStringLiteral(" %1 %2").arg(surface).arg(channel));
        }
        std::vector<QString> selections;
    };
    orvia::IPluginTextureSource* FindPluginObjectByName(const QString& name) override
    {
        return name == QLatin1String("LogoSource") && loaded ? &object : nullptr;
    }
    std::vector<orvia::PluginTextureObject> ListTextureObjects() const override
    {
        return {{QStringLiteral("Logo"), QStringLiteral("LogoSource")}};
    }
    Object object;
    bool loaded = true;
};

TEST_F(SurfacePropPageTest, APluginNameThatIsAlsoAStreamingSourceIsThePluginObject)
{
    SurfacePageTestOutput output;
    scene.SetDefaultFrameBuffer(&output);
    SurfacePageTestPlugins plugins;
    orvia::ScopedService<orvia::IPluginTextureHost> host(&plugins);
    auto* sources = Control<QComboBox>(CSurfacePropPage::kSourceList);
    const int pluginRow = sources->findData(kSourceKindPlugin);
    ASSERT_GE(pluginRow, 0);
    QStringList offered;
    SurfacePageTestModal<orvia::ui::CSceneListDlg> answer([&offered](orvia::ui::CSceneListDlg& dialog) {
        for (int row = 0; row < dialog.List().count(); ++row)
            offered << dialog.List().itemText(row);
        dialog.SetChoice(QStringLiteral("Logo"));
        dialog.accept();
    });
    Page()->OnSurfaceChosen(1);
    sources->activated(pluginRow);
    ASSERT_TRUE(answer.seen);
    EXPECT_EQ(offered.count(QStringLiteral("Logo")), 2) << "the output's source, then the plug-in object";
    // The view stored the plug-in source; the record read back says so.
    int32_t kind = -1;
    ASSERT_TRUE(mesh->GetSurfaceInt(kCodeSourceKind, 1, 0, &kind));
    EXPECT_EQ(kind, kSourceKindPlugin);
    QString name;
    ASSERT_TRUE(mesh->GetSurfaceStringW(kCodeSourceName, 1, 0, &name));
    EXPECT_TRUE(name.startsWith(QStringLiteral("LogoSource{"))) << name.toStdString();
    ASSERT_FALSE(plugins.object.selections.empty()) << "the refresh told the object";
    EXPECT_TRUE(plugins.object.selections.back().endsWith(QStringLiteral(" 1 0")));

    // Unloaded, the object is no longer reached; another surface tells nobody.
    plugins.loaded = false;
    const size_t told = plugins.object.selections.size();
    Page()->OnSurfaceChosen(2);
    EXPECT_EQ(plugins.object.selections.size(), told);
    scene.SetDefaultFrameBuffer(nullptr);
}

class SurfacePageTestType35 : public CWavefrontPrimitive
{
public:
    SurfacePageTestType35() { SetTypeId(35); }
};

TEST_F(SurfacePropPageTest, AModelOfType35IsOfferedNoPluginSources)
{
    SurfacePageTestPlugins plugins;
    orvia::ScopedService<orvia::IPluginTextureHost> host(&plugins);
    Select(AddNode(new SurfacePageTestType35()));
    ASSERT_EQ(Page()->GetPrimitive()->GetTypeId(), 35);
    auto* sources = Control<QComboBox>(CSurfacePropPage::kSourceList);
    SurfacePageTestModal<orvia::ui::CSceneListDlg> answer([](orvia::ui::CSceneListDlg& dialog) { dialog.reject(); });
    sources->activated(sources->findData(kSourceKindPlugin));
    EXPECT_FALSE(answer.seen);
}

TEST_F(SurfacePropPageTest, RefreshReadsTheTexturesFileAgainAndBindsItToTheSurface)
{
    const QString picture = m_folder.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(picture));
    Page()->OnSurfaceChosen(1);
    CFillButton* swatch = Control<CFillButton>(CSurfacePropPage::kTextureSwatch);
    ASSERT_TRUE(swatch->SetTexture(picture, 3, false));
    ASSERT_EQ(swatch->GetFillText(), picture);
    CTextureManager& textures = orvia::ServiceOrDefault<CTextureManager>();
    ASSERT_TRUE(textures.FindImage(mesh, picture));
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(picture));
    Control<QPushButton>(CSurfacePropPage::kRefresh)->click();
    orvia::MaterialLayer* layer = mesh->GetGroupMaterialLayer(0, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->textureFile, picture) << "bound again to the page's surface and channel";
    EXPECT_EQ(swatch->GetFillText(), picture) << "the swatch shows the name again";
    EXPECT_TRUE(textures.Purge(picture)) << "read again under the surface's key after it was forgotten";
}

} // namespace
