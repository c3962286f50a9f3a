// The surface page's display: the current record read back from the object
// and shown, the Surface and Texture lists rebuilt, and which controls are
// enabled for which kind of object.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "ui/controls/FillButton.h"
#include "ui/controls/SpinEditBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace orvia::ui::surface;

namespace {

// The swatches' owner value: the surface page.
constexpr int32_t kSurfaceDisplaySwatchOwner = 3;

bool SurfaceDisplaySelectData(QComboBox* box, int value)
{
    const int row = box->findData(value);
    box->setCurrentIndex(row >= 0 ? row : (box->count() > 0 ? 0 : -1));
    return row >= 0;
}

// The Source list shows a template text source as "Text" and a frame-buffer
// source as "Plugin".
int32_t SurfaceDisplaySourceEntry(int32_t kind)
{
    if (kind == kSourceKindTemplateText)
        return kSourceKindText;
    if (kind == kSourceKindFrameBufferSource)
        return kSourceKindPlugin;
    return kind;
}

bool SurfaceDisplayEmbedsTextures(int32_t type)
{
    using namespace orvia::ptype;
    return type == Character3D || type == WavefrontObject || type == StudioObject || type == Image2D ||
           type == Template3D || type == PluginObject || type == PictureObject;
}

// The palette the colour swatches offer: the first for every surface of
// most objects; a 3D character's or template's face (surface 1) the first,
// its edge (surface 3) the second, none on the others.
constexpr int32_t kSurfacePaletteNone = -1;
constexpr int32_t kSurfacePaletteFaceSurface = 1;
constexpr int32_t kSurfacePaletteEdgeSurface = 3;

int32_t SurfaceDisplayPaletteChoice(int32_t type, int32_t surface)
{
    if (type != orvia::ptype::Character3D && type != orvia::ptype::Template3D)
        return 0;
    if (surface == kSurfacePaletteFaceSurface)
        return 0;
    return surface == kSurfacePaletteEdgeSurface ? 1 : kSurfacePaletteNone;
}

// A 3D character's texture embedding; a 3D template's is its first
// character's, a 2D image's and a plug-in object's their own (whether their
// pixels travel in the message).
bool SurfaceDisplayCharacterEmbeds(const CPrimitive& primitive)
{
    // A plug-in object's textured flag says whether its images travel in
    // the message (and whether it reports its texture files).
    if (primitive.GetTypeId() == orvia::ptype::PluginObject)
        return primitive.IsTextured();
    if (const auto* image = primitive.GetTypeId() == orvia::ptype::Image2D
                                ? dynamic_cast<const C2DObjectPrimitive*>(&primitive)
                                : nullptr)
        return image->IsEmbedded();
    if (const auto* character = dynamic_cast<const CCharacterPrimitive*>(&primitive))
        return character->GetEmbeddedTextures();
    const CNode* node = primitive.GetTypeId() == orvia::ptype::Template3D ? primitive.GetOwnerNode() : nullptr;
    for (CNode* child = node ? node->GetNextChild(nullptr) : nullptr; child; child = node->GetNextChild(child)) {
        if (const auto* glyph = dynamic_cast<const CCharacterPrimitive*>(child->GetPrimitive()))
            return glyph->GetEmbeddedTextures();
    }
    return false;
}

} // namespace

void CSurfacePropPage::ReadBack()
{
    m_surface = ValidSurfaceIndex(m_primitive, m_surface);
    SurfaceRecord* record = CurrentRecord();
    if (!m_primitive || !record)
        return;
    ReadRecordFromObject(*m_primitive, m_surface, m_channel, record);
}

