#include "ui/properties/LightsPropPage.h"

#include "ui/StylePropSheet.h"
#include "ui/controls/ColorSphere.h"
#include "ui/controls/SpinEditBase.h"

#include "core/types/ColorHsv.h"
#include "document/TimelineDoc.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using orvia::ui::CSpinEdit;

namespace {

// The document's change code for an object's properties.
constexpr uint32_t kLightsPageObjectChanged = 11;
constexpr int32_t kLightsPageMostIntensity = 100;

struct LightsPageSpin
{
    const char* label;
    double minimum;
    double maximum;
};
// In the order of CLightsPropPage::Spin; step 1, large step 5.
constexpr LightsPageSpin kLightsPageSpins[] = {
    {"Intensity", 0.0, 100.0},
    {"Attenuation", 0.0, 100.0},
    {"Angle", 0.0, 90.0},
};
constexpr double kLightsPageSpinStep = 1.0;
constexpr double kLightsPageSpinLargeStep = 5.0;

// The picture of a light that is on (a lit bulb) or off (a grey one).
constexpr int kLightsPageBulbSize = 16;

QIcon LightsPageBulb(bool on)
{
    QPixmap picture(kLightsPageBulbSize, kLightsPageBulbSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(on ? QColor(255, 220, 64) : QColor(96, 96, 96));
    painter.drawEllipse(QRectF(2.5, 2.5, kLightsPageBulbSize - 5, kLightsPageBulbSize - 5));
    return QIcon(picture);
}

// The list item's node.
constexpr int kLightsPageNodeRole = Qt::UserRole + 1;

// Lights, cameras, events and plug-in objects never take part; a node with
// children only when it is a 3D template (its characters follow it).
bool LightsPageEligible(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    if (!primitive)
        return false;
    const int32_t category = primitive->GetRenderPassMask();
    if (category == orvia::ptype::kMaskCamera || category == orvia::ptype::kMaskLight)
        return false;
    const int32_t type = primitive->GetTypeId();
    if (type == orvia::ptype::Events || type == orvia::ptype::PluginSpecificObject)
        return false;
    return node.GetChildCount() == 0 || type == orvia::ptype::Template3D;
}

// Sets or clears `bit` on the node and on its eligible descendants; an
// ineligible child is skipped with everything below it.
void LightsPageMarkTree(CNode& node, uint32_t bit, bool include)
{
    const auto mask = static_cast<uint32_t>(node.GetLightMask());
    node.SetLightMask(static_cast<int32_t>(include ? mask | bit : mask & ~bit));
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child)) {
        if (LightsPageEligible(*child))
            LightsPageMarkTree(*child, bit, include);
    }
}

// The spin's other event: a mouse button let go on it, or typing done.
class LightsPageSpinRelease : public QObject
{
public:
    LightsPageSpinRelease(QObject* parent, std::function<void()> released)
        : QObject(parent), m_released(std::move(released))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_released();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_released;
};

} // namespace

CLightsPropPage::CLightsPropPage(CTimelineDoc* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setWindowTitle(QStringLiteral("Lighting"));
    m_records[0].kind = kGlobal;
    m_onPicture = LightsPageBulb(true);
    m_offPicture = LightsPageBulb(false);
    Build();
    ShowLight();
}

int32_t CLightsPropPage::Intensity(uint32_t color)
{
    int32_t value = 0;
    orvia::RGBToHSV(color, nullptr, nullptr, &value);
    return value;
}

void CLightsPropPage::Build()
{
    auto* page = new QVBoxLayout(this);
    BuildLights(page);
    BuildLists(page);
    page->addStretch(1);
}

