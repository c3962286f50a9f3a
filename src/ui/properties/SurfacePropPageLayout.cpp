// The surface page's controls: four framed groups ("Material", "Texture"
// with "Transform", "Filter" and "External Data" inside, "&Geometry"), the
// spins' ranges and the lists' entries, and what each control calls.

#include "ui/properties/SurfacePropPage.h"

#include "ui/properties/SurfacePropPagePrivate.h"

#include "ui/controls/FillButton.h"
#include "ui/controls/SpinEditBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace orvia::ui::surface;

namespace {

// The blur range: (1 + the largest LOD bias, 2.0 on the usual drivers) x 50.
constexpr double kSurfaceLayoutBlurMaximum = (1.0 + 2.0) * 50.0;
constexpr double kSurfaceLayoutRotateLimit = 9720.0;
constexpr double kSurfaceLayoutTransformLimit = 10.0;
constexpr double kSurfaceLayoutShininessMaximum = 128.0;
constexpr double kSurfaceLayoutSmoothingMaximum = 90.0;
// The swatches' owner value: the surface page.
constexpr int32_t kSurfaceLayoutSwatchOwner = 3;

const char* const kSurfaceLayoutTilings[] = {"Off",      "By Char",   "By Word",     "By Line",     "Template",
                                             "Unscaled", "Selection", "Sel By Char", "Sel By Word", "Sel By Line"};
const std::pair<const char*, int32_t> kSurfaceLayoutSources[] = {
    {"None", kSourceKindNone}, {"Image", kSourceKindImage},     {"Media", kSourceKindMedia},
    {"Text", kSourceKindText}, {"Color/Ramp", kSourceKindRamp}, {"Plugin", kSourceKindPlugin}};
const std::pair<const char*, int32_t> kSurfaceLayoutMinify[] = {{"None", kGlNearest},
                                                                {"Bilinear", kGlLinear},
                                                                {"Pixelate", kGlNearestMipmapNearest},
                                                                {"Trilinear", kGlLinearMipmapLinear}};
const std::pair<const char*, int32_t> kSurfaceLayoutMagnify[] = {{"Nearest", kGlNearest}, {"Linear", kGlLinear}};
const std::pair<const char*, int32_t> kSurfaceLayoutAnisotropy[] = {
    {"None", 0}, {"2x", 2}, {"4x", 4}, {"8x", 8}, {"16x", 16}};

template <size_t N>
void SurfaceLayoutFill(QComboBox* box, const std::pair<const char*, int32_t> (&entries)[N])
{
    for (const auto& [text, value] : entries)
        box->addItem(QString::fromLatin1(text), value);
}

} // namespace

