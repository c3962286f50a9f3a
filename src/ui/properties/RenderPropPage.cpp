#include "ui/properties/RenderPropPage.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>


namespace {

constexpr uint32_t kRenderPagePolygonModes[] = {0x1B02, 0x1B01, 0x1B00}; // fill, line, point
constexpr uint32_t kRenderPageWindings[] = {0x0900, 0x0901};             // clockwise, counter
constexpr uint32_t kRenderPageCulling[] = {0, 0x0405, 0x0404};           // none, back, front
constexpr int32_t kRenderPageAntialiasing[] = {0, 1, 2};                 // on, default, off

// The blend list in its order, with the stored value of each name.
struct RenderPageBlend
{
    const char* name;
    int32_t value;
};
constexpr RenderPageBlend kRenderPageBlends[] = {
    {"Default", 2},        {"Additive", 1},       {"Subtractive", 3}, {"Reverse Subtractive", 4},
    {"Multiplicative", 5}, {"Reverse Multiplicative", 6},
};

int RenderPageIndex(CRenderPropPage::Setting setting)
{
    return static_cast<int>(setting);
}

template <class T, size_t N>
int RenderPageChoiceOf(const T (&values)[N], T value)
{
    for (size_t i = 0; i < N; ++i) {
        if (values[i] == value)
            return static_cast<int>(i);
    }
    return -1;
}

int RenderPageSwitchChoice(bool on)
{
    return on ? 0 : 1;
}

} // namespace

CRenderPropPage::CRenderPropPage(CTimelineDoc* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setWindowTitle(QStringLiteral("Rendering"));
    Build();
}

QButtonGroup* CRenderPropPage::AddGroup(Setting setting, const QString& caption, const QStringList& choices)
{
    auto* box = new QGroupBox(caption, this);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int choice = 0; choice < choices.size(); ++choice) {
        auto* button = new QRadioButton(choices[choice], box);
        group->addButton(button, choice);
        layout->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this, [this, setting](int choice) { OnChoice(setting, choice); });
    m_groups[RenderPageIndex(setting)] = group;
    static_cast<QGridLayout*>(this->layout())->addWidget(box, RenderPageIndex(setting) / 2,
                                                         RenderPageIndex(setting) % 2);
    return group;
}

void CRenderPropPage::Build()
{
    new QGridLayout(this);
    const QStringList onOff{QStringLiteral("Enabled"), QStringLiteral("Disabled")};
    AddGroup(Setting::PolygonMode, QStringLiteral("Polygon Mode"),
             {QStringLiteral("Solid"), QStringLiteral("Wireframe"), QStringLiteral("Points")});
    AddGroup(Setting::Winding, QStringLiteral("Polygon Winding"),
             {QStringLiteral("Clockwise"), QStringLiteral("Counter Clockwise")});
    QButtonGroup* backfaces = AddGroup(Setting::Backfaces, QStringLiteral("Draw Backfaces"),
                                       {QStringLiteral("Enabled"), QStringLiteral("Disabled"), QStringLiteral("Front")});
    // "Front" is kept for the stored value but never offered.
    backfaces->button(2)->hide();
    backfaces->button(2)->setEnabled(false);
    AddGroup(Setting::Antialiasing, QStringLiteral("Antialiasing"),
             {QStringLiteral("On"), QStringLiteral("Default"), QStringLiteral("Off")});
    AddGroup(Setting::Lighting, QStringLiteral("Lighting"), onOff);
    AddGroup(Setting::DepthTesting, QStringLiteral("Depth Testing"), onOff);
    AddGroup(Setting::DepthWriting, QStringLiteral("Depth Writing"), onOff);
    AddGroup(Setting::SeparateSpecular, QStringLiteral("Separate Specular"), onOff);
    AddGroup(Setting::CompositeTransform, QStringLiteral("Composite Transform"),
             {QStringLiteral("On"), QStringLiteral("Off")});
    AddGroup(Setting::TwoPass, QStringLiteral("2-Pass Rendering (Depth / Blend)"), onOff);
    auto* blendBox = new QGroupBox(QStringLiteral("Blending"), this);
    auto* blendLayout = new QVBoxLayout(blendBox);
    m_blend = new QComboBox(blendBox);
    for (const RenderPageBlend& blend : kRenderPageBlends)
        m_blend->addItem(QString::fromLatin1(blend.name));
    blendLayout->addWidget(m_blend);
    static_cast<QGridLayout*>(layout())->addWidget(blendBox, 5, 0);
    connect(m_blend, &QComboBox::currentIndexChanged, this, [this](int) {
        if (m_showing)
            return;
        const int32_t value = BlendValue(m_blend->currentText());
        ApplyToSelection([value](CPrimitive& primitive) { primitive.SetBlendMode(value); });
        RepaintCanvas();
        Refresh();
    });
}

QAbstractButton* CRenderPropPage::Button(Setting setting, int choice) const
{
    QButtonGroup* group = m_groups[RenderPageIndex(setting)];
    return group ? group->button(choice) : nullptr;
}

QString CRenderPropPage::BlendName(int32_t value)
{
    for (const RenderPageBlend& blend : kRenderPageBlends) {
        if (blend.value == value)
            return QString::fromLatin1(blend.name);
    }
    return QStringLiteral("Default");
}

