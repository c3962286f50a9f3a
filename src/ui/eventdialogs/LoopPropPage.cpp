#include "ui/eventdialogs/LoopPropPage.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/DocumentView.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/controls/TimeCode.h"
#include "ui/eventdialogs/ActivateEventParamsDlg.h"
#include "ui/eventdialogs/ActivateGblEventParamsDlg.h"
#include "ui/eventdialogs/EventMacroParamsDlg.h"
#include "ui/eventdialogs/ActivateNetworkEventParamsDlg.h"
#include "ui/eventdialogs/EventFrameNotifyParamsDlg.h"
#include "ui/eventdialogs/EventGPIOutParamsDlg.h"
#include "ui/eventdialogs/SaveAsActivationEventParamsDlg.h"
#include "ui/eventdialogs/ChildEventsDlg.h"
#include "ui/eventdialogs/DataTriggersDlg.h"
#include "ui/ports/PauseDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The change code the document's views take for a new selected node.
constexpr uint32_t kHintSelectionChanged = 1;

int32_t ListedType(int32_t listChoice)
{
    return listChoice == 0 ? orvia::ptype::Events : orvia::ptype::DataObject;
}

int32_t NodesOfType(CSceneGraph& scene, int32_t type)
{
    int32_t count = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        count += node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == type ? 1 : 0;
    return count;
}

} // namespace

CLoopPropPage::CLoopPropPage(CTimelineDoc* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildLoops());
    layout->addWidget(BuildPauses());
    layout->addWidget(BuildNodes());
    float rate = kFrameRateWithoutTime;
    if (CCurrentTime* time = orvia::Service<CCurrentTime>()) {
        time->AddViewTimer(this, &m_currentFrame, &rate);
        m_registered = true;
    }
    SetFrameRate(rate);
    ShowValues();
}

CLoopPropPage::~CLoopPropPage()
{
    if (CCurrentTime* time = orvia::Service<CCurrentTime>(); time && m_registered)
        time->RemoveViewTimer(this);
}

QWidget* CLoopPropPage::BuildLoops()
{
    auto* group = new QGroupBox(QStringLiteral("Loops"), this);
    auto* layout = new QHBoxLayout(group);
    m_loopsEnabled = new QCheckBox(QStringLiteral("Enabled"), group);
    m_endless = new QCheckBox(QStringLiteral("Endless"), group);
    m_iterationsSpin = new QSpinBox(group);
    m_iterationsSpin->setRange(0, kMostIterations);
    m_iterationsSpin->setSingleStep(1);
    m_iterationsSlider = new QSlider(Qt::Horizontal, group);
    m_iterationsSlider->setRange(0, kMostIterations);
    m_iterationsSlider->setPageStep(5);
    m_start = new orvia::ui::CTimeCode(group);
    m_end = new orvia::ui::CTimeCode(group);
    layout->addWidget(m_loopsEnabled);
    layout->addWidget(m_endless);
    layout->addWidget(m_iterationsSpin);
    layout->addWidget(m_iterationsSlider);
    layout->addWidget(new QLabel(QStringLiteral("Start Frame"), group));
    layout->addWidget(m_start);
    layout->addWidget(new QLabel(QStringLiteral("End Frame"), group));
    layout->addWidget(m_end);

    connect(m_loopsEnabled, &QCheckBox::toggled, this, [this](bool on) {
        m_values.loopsEnabled = on;
        Notify(kLoopsChanged);
    });
    connect(m_endless, &QCheckBox::toggled, this, [this](bool on) {
        m_values.endless = on;
        ShowValues();
        Notify(kIterationsChanged);
    });
    connect(m_iterationsSpin, &QSpinBox::valueChanged, this, &CLoopPropPage::OnIterations);
    connect(m_iterationsSlider, &QSlider::valueChanged, this, &CLoopPropPage::OnIterations);
    connect(m_start, &QSpinBox::valueChanged, this, [this] {
        m_values.startFrame = m_start->GetFrames();
        Notify(kLoopsChanged);
    });
    connect(m_end, &QSpinBox::valueChanged, this, [this] {
        m_values.endFrame = m_end->GetFrames();
        Notify(kEndFrameChanged);
    });
    return group;
}

QWidget* CLoopPropPage::BuildPauses()
{
    auto* group = new QGroupBox(QStringLiteral("Pauses"), this);
    auto* layout = new QHBoxLayout(group);
    m_pauseEnabled = new QCheckBox(QStringLiteral("Enabled"), group);
    layout->addWidget(m_pauseEnabled);
    auto* information = new QGroupBox(QStringLiteral("Pause Information"), group);
    auto* informationLayout = new QVBoxLayout(information);
    m_pauseText = new QLabel(information);
    informationLayout->addWidget(m_pauseText);
    layout->addWidget(information, 1);
    m_modifyPause = new QPushButton(QStringLiteral("Modify Pause"), group);
    layout->addWidget(m_modifyPause);
    connect(m_pauseEnabled, &QCheckBox::clicked, this, &CLoopPropPage::OnPauseToggled);
    connect(m_modifyPause, &QPushButton::clicked, this, &CLoopPropPage::OnModifyPause);
    return group;
}