void CSurfacePropPage::Refresh()
{
    CPrimitive* primitive = m_primitive;
    CNode* node = primitive ? primitive->GetOwnerNode() : nullptr;
    if (!primitive || !node) {
        EnableTextureControls(false, false);
        return;
    }
    Controls& c = *m_controls;
    m_showing = true;
    const int32_t type = primitive->GetTypeId();
    const bool mesh = primitive->IsMeshOr3DText();
    // The render-pass category is a value: a 3D template's (51) shares the
    // text window's bit without being one.
    const bool textWindow = primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow;
    const bool hasChildren = node->GetChildCount() > 0;
    if (!textWindow)
        ReadBack();

    // Filters of the channel.
    const auto unit = static_cast<unsigned>(std::clamp(m_channel, 0, static_cast<int32_t>(CTexFilter::kUnitCount) - 1));
    SurfaceDisplaySelectData(c.Combo(kMinifyList), static_cast<int>(c.filter.GetFilter(unit)));
    SurfaceDisplaySelectData(c.Combo(kMagnifyList), static_cast<int>(c.filter.GetMagFilter(unit)));
    SurfaceDisplaySelectData(c.Combo(kAnisotropyList), static_cast<int>(c.filter.GetAnisotropy(unit)));
    SurfaceDisplaySelectData(c.Combo(kMipmapList), c.mipmapMode);

    int32_t kind = kSourceKindNone;
    if (!primitive->GetSurfaceInt(kCodeSourceKind, m_surface, m_channel, &kind))
        kind = kSourceKindNone;
    m_sourceKind = kind;
    SurfaceDisplaySelectData(c.Combo(kSourceList), SurfaceDisplaySourceEntry(kind));

    SurfaceRecord fallback;
    const SurfaceRecord& record = CurrentRecord() ? *CurrentRecord() : fallback;
    SurfaceDisplaySelectData(c.Combo(kTilingList), record.tiling);
    c.Check(kFlipHorizontal)->setChecked(record.flipHorizontal != 0);
    c.Check(kFlipVertical)->setChecked(record.flipVertical != 0);
    c.Check(kWrap)->setChecked(record.wrap != 0);
    auto* model = dynamic_cast<C3DObjectPrimitive*>(primitive);
    c.Check(kEmbedTextures)->setChecked(model ? model->GetEmbeddedTextures() : SurfaceDisplayCharacterEmbeds(*primitive));
    c.Check(kEmbedGeometry)->setChecked(model && model->GetGeometryInMessage());

    // The material labels.
    c.Label(kSpecularLabel)->setVisible(mesh);
    c.Swatch(kSpecularSwatch)->setVisible(mesh);
    const bool diffuse = mesh || !hasChildren;
    c.Label(kDiffuseLabel)->setVisible(diffuse);
    c.Swatch(kDiffuseSwatch)->setVisible(diffuse);
    c.Label(kDiffuseLabel)->setText(mesh ? QStringLiteral("Diffuse : ") : QStringLiteral("Color : "));
    ShowGeometry();

    RebuildSurfaceList();
    RebuildTextureList();

    c.Combo(kModeList)->setCurrentIndex(ModeRow(record.textureMode));
    c.Combo(kMappingList)->setCurrentIndex(MappingRow(record.mapping));
    c.Combo(kGenerateList)->setCurrentIndex(GenerateRow(record.generate));
    c.Spin(kXOffset)->setValue(record.xOffset);
    c.Spin(kYOffset)->setValue(record.yOffset);
    c.Spin(kXScale)->setValue(record.xScale);
    c.Spin(kYScale)->setValue(record.yScale);
    c.Spin(kXCentre)->setValue(record.xCentre);
    c.Spin(kYCentre)->setValue(record.yCentre);
    c.Spin(kRotation)->setValue(record.rotation);
    c.Spin(kBlur)->setValue(record.blur);
    c.Spin(kDiffuseAlpha)->setValue(record.diffuseTransparency);
    c.Spin(kTextureAlpha)->setValue(record.textureTransparency);
    c.Spin(kShininess)->setValue(record.shininess);
    c.Swatch(kDiffuseSwatch)->SetColor(record.diffuseColour);
    c.Swatch(kSpecularSwatch)->SetColor(record.specularColour);
    const int32_t palette = SurfaceDisplayPaletteChoice(type, m_surface);
    c.Swatch(kDiffuseSwatch)->SetCustomColourSet(palette);
    c.Swatch(kSpecularSwatch)->SetCustomColourSet(palette);
    for (SurfaceControl id : {kTextureGroup, kGeometryGroup, kDiffuseSwatch, kSurfaceList, kTextureList, kModeList,
                              kSourceList, kMinifyList})
        c.widgets[id]->setEnabled(true);
    c.Spin(kShininess)->setEnabled(mesh);

    // The texture swatch and the texture controls.
    CFillButton* swatch = c.Swatch(kTextureSwatch);
    if (!mesh) {
        swatch->SetTexture(type == orvia::ptype::Image2D ? record.sourceName : QString(), kSurfaceDisplaySwatchOwner,
                           false);
        EnableTextureControls(!hasChildren, !hasChildren);
    } else {
        if (kind == kSourceKindImage || kind == kSourceKindMedia)
            swatch->SetTexture(record.sourceName, kSurfaceDisplaySwatchOwner, false);
        EnableTextureControls(true, kind != kSourceKindNone);
    }

    ShowUpdateLinks();
    AnnouncePluginSelection();
    int32_t triangles = 0;
    c.Label(kTrianglesValue)->setText(primitive->GetSurfaceInt(kCodeTriangleCount, 0, 0, &triangles)
                                          ? QString::number(triangles)
                                          : QString());
    // Blur means something only with a mipmap filter on a 2D image.
    const bool blur = type == orvia::ptype::Image2D && c.filter.IsMipmap(0);
    c.Spin(kBlur)->setEnabled(blur);
    c.Button(kBlurButton)->setEnabled(blur);

    c.Check(kEmbedTextures)->setEnabled(SurfaceDisplayEmbedsTextures(type));
    const bool geometry = SurfaceDisplayEmbedsTextures(type) && type != orvia::ptype::PluginObject &&
                          (!model || !model->GetModelPathMember().isEmpty());
    c.Check(kEmbedGeometry)->setEnabled(geometry);
    m_showing = false;
}