void CLightsPropPage::BuildLights(QVBoxLayout* page)
{
    auto* buttons = new QGridLayout();
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto* onOff = new QToolButton(this);
        onOff->setCheckable(true);
        onOff->setToolTip(QStringLiteral("On/Off"));
        auto* light = new QPushButton(slot == 0 ? QStringLiteral("G") : QString::number(slot), this);
        light->setCheckable(true);
        group->addButton(light);
        buttons->addWidget(onOff, 0, slot);
        buttons->addWidget(light, 1, slot);
        m_switches[static_cast<size_t>(slot)] = onOff;
        m_lightButtons[static_cast<size_t>(slot)] = light;
        connect(light, &QPushButton::clicked, this, [this, slot] { OnLightButton(slot); });
        connect(onOff, &QToolButton::clicked, this, [this, slot] { OnSwitch(slot); });
    }
    page->addLayout(buttons);

    m_lightBox = new QGroupBox(QStringLiteral("Global Light"), this);
    auto* box = new QVBoxLayout(m_lightBox);
    auto* colour = new QGroupBox(QStringLiteral("Color"), m_lightBox);
    auto* colourLayout = new QHBoxLayout(colour);
    m_sphere = new CColorSphere(colour);
    colourLayout->addWidget(m_sphere);
    m_sphere->SetOnClickPassed([this](CFillButton*) { OnSphere(); });
    box->addWidget(colour);

    auto* type = new QGroupBox(QStringLiteral("Type"), m_lightBox);
    auto* typeLayout = new QHBoxLayout(type);
    m_flood = new QRadioButton(QStringLiteral("Flood"), type);
    m_spot = new QRadioButton(QStringLiteral("Spot"), type);
    typeLayout->addWidget(m_flood);
    typeLayout->addWidget(m_spot);
    box->addWidget(type);
    connect(m_flood, &QRadioButton::clicked, this, [this] { OnKind(false); });
    connect(m_spot, &QRadioButton::clicked, this, [this] { OnKind(true); });

    auto* spins = new QGridLayout();
    for (size_t i = 0; i < m_spins.size(); ++i) {
        const LightsPageSpin& spec = kLightsPageSpins[i];
        auto* label = new QLabel(QString::fromLatin1(spec.label), m_lightBox);
        auto* spin = new CSpinEdit(m_lightBox);
        spin->SetShortProperty1(1);
        spin->SetParameters(spec.minimum, spec.maximum, 0.0, kLightsPageSpinStep, kLightsPageSpinLargeStep);
        spins->addWidget(label, static_cast<int>(i), 0);
        spins->addWidget(spin, static_cast<int>(i), 1);
        m_spins[i] = spin;
        m_spinLabels[i] = label;
        const auto which = static_cast<Spin>(i);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, which](double value) { OnSpinChange(which, value); });
        connect(spin, &QDoubleSpinBox::editingFinished, this, [this, which] { EndSpinChange(which); });
        spin->installEventFilter(new LightsPageSpinRelease(spin, [this, which] { EndSpinChange(which); }));
    }
    box->addLayout(spins);
    m_iconVisible = new QCheckBox(QStringLiteral("Icon Visible"), m_lightBox);
    connect(m_iconVisible, &QCheckBox::clicked, this, [this](bool visible) { OnIconVisible(visible); });
    box->addWidget(m_iconVisible);
    page->addWidget(m_lightBox);
}

void CLightsPropPage::BuildLists(QVBoxLayout* page)
{
    m_perNode = new QCheckBox(QStringLiteral("Per Node Lighting"), this);
    connect(m_perNode, &QCheckBox::clicked, this, [this](bool on) { OnPerNode(on); });
    page->addWidget(m_perNode);
    auto* lists = new QHBoxLayout();
    m_available = new QListWidget(this);
    m_included = new QListWidget(this);
    for (QListWidget* list : {m_available, m_included})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_available->setToolTip(QStringLiteral("Available"));
    m_included->setToolTip(QStringLiteral("Included"));
    auto* moves = new QVBoxLayout();
    const char* const texts[] = {">>", "<<", ">", "<"};
    for (size_t i = 0; i < m_moveButtons.size(); ++i) {
        m_moveButtons[i] = new QPushButton(QString::fromLatin1(texts[i]), this);
        moves->addWidget(m_moveButtons[i]);
    }
    connect(m_moveButtons[0], &QPushButton::clicked, this, [this] { MoveAll(true); });
    connect(m_moveButtons[1], &QPushButton::clicked, this, [this] { MoveAll(false); });
    connect(m_moveButtons[2], &QPushButton::clicked, this, [this] { MoveChosen(true); });
    connect(m_moveButtons[3], &QPushButton::clicked, this, [this] { MoveChosen(false); });
    auto* available = new QVBoxLayout();
    available->addWidget(new QLabel(QStringLiteral("Available"), this));
    available->addWidget(m_available);
    auto* included = new QVBoxLayout();
    included->addWidget(new QLabel(QStringLiteral("Included"), this));
    included->addWidget(m_included);
    lists->addLayout(available);
    lists->addLayout(moves);
    lists->addLayout(included);
    page->addLayout(lists);
}

// ---- the scene and the shown light ----

CNode* CLightsPropPage::LightNode(int slot) const
{
    return m_scene ? m_scene->GetLightNode(static_cast<uint32_t>(slot)) : nullptr;
}

void CLightsPropPage::SetScene(CSceneGraph* scene)
{
    if (scene != m_scene) {
        m_scene = scene;
        m_focus = nullptr;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            CNode* node = LightNode(slot);
            auto* light = node ? dynamic_cast<CLightPrimitive*>(node->GetPrimitive()) : nullptr;
            m_records[static_cast<size_t>(slot)].on = light && light->IsOn();
        }
    }
    m_perNodeLighting = scene && scene->GetSelectiveLighting();
}