QWidget* CLoopPropPage::BuildNodes()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    auto* choices = new QHBoxLayout;
    m_eventNodes = new QRadioButton(QStringLiteral("Event Node"), box);
    m_dataObjects = new QRadioButton(QStringLiteral("Data Object"), box);
    m_new = new QPushButton(QStringLiteral("New"), box);
    choices->addWidget(m_eventNodes);
    choices->addWidget(m_dataObjects);
    choices->addWidget(m_new);
    layout->addLayout(choices);
    m_nodes = new QListWidget(box);
    m_nodes->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_nodes);
    auto* steps = new QGroupBox(QStringLiteral("Prev / Next"), box);
    auto* stepLayout = new QHBoxLayout(steps);
    m_previousKey = new QPushButton(QStringLiteral("<"), steps);
    m_nextKey = new QPushButton(QStringLiteral(">"), steps);
    stepLayout->addWidget(new QLabel(QStringLiteral("Event KF"), steps));
    stepLayout->addWidget(m_previousKey);
    stepLayout->addWidget(m_nextKey);
    layout->addWidget(steps);
    layout->addWidget(BuildDataObject(box));
    m_events = new ChildEventsDlg(m_document, box);
    // The events and their panels scroll inside the page, which keeps the
    // size of the other pages of the window.
    auto* scroller = new QScrollArea(box);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(m_events);
    scroller->setMinimumHeight(1);
    scroller->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(scroller, 1);

    connect(m_eventNodes, &QRadioButton::clicked, this, [this] { OnListChoice(0); });
    connect(m_dataObjects, &QRadioButton::clicked, this, [this] { OnListChoice(1); });
    connect(m_new, &QPushButton::clicked, this, &CLoopPropPage::OnNew);
    connect(m_nodes, &QListWidget::itemSelectionChanged, this, &CLoopPropPage::OnNodeChosen);
    connect(m_previousKey, &QPushButton::clicked, this, [this] { Step(false); });
    connect(m_nextKey, &QPushButton::clicked, this, [this] { Step(true); });
    return box;
}

QWidget* CLoopPropPage::BuildDataObject(QWidget* parent)
{
    m_dataGroup = new QGroupBox(QStringLiteral("Data Object"), parent);
    auto* layout = new QHBoxLayout(m_dataGroup);
    m_dataName = new QLineEdit(m_dataGroup);
    m_dataName->setReadOnly(true);
    m_bindings = new QPushButton(QStringLiteral("Bindings"), m_dataGroup);
    m_triggers = new QPushButton(QStringLiteral("Triggers"), m_dataGroup);
    m_previewOnRead = new QCheckBox(QStringLiteral("Preview on Read"), m_dataGroup);
    layout->addWidget(m_dataName, 1);
    layout->addWidget(m_bindings);
    layout->addWidget(m_triggers);
    layout->addWidget(m_previewOnRead);
    connect(m_bindings, &QPushButton::clicked, this, &CLoopPropPage::OnBindings);
    connect(m_triggers, &QPushButton::clicked, this, &CLoopPropPage::OnTriggers);
    connect(m_previewOnRead, &QCheckBox::clicked, this, &CLoopPropPage::OnPreviewOnRead);
    return m_dataGroup;
}

void CLoopPropPage::SetValues(const LoopPageValues& values)
{
    m_values = values;
    ShowValues();
}

void CLoopPropPage::ShowValues()
{
    const QSignalBlocker a(m_loopsEnabled), b(m_endless), c(m_iterationsSpin), d(m_iterationsSlider);
    const QSignalBlocker e(m_start), f(m_end), g(m_pauseEnabled), h(m_eventNodes), i(m_dataObjects);
    m_loopsEnabled->setChecked(m_values.loopsEnabled);
    m_endless->setChecked(m_values.endless);
    m_iterationsSpin->setEnabled(!m_values.endless);
    m_iterationsSlider->setEnabled(!m_values.endless);
    if (!m_values.endless) {
        m_iterationsSpin->setValue(m_values.iterations);
        m_iterationsSlider->setValue(m_values.iterations);
    }
    m_start->SetFrames(m_values.startFrame);
    m_end->SetFrames(m_values.endFrame);
    m_pauseEnabled->setChecked(m_values.pauseValue != 0);
    ShowPauseText();
    (m_values.listChoice == 0 ? m_eventNodes : m_dataObjects)->setChecked(true);
    const bool chosen = ChosenNode() != nullptr;
    m_previousKey->setEnabled(chosen);
    m_nextKey->setEnabled(chosen);
    // New data objects are made by the canvas view.
    orvia::IDocumentView* canvas = m_document ? m_document->GetMfcglView() : nullptr;
    m_new->setEnabled(m_values.listChoice == 0 || (canvas && canvas->CanvasCommands()));
    ShowDataObject();
}