void CSurfacePropPage::RebuildSurfaceList()
{
    QComboBox* list = m_controls->Combo(kSurfaceList);
    list->clear();
    CNode* node = m_primitive->GetOwnerNode();
    if (!m_primitive->IsMeshOr3DText()) {
        list->addItem(QString::fromStdString(node->GetName()));
        m_surface = 0;
    } else {
        const int32_t count = m_primitive->GetSurfaceCount();
        for (int32_t i = 0; i <= count; ++i) {
            QString name;
            if (m_primitive->GetSurfaceStringW(kCodeSurfaceName, i, 0, &name))
                list->addItem(name, i);
        }
        if (m_surface > count)
            m_surface = 0;
        list->setMaxVisibleItems(10);
    }
    const int row = list->findData(m_surface);
    list->setCurrentIndex(row >= 0 ? row : (list->count() > 0 ? std::min(m_surface, list->count() - 1) : -1));
}

void CSurfacePropPage::RebuildTextureList()
{
    Controls& c = *m_controls;
    QComboBox* list = c.Combo(kTextureList);
    list->clear();
    int32_t named = 0;
    const int32_t units = std::max(1, m_textureUnits);
    auto* model = dynamic_cast<C3DObjectPrimitive*>(m_primitive);
    const int32_t type = m_primitive->GetTypeId();
    if (model && m_surface >= 1) {
        // The group's material chain: the material itself, then its layers.
        int32_t layers = 0;
        while (layers < units - 1 && model->GetGroupMaterialLayer(m_surface - 1, layers + 1))
            ++layers;
        for (int32_t n = 0; n <= layers; ++n) {
            const orvia::MaterialLayer* layer = model->GetGroupMaterialLayer(m_surface - 1, n);
            if (layer && layer->kind == orvia::TextureLayerKind::ColourRamp && layer->glTexture != 0) {
                list->addItem(QString::asprintf("Ramp %d", n + 1));
                ++named;
            } else if (layer && !layer->textureFile.isEmpty()) {
                list->addItem(TextureNameWithoutFolder(layer->textureFile));
                ++named;
            } else {
                list->addItem(QString::asprintf("Texture %d", n + 1));
            }
        }
    } else if (model || type == orvia::ptype::Character3D || type == orvia::ptype::Template3D) {
        list->addItem(QStringLiteral("Texture 1"));
    } else {
        list->addItem(QStringLiteral("Texture 1"));
        list->setEnabled(true);
    }
    c.namedTextures = named;
    m_channel = std::clamp(m_channel, 0, std::max(0, list->count() - 1));
    list->setCurrentIndex(m_channel);
    QSpinBox* arrows = c.Arrows();
    arrows->setRange(0, std::max(0, named - 1));
    arrows->setValue(m_channel);
    arrows->setEnabled(named - 1 > 0);
}