int32_t CRenderPropPage::BlendValue(const QString& name)
{
    for (const RenderPageBlend& blend : kRenderPageBlends) {
        if (name == QLatin1String(blend.name))
            return blend.value;
    }
    return kBlendDefault;
}

void CRenderPropPage::SetObject(CPrimitive* primitive)
{
    m_object = primitive;
    Refresh();
}

void CRenderPropPage::Refresh()
{
    if (!m_object)
        return;
    m_showing = true;
    auto check = [this](Setting setting, int choice) {
        for (QAbstractButton* button : m_groups[RenderPageIndex(setting)]->buttons())
            button->setChecked(false);
        if (QAbstractButton* button = Button(setting, choice))
            button->setChecked(true);
    };
    check(Setting::PolygonMode, RenderPageChoiceOf(kRenderPagePolygonModes, m_object->GetPolygonMode()));
    check(Setting::Winding, RenderPageChoiceOf(kRenderPageWindings, m_object->GetFrontFace()));
    check(Setting::Backfaces, RenderPageChoiceOf(kRenderPageCulling, m_object->GetCullMode()));
    check(Setting::Antialiasing, RenderPageChoiceOf(kRenderPageAntialiasing, m_object->GetAntiAliasMode()));
    check(Setting::Lighting, RenderPageSwitchChoice(m_object->GetLighting()));
    check(Setting::DepthTesting, RenderPageSwitchChoice(m_object->GetDepthTest()));
    check(Setting::DepthWriting, RenderPageSwitchChoice(m_object->GetDepthWrite()));
    check(Setting::SeparateSpecular, RenderPageSwitchChoice(m_object->GetSeparateSpecular()));
    check(Setting::CompositeTransform, RenderPageSwitchChoice(m_object->GetCompositeTransform()));
    m_blend->setMaxVisibleItems(10);
    m_blend->setCurrentText(BlendName(m_object->GetBlendMode()));
    if (CSceneGraph* scene = m_object->GetSceneGraph())
        check(Setting::TwoPass, RenderPageSwitchChoice(scene->GetTwoPassDepth()));
    m_showing = false;
}

void CRenderPropPage::OnChoice(Setting setting, int choice)
{
    if (m_showing)
        return;
    const bool on = choice == 0;
    switch (setting) {
    case Setting::PolygonMode: {
        const uint32_t mode = kRenderPagePolygonModes[choice];
        ApplyToSelection([mode](CPrimitive& p) { p.SetPolygonMode(mode); });
        break;
    }
    case Setting::Winding: {
        const uint32_t face = kRenderPageWindings[choice];
        ApplyToSelection([face](CPrimitive& p) { p.SetFrontFace(face); });
        break;
    }
    case Setting::Backfaces: {
        const uint32_t mode = kRenderPageCulling[choice];
        ApplyToSelection([mode](CPrimitive& p) { p.SetCullMode(mode); });
        break;
    }
    case Setting::Antialiasing: {
        const int32_t mode = kRenderPageAntialiasing[choice];
        ApplyToSelection([mode](CPrimitive& p) { p.SetAntiAliasMode(mode); });
        break;
    }
    case Setting::Lighting:
        ApplyToSelection([on](CPrimitive& p) { p.SetLighting(on); });
        break;
    case Setting::DepthTesting:
        ApplyToSelection([on](CPrimitive& p) { p.SetDepthTest(on); });
        if (!on && ApplyCoupled([](CPrimitive& p) { p.SetDepthWrite(false); }))
            Refresh();
        break;
    case Setting::DepthWriting:
        ApplyToSelection([on](CPrimitive& p) { p.SetDepthWrite(on); });
        if (on && ApplyCoupled([](CPrimitive& p) { p.SetDepthTest(true); }))
            Refresh();
        break;
    case Setting::SeparateSpecular:
        ApplyToSelection([on](CPrimitive& p) { p.SetSeparateSpecular(on); });
        break;
    case Setting::CompositeTransform:
        ApplyToSelection([on](CPrimitive& p) { p.SetCompositeTransform(on); });
        break;
    case Setting::TwoPass:
        OnTwoPass(on);
        return;
    }
    RepaintCanvas();
}

// Two-pass rendering belongs to the shown primitive's scene; turned off,
// the scene takes the application's render mode again.
void CRenderPropPage::OnTwoPass(bool on)
{
    CSceneGraph* scene = m_object ? m_object->GetSceneGraph() : nullptr;
    if (!scene)
        return;
    if (on)
        scene->SetRenderingMode(kTwoPassRenderMode);
    else
        scene->SetRenderingMode(CSceneGraph::GetDefaultRenderingMode());
    RepaintCanvas();
}

void CRenderPropPage::ApplyToTree(CNode& node, const Apply& apply)
{
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child))
        ApplyToTree(*child, apply);
    if (CPrimitive* primitive = node.GetPrimitive())
        apply(*primitive);
}

void CRenderPropPage::ApplyToSelection(const Apply& apply)
{
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node))
        ApplyToTree(*node, apply);
}

bool CRenderPropPage::ApplyCoupled(const Apply& apply)
{
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return false;
    bool coupled = false;
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
        const CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || (primitive->GetFlags() & kDepthUncoupledFlag) != 0)
            continue;
        ApplyToTree(*node, apply);
        coupled = true;
    }
    return coupled;
}

void CRenderPropPage::RepaintCanvas()
{
    if (m_document)
        m_document->UpdateAllViews(nullptr, orvia::hint::kRefresh, nullptr);
}