void CLoopPropPage::ShowDataObject()
{
    const DataObjectPrimitive* data = ChosenDataObject();
    const QSignalBlocker quiet(m_previewOnRead);
    m_dataGroup->setEnabled(data != nullptr);
    m_dataName->setText(data ? QString::fromStdString(ChosenNode()->GetName()) : QString());
    m_previewOnRead->setChecked(data && data->GetPreviewOnRead());
}

DataObjectPrimitive* CLoopPropPage::ChosenDataObject() const
{
    CNode* node = ChosenNode();
    return node ? dynamic_cast<DataObjectPrimitive*>(node->GetPrimitive()) : nullptr;
}

void CLoopPropPage::OnBindings()
{
    DataObjectPrimitive* data = ChosenDataObject();
    if (!data)
        return;
    // A source that does not open (or Cancel) keeps the one stored.
    if (orvia::Failed(data->OpenDataSource()))
        return;
    if (m_document)
        m_document->SetModified(true);
    ShowDataObject();
}

void CLoopPropPage::OnPreviewOnRead(bool on)
{
    DataObjectPrimitive* data = ChosenDataObject();
    if (!data)
        return;
    data->SetPreviewOnRead(on);
    if (m_document)
        m_document->SetModified(true);
    ShowDataObject();
}

void CLoopPropPage::Notify(int32_t code)
{
    if (m_onChange)
        m_onChange(code);
}

void CLoopPropPage::OnIterations(int32_t iterations)
{
    if (iterations == m_values.iterations)
        return;
    m_values.iterations = std::clamp(iterations, 0, kMostIterations);
    ShowValues();
    Notify(kIterationsChanged);
}

void CLoopPropPage::OnPauseToggled()
{
    if (m_values.pauseValue == 0) {
        m_values.pauseValue = m_currentFrame != 0 ? 5 : 1;
        if (m_values.pauseType == 0)
            m_values.pauseType = 1;
    } else {
        m_values.pauseValue = 0;
    }
    ShowValues();
    Notify(kPauseSwitched);
    ShowPauseText();
}

void CLoopPropPage::ShowPauseText()
{
    const bool on = m_values.pauseValue != 0;
    m_modifyPause->setEnabled(on);
    const orvia::ui::IPauseDialog* dialog = orvia::Service<orvia::ui::IPauseDialog>();
    if (!dialog) {
        m_pauseText->clear();
        return;
    }
    const int32_t release = on ? m_values.pauseType : kPauseOffRelease;
    const int32_t parameter = m_values.pauseType == kTimeoutRelease ? m_values.pauseTimeout
                              : m_values.pauseType == kGpiRelease   ? m_values.pauseGpi
                                                                    : 0;
    m_pauseText->setText(dialog->PauseText(m_values.pauseValue, release, parameter, m_frameRate));
}

void CLoopPropPage::OnModifyPause()
{
    orvia::ui::IPauseDialog* dialog = orvia::Service<orvia::ui::IPauseDialog>();
    if (!dialog || m_values.pauseValue == 0)
        return;
    orvia::ui::PauseOptions options;
    options.frameRate = m_frameRate;
    options.place = m_values.pauseValue;
    options.release = m_values.pauseType;
    options.parameter = m_values.pauseType == kGpiRelease ? m_values.pauseGpi : m_values.pauseTimeout;
    if (!dialog->Edit(this, options))
        return;
    m_values.pauseValue = options.place;
    m_values.pauseType = options.release;
    Notify(kPauseKindChanged);
    if (options.release == kTimeoutRelease) {
        m_values.pauseTimeout = options.parameter;
    } else if (options.release == kGpiRelease) {
        m_values.pauseGpi = options.gpi;
        m_values.pauseTimeout = options.gpi;
    }
    if (options.release != kKeystrokeRelease)
        Notify(kPauseParameterChanged);
    ShowValues();
    // The dialog's own words for what it chose.
    m_pauseText->setText(options.text);
}

void CLoopPropPage::SetCurrentFrame(bool /*tracking*/, int32_t frame)
{
    m_currentFrame = frame;
    ShowEventPanel();
}

void CLoopPropPage::ShowEventPanel()
{
    CNode* node = ChosenNode();
    if (m_onNode)
        m_onNode(node, m_currentFrame);
    if (!m_events->SetNode(node))
        m_events->SetNode(nullptr);
    m_events->RefreshLists();
}