void CSurfacePropPage::EnableTextureControls(bool whole, bool detail)
{
    Controls& c = *m_controls;
    const bool textWindow = m_primitive && m_primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow;
    if (textWindow)
        whole = detail = false;
    for (SurfaceControl id : {kTextureGroup, kSourceList, kSurfaceList, kTextureList, kLock, kHighlight,
                              kTextureSwatch})
        c.widgets[id]->setEnabled(whole);
    for (SurfaceControl id :
         {kXOffsetButton, kYOffsetButton, kXScaleButton, kYScaleButton, kXCentreButton, kYCentreButton,
          kRotationButton, kTextureAlphaButton, kModeLabel, kModeList, kWrap, kFlipHorizontal, kFlipVertical, kDBLink,
          kExternalUpdate, kVLUpdate, kMappingLabel, kMappingList, kGenerateLabel, kGenerateList, kMinifyLabel,
          kMagnifyLabel, kAnisotropyLabel, kBlurButton, kMagnifyList, kMinifyList, kMipmapList, kAnisotropyList,
          kShowInAltT, kXOffset, kYOffset, kXScale, kYScale, kXCentre, kYCentre, kRotation, kBlur})
        c.widgets[id]->setEnabled(detail);
    const SurfaceRecord* record = CurrentRecord();
    c.Spin(kTextureAlpha)->setEnabled(detail && record && record->textureMode == kModeFade);
    if (!m_primitive)
        return;
    const int32_t type = m_primitive->GetTypeId();
    if (!m_primitive->IsMeshOr3DText()) {
        for (SurfaceControl id : {kWrap, kModeList, kFlipHorizontal, kFlipVertical, kTextureList, kSourceList,
                                  kSurfaceList, kLock, kHighlight})
            c.widgets[id]->setEnabled(false);
        const bool mode = detail && (type == orvia::ptype::Image2D || type == orvia::ptype::Media);
        c.Combo(kModeList)->setEnabled(mode);
        if (mode)
            c.Combo(kModeList)->setCurrentIndex(ModeRow(kModeBlend));
    }
    c.Combo(kTilingList)->setEnabled(false);
    // The update links are the texture layers'; a database link only of
    // the objects that keep one per layer. Metadata rules need a texture:
    // a surface, or a 2D image as a whole.
    const bool links = detail && !TextureElements().empty();
    for (SurfaceControl id : {kVLUpdate, kExternalUpdate, kShowInAltT})
        c.widgets[id]->setEnabled(links);
    c.widgets[kDBLink]->setEnabled(detail && HasLayerDataLink());
    c.widgets[kMetadata]->setEnabled(detail && m_primitive &&
                                     (m_surface >= 1 || m_primitive->GetTypeId() == orvia::ptype::Image2D));
}