void CSurfacePropPage::Build()
{
    auto& w = m_controls->widgets;
    auto* layout = new QVBoxLayout(this);
    auto label = [this](SurfaceControl id, const char* text, QWidget* parent) {
        auto* made = new QLabel(QString::fromLatin1(text), parent);
        m_controls->widgets[static_cast<size_t>(id)] = made;
        return made;
    };
    auto spin = [this](SurfaceControl id, QWidget* parent) {
        auto* made = new orvia::ui::CSpinEdit(parent);
        made->SetShortProperty2(1);
        m_controls->widgets[static_cast<size_t>(id)] = made;
        return made;
    };
    auto check = [this](SurfaceControl id, const char* text, QWidget* parent) {
        auto* made = new QCheckBox(QString::fromLatin1(text), parent);
        m_controls->widgets[static_cast<size_t>(id)] = made;
        return made;
    };
    auto button = [this](SurfaceControl id, const char* text, QWidget* parent) {
        auto* made = new QPushButton(QString::fromLatin1(text), parent);
        m_controls->widgets[static_cast<size_t>(id)] = made;
        return made;
    };
    auto combo = [this](SurfaceControl id, QWidget* parent) {
        auto* made = new QComboBox(parent);
        made->setMaxVisibleItems(5);
        m_controls->widgets[static_cast<size_t>(id)] = made;
        return made;
    };
    auto swatch = [this](SurfaceControl id, QWidget* parent) {
        auto* made = new CFillButton(parent);
        made->SetOwnerData(kSurfaceLayoutSwatchOwner);
        m_controls->widgets[static_cast<size_t>(id)] = made;
        return made;
    };

    // ---- Material ----
    auto* material = new QGroupBox(QStringLiteral("Material"), this);
    w[kMaterialGroup] = material;
    auto* materialGrid = new QGridLayout(material);
    materialGrid->addWidget(label(kDiffuseLabel, "Diffuse", material), 0, 0);
    materialGrid->addWidget(swatch(kDiffuseSwatch, material), 0, 1);
    materialGrid->addWidget(new QLabel(QStringLiteral("Alpha"), material), 0, 2);
    materialGrid->addWidget(spin(kDiffuseAlpha, material), 0, 3);
    materialGrid->addWidget(label(kSpecularLabel, "Specular", material), 1, 0);
    materialGrid->addWidget(swatch(kSpecularSwatch, material), 1, 1);
    materialGrid->addWidget(new QLabel(QStringLiteral("Shininess"), material), 1, 2);
    materialGrid->addWidget(spin(kShininess, material), 1, 3);
    layout->addWidget(material);

    // ---- Texture ----
    auto* texture = new QGroupBox(QStringLiteral("Texture"), this);
    w[kTextureGroup] = texture;
    auto* textureGrid = new QGridLayout(texture);
    textureGrid->addWidget(new QLabel(QStringLiteral("Surface"), texture), 0, 0);
    textureGrid->addWidget(combo(kSurfaceList, texture), 0, 1, 1, 2);
    textureGrid->addWidget(new QLabel(QStringLiteral("Texture"), texture), 1, 0);
    textureGrid->addWidget(combo(kTextureList, texture), 1, 1);
    auto* arrows = new QSpinBox(texture);
    arrows->setRange(0, 0);
    w[kTextureArrows] = arrows;
    textureGrid->addWidget(arrows, 1, 2);
    textureGrid->addWidget(new QLabel(QStringLiteral("Source"), texture), 2, 0);
    textureGrid->addWidget(combo(kSourceList, texture), 2, 1);
    textureGrid->addWidget(swatch(kTextureSwatch, texture), 2, 2);
    textureGrid->addWidget(label(kModeLabel, "Mode", texture), 3, 0);
    textureGrid->addWidget(combo(kModeList, texture), 3, 1);
    textureGrid->addWidget(button(kRefresh, "Refresh", texture), 3, 2);
    textureGrid->addWidget(label(kMappingLabel, "Mapping", texture), 4, 0);
    textureGrid->addWidget(combo(kMappingList, texture), 4, 1);
    textureGrid->addWidget(label(kGenerateLabel, "Generate", texture), 5, 0);
    textureGrid->addWidget(combo(kGenerateList, texture), 5, 1);
    textureGrid->addWidget(new QLabel(QStringLiteral("Tiling"), texture), 6, 0);
    textureGrid->addWidget(combo(kTilingList, texture), 6, 1);
    textureGrid->addWidget(check(kHighlight, "Highlight", texture), 7, 0);
    textureGrid->addWidget(check(kLock, "Lock", texture), 7, 1);

    auto* transform = new QGroupBox(QStringLiteral("Transform"), texture);
    auto* transformGrid = new QGridLayout(transform);
    for (size_t n = 0; n < 8; ++n) {
        const SurfacePageSpin& entry = kSurfacePageSpins[n];
        const int row = static_cast<int>(n / 4) * 2;
        const int column = static_cast<int>(n % 4);
        transformGrid->addWidget(button(entry.button, entry.title, transform), row, column);
        transformGrid->addWidget(spin(entry.spin, transform), row + 1, column);
    }
    transformGrid->addWidget(check(kWrap, "&Wrap", transform), 4, 0);
    transformGrid->addWidget(check(kFlipHorizontal, "Flip H.", transform), 4, 1);
    transformGrid->addWidget(check(kFlipVertical, "Flip V.", transform), 4, 2);
    textureGrid->addWidget(transform, 8, 0, 1, 3);

    auto* filter = new QGroupBox(QStringLiteral("Filter"), texture);
    auto* filterGrid = new QGridLayout(filter);
    filterGrid->addWidget(label(kMinifyLabel, "Minify", filter), 0, 0);
    filterGrid->addWidget(combo(kMinifyList, filter), 0, 1);
    filterGrid->addWidget(label(kMagnifyLabel, "Magnify", filter), 1, 0);
    filterGrid->addWidget(combo(kMagnifyList, filter), 1, 1);
    filterGrid->addWidget(new QLabel(QStringLiteral("Mipmap"), filter), 2, 0);
    filterGrid->addWidget(combo(kMipmapList, filter), 2, 1);
    filterGrid->addWidget(label(kAnisotropyLabel, "Anisotropy", filter), 3, 0);
    filterGrid->addWidget(combo(kAnisotropyList, filter), 3, 1);
    filterGrid->addWidget(button(kBlurButton, "Blur", filter), 4, 0);
    filterGrid->addWidget(spin(kBlur, filter), 4, 1);
    textureGrid->addWidget(filter, 9, 0, 1, 3);

    auto* external = new QGroupBox(QStringLiteral("External Data"), texture);
    auto* externalGrid = new QGridLayout(external);
    externalGrid->addWidget(button(kDBLink, "DB Link", external), 0, 0);
    externalGrid->addWidget(button(kMetadata, "Metadata", external), 0, 1);
    externalGrid->addWidget(check(kVLUpdate, "VL Update", external), 1, 0);
    externalGrid->addWidget(check(kExternalUpdate, "External Update", external), 1, 1);
    externalGrid->addWidget(check(kShowInAltT, "Show in Alt+T", external), 2, 0);
    textureGrid->addWidget(external, 10, 0, 1, 3);
    layout->addWidget(texture);

    // ---- Geometry ----
    auto* geometry = new QGroupBox(QStringLiteral("&Geometry"), this);
    w[kGeometryGroup] = geometry;
    auto* geometryGrid = new QGridLayout(geometry);
    geometryGrid->addWidget(button(kStripify, "Stripify", geometry), 0, 0);
    geometryGrid->addWidget(button(kDeconstruct, "Deconstruct", geometry), 0, 1);
    auto* embed = new QGroupBox(QStringLiteral("Embed"), geometry);
    auto* embedRow = new QHBoxLayout(embed);
    embedRow->addWidget(check(kEmbedGeometry, "Geometry", embed));
    embedRow->addWidget(check(kEmbedTextures, "Textures", embed));
    geometryGrid->addWidget(embed, 1, 0, 1, 2);
    auto* model = new QGroupBox(QStringLiteral("Model"), geometry);
    auto* modelRow = new QHBoxLayout(model);
    modelRow->addWidget(label(kSmoothingLabel, "Smoothing", model));
    modelRow->addWidget(spin(kSmoothing, model));
    geometryGrid->addWidget(model, 2, 0, 1, 2);
    geometryGrid->addWidget(new QLabel(QStringLiteral("Tris:"), geometry), 3, 0);
    geometryGrid->addWidget(label(kTrianglesValue, "", geometry), 3, 1);
    geometryGrid->addWidget(label(kVerticesLabel, "Verts:", geometry), 4, 0);
    geometryGrid->addWidget(label(kVerticesValue, "", geometry), 4, 1);
    geometryGrid->addWidget(label(kMemoryLabel, "Mem:", geometry), 5, 0);
    geometryGrid->addWidget(label(kMemoryValue, "", geometry), 5, 1);
    for (SurfaceControl hidden : {kVerticesLabel, kVerticesValue, kMemoryLabel, kMemoryValue})
        w[hidden]->hide();
    layout->addWidget(geometry);
    layout->addStretch(1);

    // ---- ranges and entries ----
    Controls& c = *m_controls;
    c.Spin(kBlur)->SetParameters(0.0, kSurfaceLayoutBlurMaximum, 0.0, 1.0, 10.0);
    c.Spin(kBlur)->SetShortProperty1(0);
    for (SurfaceControl id : {kXOffset, kYOffset, kXCentre, kYCentre})
        c.Spin(id)->SetParameters(-kSurfaceLayoutTransformLimit, kSurfaceLayoutTransformLimit, 0.0, 0.01, 1.0);
    for (SurfaceControl id : {kXScale, kYScale})
        c.Spin(id)->SetParameters(-kSurfaceLayoutTransformLimit, kSurfaceLayoutTransformLimit, 0.0, 0.1, 5.0);
    c.Spin(kSmoothing)->SetParameters(0.0, kSurfaceLayoutSmoothingMaximum, 0.0, 1.0, 5.0);
    c.Spin(kRotation)->SetParameters(-kSurfaceLayoutRotateLimit, kSurfaceLayoutRotateLimit, 0.0, 1.0, 5.0);
    for (SurfaceControl id : {kDiffuseAlpha, kTextureAlpha}) {
        c.Spin(id)->SetParameters(0.0, 100.0, 0.0, 1.0, 5.0);
        c.Spin(id)->SetShortProperty1(0);
    }
    c.Spin(kShininess)->SetParameters(0.0, kSurfaceLayoutShininessMaximum, 0.0, 1.0, 5.0);
    c.Spin(kShininess)->SetShortProperty1(0);
    for (const char* text : kSurfaceModeTexts)
        c.Combo(kModeList)->addItem(QString::fromLatin1(text));
    for (const char* text : {"Repeat", "Mirrored", "Clamp"})
        c.Combo(kMappingList)->addItem(QString::fromLatin1(text));
    for (const char* text : {"None", "Reflective", "Sphere Map", "Masked"})
        c.Combo(kGenerateList)->addItem(QString::fromLatin1(text));
    SurfaceLayoutFill(c.Combo(kMinifyList), kSurfaceLayoutMinify);
    SurfaceLayoutFill(c.Combo(kMagnifyList), kSurfaceLayoutMagnify);
    SurfaceLayoutFill(c.Combo(kAnisotropyList), kSurfaceLayoutAnisotropy);
    c.Combo(kMipmapList)->addItem(QStringLiteral("Default"), 0);
    SurfaceLayoutFill(c.Combo(kSourceList), kSurfaceLayoutSources);
    for (int data = 0; data < static_cast<int>(std::size(kSurfaceLayoutTilings)); ++data)
        c.Combo(kTilingList)->addItem(QString::fromLatin1(kSurfaceLayoutTilings[data]), data);
    c.Combo(kTextureList)->addItem(QStringLiteral("Texture 1"));
    c.Swatch(kTextureSwatch)->setEnabled(true);
    // The page starts locked: a canvas pick selects no surface until the
    // operator lets it.
    c.Check(kLock)->setChecked(true);

    // ---- what the controls call ----
    for (const SurfacePageSpin& entry : kSurfacePageSpins) {
        const int32_t code = entry.code;
        connect(c.Spin(entry.spin), &QDoubleSpinBox::valueChanged, this,
                [this, code](double value) { OnSpinEdited(code, value); });
        if (entry.button != kControlCount)
            connect(c.Button(entry.button), &QPushButton::clicked, this, [this, code] { OnResetButton(code); });
    }
    connect(c.Spin(kSmoothing), &QDoubleSpinBox::valueChanged, this, [this](double value) { OnSmoothingChanged(value); });
    connect(c.Combo(kModeList), &QComboBox::activated, this, [this](int row) { OnModeChosen(row); });
    connect(c.Combo(kMappingList), &QComboBox::activated, this, [this](int row) { OnMappingChosen(row); });
    connect(c.Combo(kGenerateList), &QComboBox::activated, this, [this](int row) { OnGenerateChosen(row); });
    connect(c.Combo(kTilingList), &QComboBox::activated, this, [this](int row) { OnTilingChosen(row); });
    connect(c.Combo(kSurfaceList), &QComboBox::activated, this, [this](int row) { OnSurfaceChosen(row); });
    connect(c.Combo(kTextureList), &QComboBox::activated, this, [this](int row) { OnChannelChosen(row); });
    connect(c.Combo(kSourceList), &QComboBox::activated, this, [this](int row) { OnSourceChosen(row); });
    for (SurfaceControl id : {kMinifyList, kMagnifyList, kAnisotropyList})
        connect(c.Combo(id), &QComboBox::activated, this, [this] { OnFilterChanged(); });
    connect(arrows, &QSpinBox::valueChanged, this, [this](int target) { OnTextureMoved(target); });
    connect(c.Check(kFlipHorizontal), &QCheckBox::clicked, this, [this] { OnFlipOrWrap(kCodeFlipHorizontal); });
    connect(c.Check(kFlipVertical), &QCheckBox::clicked, this, [this] { OnFlipOrWrap(kCodeFlipVertical); });
    connect(c.Check(kWrap), &QCheckBox::clicked, this, [this] { OnFlipOrWrap(kCodeWrap); });
    connect(c.Check(kHighlight), &QCheckBox::clicked, this, [this] { RepaintCanvas(); });
    connect(c.Button(kRefresh), &QPushButton::clicked, this, [this] { OnRefreshTexture(); });
    connect(c.Button(kMetadata), &QPushButton::clicked, this, [this] { OnMetadata(); });
    connect(c.Combo(kMipmapList), &QComboBox::activated, this, [this](int row) {
        m_controls->mipmapMode = m_controls->Combo(kMipmapList)->itemData(row).toInt();
        OnRefreshTexture();
    });
    connect(c.Button(kStripify), &QPushButton::clicked, this, [this] { OnStripify(); });
    connect(c.Button(kDeconstruct), &QPushButton::clicked, this, [this] { OnDeconstructButton(); });
    connect(c.Check(kEmbedTextures), &QCheckBox::clicked, this, [this](bool on) { OnEmbedTextures(on); });
    connect(c.Check(kEmbedGeometry), &QCheckBox::clicked, this, [this](bool on) { OnEmbedGeometry(on); });
    c.Swatch(kTextureSwatch)->SetOnTextureChosen([this](CFillButton*) { OnSwatchFillChanged(); });
    connect(c.Check(kVLUpdate), &QCheckBox::clicked, this, [this] { OnVLUpdateClicked(); });
    connect(c.Check(kExternalUpdate), &QCheckBox::clicked, this, [this] { OnExternalUpdateClicked(); });
    connect(c.Check(kShowInAltT), &QCheckBox::clicked, this, [this] { OnShowInAltTClicked(); });
    connect(c.Button(kDBLink), &QPushButton::clicked, this, [this] { OnDBLinkClicked(); });
    connect(c.Swatch(kDiffuseSwatch), &QPushButton::pressed, this, [this] { m_controls->colourTarget = 1; });
    connect(c.Swatch(kSpecularSwatch), &QPushButton::pressed, this, [this] { m_controls->colourTarget = 2; });
    // The picker of each colour swatch edits its surface colour on every
    // node; the texture swatch takes pictures and stills from the browser.
    c.Swatch(kDiffuseSwatch)->SetColourAttributeKind(1);
    c.Swatch(kSpecularSwatch)->SetColourAttributeKind(2);
    c.Swatch(kTextureSwatch)->SetAcceptsDrops(true);
}