void CLoopPropPage::OnTriggers()
{
    CNode* node = ChosenNode();
    if (!node || m_values.listChoice != 1)
        return;
    DataTriggersDlg dialog(m_document, this);
    dialog.SetNode(node);
    dialog.exec();
    ShowEventPanel();
}

CActivateEventParamsDlg* CLoopPropPage::ActivationPanel() const { return m_events->ActivationPanel(); }
CActivateGblEventParamsDlg* CLoopPropPage::GlobalActivationPanel() const { return m_events->GlobalActivationPanel(); }
CEventMacroParamsDlg* CLoopPropPage::MacroPanel() const { return m_events->MacroPanel(); }
CActivateNetworkEventParamsDlg* CLoopPropPage::NetworkActivationPanel() const
{
    return m_events->NetworkActivationPanel();
}
CEventFrameNotifyParamsDlg* CLoopPropPage::FrameNotifyPanel() const { return m_events->FrameNotifyPanel(); }
CEventGPIOutParamsDlg* CLoopPropPage::GpiOutPanel() const { return m_events->GpiOutPanel(); }
CSaveAsActivationEventParamsDlg* CLoopPropPage::SaveAsPanel() const { return m_events->SaveAsPanel(); }

void CLoopPropPage::SetFrameRate(float framesPerSecond)
{
    const QSignalBlocker a(m_start), b(m_end);
    m_frameRate = framesPerSecond;
    m_start->SetFrameRate(framesPerSecond);
    m_end->SetFrameRate(framesPerSecond);
    if (m_events)
        m_events->SetFrameRate(framesPerSecond);
    ShowPauseText();
}

CSceneGraph* CLoopPropPage::Scene() const
{
    return m_document ? m_document->GetCurrentScene() : nullptr;
}

CNode* CLoopPropPage::ChosenNode() const
{
    const QListWidgetItem* item = m_nodes ? m_nodes->currentItem() : nullptr;
    if (!item || !item->isSelected())
        return nullptr;
    return reinterpret_cast<CNode*>(item->data(Qt::UserRole).value<quintptr>());
}

void CLoopPropPage::FillNodeList(bool selectionChooses)
{
    {
        const QSignalBlocker quiet(m_nodes);
        m_nodes->clear();
        CSceneGraph* scene = Scene();
        if (scene) {
            CNode* selected = m_document->GetSelectedNode(scene);
            if (selectionChooses && selected && selected->GetPrimitive()) {
                const int32_t type = selected->GetPrimitive()->GetTypeId();
                if (type == orvia::ptype::Events || type == orvia::ptype::DataObject)
                    m_values.listChoice = type == orvia::ptype::Events ? 0 : 1;
            }
            const int32_t listed = ListedType(m_values.listChoice);
            for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
                if (!node->GetPrimitive() || node->GetPrimitive()->GetTypeId() != listed)
                    continue;
                auto* item = new QListWidgetItem(QString::fromStdString(node->GetName()), m_nodes);
                item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
                if (node == selected)
                    m_nodes->setCurrentItem(item);
            }
        }
    }
    ShowValues();
    ShowEventPanel();
}

void CLoopPropPage::OnListChoice(int32_t choice)
{
    m_values.listChoice = choice;
    FillNodeList(false);
}

void CLoopPropPage::OnNodeChosen()
{
    CNode* node = ChosenNode();
    CSceneGraph* scene = Scene();
    if (node && scene) {
        m_document->SetSelectedNode(node, scene);
        m_document->UpdateAllViews(kHintSelectionChanged, node);
    }
    ShowValues();
    ShowEventPanel();
}

void CLoopPropPage::OnNew()
{
    CSceneGraph* scene = Scene();
    if (!scene)
        return;
    if (m_values.listChoice == 0) {
        scene->AddEventNode(QString());
        FillNodeList(false);
        return;
    }
    // A data object is the canvas view's to make (the operator chooses its
    // source there); the list follows when it made one.
    orvia::IDocumentView* view = m_document->GetMfcglView();
    orvia::ICanvasCommandTarget* canvas = view ? view->CanvasCommands() : nullptr;
    const int32_t before = NodesOfType(*scene, orvia::ptype::DataObject);
    if (canvas && canvas->HandleCommand(orvia::cmd::ID_INSERT_DATA_OBJECT) &&
        NodesOfType(*scene, orvia::ptype::DataObject) != before)
        FillNodeList(true);
}

void CLoopPropPage::Step(bool later)
{
    CNode* node = ChosenNode();
    CCurrentTime* time = orvia::Service<CCurrentTime>();
    if (!node || !time)
        return;
    const int32_t current = time->GetCurrentFrame();
    const int32_t frame = later ? node->GetNextKeyFrame(current) : node->GetPrevKeyFrame(current);
    if (frame >= 0)
        time->SetAnimationLength(nullptr, frame, false, nullptr);
}
