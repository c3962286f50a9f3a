#include "ui/LightsPage.h"

#include "ui/controls/ColorSphere.h"

#include "core/types/ColorHsv.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoAttributeChange.h"
#include "document/undo/UndoReplaceImage.h"
#include "models3d/cameras_lights/DirectionalLightPrimitive.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "models3d/cameras_lights/PositionalLightPrimitive.h"
#include "models3d/cameras_lights/SpotLightPrimitive.h"
#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <optional>
#include <memory>

namespace {

// The document's change code for an object's properties.
constexpr uint32_t kHintObjectChanged = 11;
// The brightest intensity (the HSV value in percent).
constexpr int32_t kMostIntensity = 100;

// Shows `value` in a field whose text may have been cleared: a spin box
// redraws its text only when its value changes.
void ShowValue(QSpinBox& field, int32_t value)
{
    field.setValue(value == 0 ? 1 : 0);
    field.setValue(value);
}

QColor FromPacked(uint32_t color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

uint32_t ToPacked(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

// A colour sphere shows its colour, and names it for screen readers; the
// button face and no name for no colour.
void ShowColor(CColorSphere& sphere, std::optional<uint32_t> packed)
{
    if (!packed) {
        sphere.setText(QString());
        sphere.SetColor(ToPacked(sphere.palette().color(QPalette::Button)));
        return;
    }
    sphere.setText(FromPacked(*packed).name());
    sphere.SetColor(*packed & 0x00FFFFFFu);
}

// A light of another kind made from `from` (number, switches, colours and
// node kept); null for a kind the slot lights cannot take.
std::unique_ptr<CLightPrimitive> Converted(const CLightPrimitive& from, int32_t kind)
{
    switch (kind) {
    case CLightsPage::kDirectional:
        return std::make_unique<CDirectionalLightPrimitive>(from);
    case CLightsPage::kPositional:
        return std::make_unique<CPositionalLightPrimitive>(from);
    case CLightsPage::kSpot:
        return std::make_unique<CSpotLightPrimitive>(from);
    default:
        return nullptr;
    }
}

// A spot light's cone at its node's start frame: exponent 0, cut-off 45
// degrees. The conversion keys the same while the node still holds the
// light it converts, which takes no cone keys, so they are set again once
// the spot light is the node's.
void KeySpotCone(CNode* node)
{
    const int32_t start = node->GetStartFrame();
    node->SetKeyFrame(orvia::attr::Shine, start, 0.0, -1, 1, nullptr, false);
    node->SetKeyFrame(orvia::attr::Focus, start, 45.0, -1, 1, nullptr, false);
}

} // namespace

CLightsPage::CLightsPage(CTimelineDoc* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setWindowTitle(QStringLiteral("Lights"));
    auto* grid = new QGridLayout(this);
    const char* headings[] = {"Light", "Type", "Color", "On", "Visible", "Color 1", "Color 2", "Link", "Intensity"};
    for (int column = 0; column < 9; ++column)
        grid->addWidget(new QLabel(QString::fromLatin1(headings[column]), this), 0, column);
    for (int slot = 0; slot < kSlotCount; ++slot)
        MakeRow(slot, grid);
    Refresh();
}

void CLightsPage::MakeRow(int slot, QGridLayout* grid)
{
    Row& row = m_rows[static_cast<size_t>(slot)];
    const QString name = slot == 0 ? QStringLiteral("Global Light") : QStringLiteral("Light %1").arg(slot);
    grid->addWidget(new QLabel(name, this), slot + 1, 0);
    row.kind = new QComboBox(this);
    if (slot == 0) {
        row.kind->addItem(QStringLiteral("Global"), kGlobal);
    } else {
        row.kind->addItem(QStringLiteral("Directional"), kDirectional);
        row.kind->addItem(QStringLiteral("Positional"), kPositional);
        row.kind->addItem(QStringLiteral("Spot"), kSpot);
    }
    row.color = new CColorSphere(this);
    row.on = new QCheckBox(this);
    row.visible = new QCheckBox(this);
    row.color1 = new CColorSphere(this);
    row.color2 = new CColorSphere(this);
    row.link = new QCheckBox(this);
    row.intensity = new QSpinBox(this);
    row.intensity->setRange(0, kMostIntensity);
    grid->addWidget(row.kind, slot + 1, 1);
    grid->addWidget(row.color, slot + 1, 2);
    grid->addWidget(row.on, slot + 1, 3);
    grid->addWidget(row.visible, slot + 1, 4);
    grid->addWidget(row.color1, slot + 1, 5);
    grid->addWidget(row.color2, slot + 1, 6);
    grid->addWidget(row.link, slot + 1, 7);
    grid->addWidget(row.intensity, slot + 1, 8);
    connect(row.intensity, &QSpinBox::editingFinished, this, [this, slot] {
        if (!m_refreshing)
            SetLightIntensity(slot, m_rows[static_cast<size_t>(slot)].intensity->value());
    });
    // A sphere's click opens its colour dialog; a colour chosen there goes
    // to the light.
    int index = 0;
    for (CColorSphere* sphere : {row.color, row.color1, row.color2}) {
        sphere->SetOnClickPassed([this, slot, index](CFillButton* button) { TakeColor(slot, index, button->Colour()); });
        ++index;
    }
    connect(row.link, &QCheckBox::toggled, this, [this, slot](bool link) {
        if (!m_refreshing)
            SetLinkColors(slot, link);
    });
    connect(row.kind, &QComboBox::activated, this, [this, slot](int index) {
        if (!m_refreshing)
            SetLightKind(slot, KindBox(slot)->itemData(index).toInt());
    });
    connect(row.on, &QCheckBox::toggled, this, [this, slot](bool on) {
        if (!m_refreshing)
            SetLightOn(slot, on);
    });
    connect(row.visible, &QCheckBox::toggled, this, [this, slot](bool visible) {
        if (!m_refreshing)
            SetLightVisible(slot, visible);
    });
}

CSceneGraph* CLightsPage::Scene() const
{
    return m_document ? m_document->GetCurrentScene() : nullptr;
}

CLightPrimitive* CLightsPage::GetLight(int slot) const
{
    CSceneGraph* scene = Scene();
    if (!scene || slot < 0 || slot >= kSlotCount)
        return nullptr;
    CNode* node = scene->GetLightNode(static_cast<uint32_t>(slot));
    return node ? dynamic_cast<CLightPrimitive*>(node->GetPrimitive()) : nullptr;
}

void CLightsPage::Refresh()
{
    m_refreshing = true;
    for (int slot = 0; slot < kSlotCount; ++slot)
        ShowRow(slot);
    m_refreshing = false;
}

void CLightsPage::ShowRow(int slot)
{
    const Row& row = m_rows[static_cast<size_t>(slot)];
    CLightPrimitive* light = GetLight(slot);
    for (QWidget* widget : std::initializer_list<QWidget*>{row.kind, row.color, row.on, row.visible, row.color1,
                                                            row.color2, row.link, row.intensity})
        widget->setEnabled(light != nullptr);
    if (!light) {
        for (CColorSphere* button : {row.color, row.color1, row.color2})
            ShowColor(*button, std::nullopt);
        row.intensity->clear();
        return;
    }
    row.kind->setEnabled(slot != 0);
    // A COLLADA light shows as its base kind.
    row.kind->setCurrentIndex(std::max(0, row.kind->findData(light->GetLightKind())));
    ShowColor(*row.color, light->GetColor(0));
    ShowColor(*row.color1, light->GetColor(1));
    ShowColor(*row.color2, light->GetColor(2));
    row.link->setChecked(light->GetLinkColors());
    ShowValue(*row.intensity, Intensity(light->GetColor(0)));
    row.on->setChecked(light->IsOn());
    row.visible->setChecked(light->IsVisible());
}

bool CLightsPage::SetLightKind(int slot, int32_t kind)
{
    CLightPrimitive* light = GetLight(slot);
    if (!light || slot == 0)
        return false;
    if (light->GetLightKind() == kind)
        return true;
    std::unique_ptr<CLightPrimitive> made = Converted(*light, kind);
    if (!made || !made->IsValid())
        return false;
    CNode* node = light->GetOwnerNode();
    const char* const kindNames[] = {"Global", "Directional", "Positional", "Spot"};
    auto event = std::make_unique<CUndoReplaceImage>(node, QString(), QString::fromLatin1(kindNames[kind]), false);
    {
        // The scene draws from another thread while it plays: the swap
        // happens under its lock; the old light is kept by the undo step.
        orvia::SceneLock::Guard guard(node->GetScene()->GetSceneLock());
        if (!guard)
            return false;
        event->SetKeptPrimitive(std::unique_ptr<CPrimitive>(node->SetPrimitive(made.release())));
        if (kind == kSpot)
            KeySpotCone(node);
    }
    if (m_document)
        m_document->RecordUndoEvent(std::move(event));
    CLogger::Instance().Log(3, "Main", "Light %d converted to kind %d", slot, kind);
    Changed(node);
    return true;
}

bool CLightsPage::SetLightColor(int slot, uint32_t color)
{
    CLightPrimitive* light = GetLight(slot);
    if (!light)
        return false;
    light->SetColor(color & 0x00FFFFFFu, 0);
    Changed(light->GetOwnerNode());
    return true;
}

bool CLightsPage::SetLightColorAt(int slot, int index, uint32_t color)
{
    CLightPrimitive* light = GetLight(slot);
    if (!light || (index != 1 && index != 2))
        return false;
    light->SetColor(color & 0x00FFFFFFu, index);
    Changed(light->GetOwnerNode());
    return true;
}

bool CLightsPage::SetLinkColors(int slot, bool link)
{
    CLightPrimitive* light = GetLight(slot);
    if (!light)
        return false;
    light->SetLinkColors(link);
    Changed(light->GetOwnerNode());
    return true;
}

bool CLightsPage::SetLightIntensity(int slot, int32_t value)
{
    CLightPrimitive* light = GetLight(slot);
    if (!light)
        return false;
    return SetLightColor(slot, orvia::SetColorValue(light->GetColor(0), std::clamp(value, 0, kMostIntensity)));
}

int32_t CLightsPage::Intensity(uint32_t color)
{
    int32_t value = 0;
    orvia::RGBToHSV(color, nullptr, nullptr, &value);
    return value;
}

bool CLightsPage::SetLightOn(int slot, bool on)
{
    CLightPrimitive* light = GetLight(slot);
    if (!light)
        return false;
    light->SetOn(on);
    Changed(light->GetOwnerNode());
    return true;
}

bool CLightsPage::SetLightVisible(int slot, bool visible)
{
    CLightPrimitive* light = GetLight(slot);
    if (!light)
        return false;
    CNode* node = light->GetOwnerNode();
    constexpr int32_t kVisibility = -1;
    auto event = std::make_unique<CUndoAttributeChange>(kVisibility, 0, node);
    light->SetVisible(visible, 0);
    if (m_document)
        m_document->RecordUndoEvent(std::move(event));
    Changed(node);
    return true;
}

void CLightsPage::TakeColor(int slot, int index, uint32_t color)
{
    CLightPrimitive* light = GetLight(slot);
    if (!light || light->GetColor(index) == color)
        return;
    if (index == 0)
        SetLightColor(slot, color);
    else
        SetLightColorAt(slot, index, color);
}

void CLightsPage::Changed(CNode* node)
{
    if (m_document) {
        m_document->SetModified(true);
        m_document->UpdateAllViews(nullptr, kHintObjectChanged, node);
    }
    Refresh();
}