double CLightsPropPage::ReportedValue(int32_t code) const
{
    const Record& record = m_records[static_cast<size_t>(m_selected)];
    switch (code) {
    case kAttenuationChanged:
        return record.attenuation;
    case kAngleChanged:
        return record.angle;
    default:
        return static_cast<double>(record.colour);
    }
}

void CLightsPropPage::ShowMembers()
{
    CNode* node = LightNode(m_selected);
    if (!node && m_scene && m_document) {
        // The scene's selected light, else its first light.
        CNode* selected = m_document->GetSelectedNode(m_scene);
        auto* light = selected ? dynamic_cast<CLightPrimitive*>(selected->GetPrimitive()) : nullptr;
        if (!light) {
            for (int slot = 0; slot < kSlotCount && !light; ++slot) {
                CNode* candidate = LightNode(slot);
                light = candidate ? dynamic_cast<CLightPrimitive*>(candidate->GetPrimitive()) : nullptr;
            }
        }
        if (light && light->GetLightNumber() >= 0 && light->GetLightNumber() < kSlotCount) {
            m_selected = light->GetLightNumber();
            node = light->GetOwnerNode();
        }
    }
    ShowLight();
    FillLists(m_focus);
    m_lightBox->setTitle(node ? node->GetNodeName() : QStringLiteral("Global Light"));
}

void CLightsPropPage::OnSetActive()
{
    Report(kPageActivated);
    ShowMembers();
}

void CLightsPropPage::ShowLight()
{
    m_showing = true;
    const Record& record = m_records[static_cast<size_t>(m_selected)];
    m_spins[static_cast<size_t>(Spin::Intensity)]->SetValue(Intensity(record.colour));
    m_sphere->SetColor(record.colour);
    m_flood->setChecked(record.kind != kSpot);
    m_spot->setChecked(record.kind == kSpot);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto index = static_cast<size_t>(slot);
        m_switches[index]->setChecked(m_records[index].on);
        m_switches[index]->setIcon(m_records[index].on ? m_onPicture : m_offPicture);
        m_switches[index]->setText(m_records[index].on ? QStringLiteral("On") : QStringLiteral("Off"));
        m_lightButtons[index]->setChecked(slot == m_selected);
    }
    const bool spot = record.kind == kSpot;
    for (Spin which : {Spin::Angle, Spin::Attenuation}) {
        const auto index = static_cast<size_t>(which);
        m_spins[index]->Enable(spot);
        m_spinLabels[index]->setEnabled(spot);
    }
    if (spot) {
        m_spins[static_cast<size_t>(Spin::Angle)]->SetValue(record.angle);
        m_spins[static_cast<size_t>(Spin::Attenuation)]->SetValue(record.attenuation);
    }
    const bool kindChoice = record.kind != kGlobal;
    m_flood->setEnabled(kindChoice);
    m_spot->setEnabled(kindChoice);
    m_iconVisible->setEnabled(kindChoice);
    m_iconVisible->setChecked(record.iconVisible);
    m_showing = false;
}

void CLightsPropPage::FillLists(const CNode* focus)
{
    m_available->clear();
    m_included->clear();
    const bool shown = m_perNodeLighting && m_scene;
    m_perNode->setChecked(shown);
    for (QWidget* widget : {static_cast<QWidget*>(m_available), static_cast<QWidget*>(m_included),
                            static_cast<QWidget*>(m_moveButtons[0]), static_cast<QWidget*>(m_moveButtons[1]),
                            static_cast<QWidget*>(m_moveButtons[2]), static_cast<QWidget*>(m_moveButtons[3])}) {
        widget->setEnabled(shown);
        widget->setVisible(shown);
    }
    if (!shown)
        return;
    const uint32_t bit = 1u << m_selected;
    for (CNode* node = m_scene->GetNextNodeInSet(nullptr, nullptr); node;
         node = m_scene->GetNextNodeInSet(node, nullptr)) {
        if (!LightsPageEligible(*node))
            continue;
        QListWidget* list = (static_cast<uint32_t>(node->GetLightMask()) & bit) ? m_included : m_available;
        auto* item = new QListWidgetItem(node->GetNodeName(), list);
        item->setData(kLightsPageNodeRole, QVariant::fromValue(static_cast<void*>(node)));
        if (node == focus)
            item->setSelected(true);
    }
}

// ---- the handlers ----

void CLightsPropPage::OnLightButton(int slot)
{
    m_selected = slot;
    m_lastClicked = slot;
    Report(kLightSelected);
    ShowMembers();
}

void CLightsPropPage::OnSwitch(int slot)
{
    Record& record = m_records[static_cast<size_t>(slot)];
    record.on = !record.on;
    m_lastClicked = slot;
    Report(kLightSwitched);
    ShowLight();
}

void CLightsPropPage::OnSphere()
{
    Record& record = m_records[static_cast<size_t>(m_selected)];
    const uint32_t chosen = m_sphere->Mode() == CFillButton::kModeSolid ? m_sphere->Colour() & 0x00FFFFFFu : 0u;
    record.colour = chosen;
    record.baseColour = chosen;
    record.intensity = Intensity(chosen);
    Report(kColourChanged);
    ShowLight();
}

void CLightsPropPage::OnKind(bool spot)
{
    Record& record = m_records[static_cast<size_t>(m_selected)];
    if (m_showing || record.kind == kGlobal)
        return;
    record.kind = spot ? kSpot : kFlood;
    Report(kKindChanged);
    ShowLight();
}

void CLightsPropPage::OnIconVisible(bool visible)
{
    m_records[static_cast<size_t>(m_selected)].iconVisible = visible;
    Report(kColourChanged);
}

void CLightsPropPage::OnSpinChange(Spin spin, double value)
{
    if (m_showing)
        return;
    Record& record = m_records[static_cast<size_t>(m_selected)];
    const auto whole = static_cast<int32_t>(value);
    int32_t attribute = orvia::attr::RGBADiffuse;
    double key = 0.0;
    int32_t code = kColourChanged;
    switch (spin) {
    case Spin::Intensity: {
        record.intensity = std::clamp(whole, 0, kLightsPageMostIntensity);
        int32_t hue = 0;
        int32_t saturation = 0;
        orvia::RGBToHSV(record.baseColour, &hue, &saturation, nullptr);
        record.colour = orvia::HSVToRGB(hue, saturation, record.intensity);
        m_modified = true;
        key = static_cast<double>(record.colour);
        break;
    }
    case Spin::Attenuation:
        record.attenuation = whole;
        attribute = orvia::attr::Shine;
        key = whole;
        code = kAttenuationChanged;
        break;
    case Spin::Angle:
        record.angle = whole;
        attribute = orvia::attr::Focus;
        key = whole;
        code = kAngleChanged;
        break;
    }
    bool& reported = m_changeReported[static_cast<size_t>(spin)];
    if (!reported) {
        reported = true;
        Report(code);
        return;
    }
    // The rest of a drag keys the light itself.
    CNode* node = LightNode(m_selected);
    if (!node)
        return;
    CAnimationState* state = node->GetCurrentAnimationState();
    const int32_t frame = state ? state->GetFrame() : node->GetStartFrame();
    node->SetKeyFrame(attribute, frame, key, -1, 1, nullptr, false);
    if (spin == Spin::Intensity)
        m_sphere->SetColor(record.colour);
    Repaint(node);
}

void CLightsPropPage::EndSpinChange(Spin spin)
{
    m_changeReported[static_cast<size_t>(spin)] = false;
}

void CLightsPropPage::OnPerNode(bool on)
{
    if (m_scene)
        m_scene->SetSelectiveLighting(on);
    m_perNodeLighting = on && m_scene;
    FillLists(m_focus);
    Repaint(nullptr);
}

void CLightsPropPage::MoveAll(bool include)
{
    if (!m_scene)
        return;
    const uint32_t bit = 1u << m_selected;
    for (CNode* node = m_scene->GetNextNodeInSet(nullptr, nullptr); node;
         node = m_scene->GetNextNodeInSet(node, nullptr)) {
        if (LightsPageEligible(*node))
            LightsPageMarkTree(*node, bit, include);
    }
    FillLists(m_focus);
    Repaint(nullptr);
}

void CLightsPropPage::MoveChosen(bool include)
{
    const uint32_t bit = 1u << m_selected;
    QListWidget* from = include ? m_available : m_included;
    CNode* last = nullptr;
    for (QListWidgetItem* item : from->selectedItems()) {
        auto* node = static_cast<CNode*>(item->data(kLightsPageNodeRole).value<void*>());
        if (!node)
            continue;
        LightsPageMarkTree(*node, bit, include);
        last = node;
    }
    if (last)
        m_focus = last;
    FillLists(m_focus);
    Repaint(last);
}

void CLightsPropPage::Repaint(CNode* node)
{
    if (m_document)
        m_document->UpdateAllViews(nullptr, kLightsPageObjectChanged, node);
}

void CLightsPropPage::Report(int32_t code)
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* sheet = dynamic_cast<CStylePropSheet*>(up)) {
            sheet->Report(this, code);
            return;
        }
    }
}
