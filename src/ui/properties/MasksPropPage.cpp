#include "ui/properties/MasksPropPage.h"

#include "document/TimelineDoc.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int kMaskNodeRole = Qt::UserRole + 1;

CNode* MaskRowNode(const QListWidgetItem* item)
{
    return item ? static_cast<CNode*>(item->data(kMaskNodeRole).value<void*>()) : nullptr;
}

// The node and every node below it.
void ForMaskTree(CNode* node, const std::function<void(CNode&)>& act)
{
    if (!node)
        return;
    act(*node);
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child))
        ForMaskTree(child, act);
}

QListWidget* MakeMaskList(QWidget* parent, const QString& title)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setToolTip(title);
    return list;
}

} // namespace

CMasksPropPage::CMasksPropPage(CTimelineDoc* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    m_groups = new QComboBox(this);
    m_groups->addItem(QStringLiteral("Global"));
    for (int group = 1; group <= kGroupCount; ++group)
        m_groups->addItem(QStringLiteral("Layer %1").arg(group));
    layout->addWidget(m_groups);

    m_sources = new QGroupBox(QStringLiteral("Sources"), this);
    auto* sources = new QGridLayout(m_sources);
    m_lists[kAvailableSources] = MakeMaskList(m_sources, QStringLiteral("Available"));
    m_lists[kActiveSources] = MakeMaskList(m_sources, QStringLiteral("Active"));
    m_sourceIn = new QPushButton(QStringLiteral(">"), m_sources);
    m_sourceOut = new QPushButton(QStringLiteral("<"), m_sources);
    m_sourceReset = new QPushButton(QStringLiteral("Reset"), m_sources);
    m_invert = new QCheckBox(QStringLiteral("Invert"), m_sources);
    m_luma = new QCheckBox(QStringLiteral("Luma Mask"), m_sources);
    m_show = new QCheckBox(QStringLiteral("Show"), m_sources);
    sources->addWidget(m_lists[kAvailableSources], 0, 0, 3, 1);
    sources->addWidget(m_sourceIn, 0, 1);
    sources->addWidget(m_sourceOut, 1, 1);
    sources->addWidget(m_lists[kActiveSources], 0, 2, 3, 1);
    sources->addWidget(m_sourceReset, 3, 0);
    sources->addWidget(m_invert, 3, 1);
    sources->addWidget(m_luma, 4, 1);
    sources->addWidget(m_show, 4, 2);
    layout->addWidget(m_sources);

    m_targets = new QGroupBox(QStringLiteral("Targets"), this);
    auto* targets = new QGridLayout(m_targets);
    m_lists[kAvailableTargets] = MakeMaskList(m_targets, QStringLiteral("Available"));
    m_lists[kActiveTargets] = MakeMaskList(m_targets, QStringLiteral("Active"));
    m_targetIn = new QPushButton(QStringLiteral(">"), m_targets);
    m_targetOut = new QPushButton(QStringLiteral("<"), m_targets);
    m_targetReset = new QPushButton(QStringLiteral("Reset"), m_targets);
    targets->addWidget(m_lists[kAvailableTargets], 0, 0, 3, 1);
    targets->addWidget(m_targetIn, 0, 1);
    targets->addWidget(m_targetOut, 1, 1);
    targets->addWidget(m_lists[kActiveTargets], 0, 2, 3, 1);
    targets->addWidget(m_targetReset, 3, 0);
    layout->addWidget(m_targets);

    m_stencil = new QCheckBox(QStringLiteral("Use Stencil Masking"), this);
    layout->addWidget(m_stencil);

    for (QCheckBox* box : {m_invert, m_luma, m_show})
        box->setTristate(true);
    connect(m_groups, &QComboBox::activated, this, [this](int index) { SelectGroup(index); });
    connect(m_sourceIn, &QPushButton::clicked, this, [this] { MoveSources(true); });
    connect(m_sourceOut, &QPushButton::clicked, this, [this] { MoveSources(false); });
    connect(m_targetIn, &QPushButton::clicked, this, [this] { MoveTargets(true); });
    connect(m_targetOut, &QPushButton::clicked, this, [this] { MoveTargets(false); });
    connect(m_sourceReset, &QPushButton::clicked, this, [this] { ResetSelected(kActiveSources); });
    connect(m_targetReset, &QPushButton::clicked, this, [this] { ResetSelected(kActiveTargets); });
    // A box the operator leaves indeterminate counts as unchecked.
    const auto option = [this](QCheckBox* box, SourceOption which) {
        connect(box, &QCheckBox::clicked, this, [this, box, which] {
            if (box->checkState() == Qt::PartiallyChecked)
                box->setCheckState(Qt::Unchecked);
            SetSourceOption(which, box->checkState() == Qt::Checked);
        });
    };
    option(m_invert, kInvert);
    option(m_luma, kLuma);
    option(m_show, kShow);
    connect(m_stencil, &QCheckBox::clicked, this, [this] { OnStencilClicked(); });
    for (int kind = 0; kind < kListCount; ++kind) {
        connect(m_lists[kind], &QListWidget::itemSelectionChanged, this,
                [this, kind] { OnListSelectionChanged(static_cast<ListKind>(kind)); });
    }
    m_targets->setVisible(m_group != 0);
    Refresh();
}

CSceneGraph* CMasksPropPage::Scene() const
{
    return m_document ? m_document->GetCurrentScene() : nullptr;
}

QCheckBox* CMasksPropPage::OptionBox(SourceOption option) const
{
    switch (option) {
    case kInvert:
        return m_invert;
    case kLuma:
        return m_luma;
    case kShow:
        return m_show;
    }
    return nullptr;
}

bool CMasksPropPage::InGroup(const CNode& node) const
{
    const CPrimitive* primitive = node.GetPrimitive();
    if (!primitive)
        return false;
    const uint8_t bits = primitive->GetRenderLayerBits();
    if (m_group == 0)
        return primitive->IsMaskObject() && bits == 0;
    return (bits & (1u << (m_group - 1))) != 0;
}

void CMasksPropPage::Refresh()
{
    ShowModeControls();
    CSceneGraph* scene = Scene();
    if (scene && scene->GetMaskingMode() >= kGroupMaskingMode) {
        FillLists();
        MarkSelection();
    }
}

void CMasksPropPage::OnDocumentUpdate()
{
    if (!m_updating)
        Refresh();
}

void CMasksPropPage::ShowModeControls()
{
    CSceneGraph* scene = Scene();
    const bool groups = !scene || scene->GetMaskingMode() >= kGroupMaskingMode;
    m_groups->setVisible(groups);
    m_sources->setVisible(groups);
    m_targets->setVisible(groups && m_group != 0);
    m_stencil->setChecked(!groups);
}

void CMasksPropPage::SelectGroup(int group)
{
    m_group = std::clamp(group, 0, kGroupCount);
    m_groups->setCurrentIndex(m_group);
    Refresh();
}

void CMasksPropPage::FillLists()
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    for (QListWidget* list : m_lists)
        list->clear();
    CSceneGraph* scene = Scene();
    for (CNode* node = scene ? scene->GetNextNodeInTransform(nullptr, nullptr) : nullptr; node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        const CPrimitive* primitive = node->GetPrimitive();
        if (!primitive)
            continue;
        const uint32_t word = primitive->GetFlags();
        const bool source = primitive->IsMaskObject();
        const bool grouped = primitive->GetRenderLayerBits() != 0;
        const bool inGroup = InGroup(*node);
        const auto add = [node](QListWidget* list) {
            auto* row = new QListWidgetItem(node->GetNodeName(), list);
            row->setData(kMaskNodeRole, QVariant::fromValue(static_cast<void*>(node)));
        };
        if ((word & CPrimitive::kMaskWordSourceAllowed) && !(m_group == 0 && source && grouped) &&
            ((source && !inGroup) || (!source && !grouped)))
            add(m_lists[kAvailableSources]);
        if (source && inGroup)
            add(m_lists[kActiveSources]);
        if ((word & kMaskTargetAllowed) && !source && !inGroup)
            add(m_lists[kAvailableTargets]);
        if (!source && inGroup)
            add(m_lists[kActiveTargets]);
    }
    m_updating = wasUpdating;
}

std::vector<CNode*> CMasksPropPage::SelectedNodes(ListKind kind) const
{
    std::vector<CNode*> nodes;
    for (QListWidgetItem* item : m_lists[kind]->selectedItems()) {
        if (CNode* node = MaskRowNode(item))
            nodes.push_back(node);
    }
    return nodes;
}

void CMasksPropPage::MarkSelection()
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    CSceneGraph* scene = Scene();
    for (QListWidget* list : m_lists) {
        list->clearSelection();
        for (int row = 0; row < list->count(); ++row) {
            CNode* node = MaskRowNode(list->item(row));
            if (scene && node && scene->IsNodeInTimeline(node))
                list->item(row)->setSelected(true);
        }
    }
    const std::vector<CNode*> sources = SelectedNodes(kActiveSources);
    m_sourceIn->setEnabled(!SelectedNodes(kAvailableSources).empty());
    m_sourceOut->setEnabled(!sources.empty());
    m_sourceReset->setEnabled(!sources.empty());
    for (QCheckBox* box : {m_invert, m_luma, m_show})
        box->setEnabled(!sources.empty() && m_group != 0);
    if (sources.empty()) {
        for (QCheckBox* box : {m_invert, m_luma, m_show})
            box->setCheckState(Qt::Unchecked);
    } else if (sources.size() > 1) {
        for (QCheckBox* box : {m_invert, m_luma, m_show})
            box->setCheckState(Qt::PartiallyChecked);
    } else {
        const CPrimitive* primitive = sources.front()->GetPrimitive();
        m_invert->setCheckState(primitive->IsMaskInvertedFor(m_group) ? Qt::Checked : Qt::Unchecked);
        m_luma->setCheckState(primitive->IsLumaSource() ? Qt::Checked : Qt::Unchecked);
        m_show->setCheckState(primitive->GetShowSourceGhost() ? Qt::Checked : Qt::Unchecked);
    }
    m_targetIn->setEnabled(!SelectedNodes(kAvailableTargets).empty());
    const bool targets = !SelectedNodes(kActiveTargets).empty();
    m_targetOut->setEnabled(targets);
    m_targetReset->setEnabled(targets);
    m_updating = wasUpdating;
}

void CMasksPropPage::OnListSelectionChanged(ListKind kind)
{
    if (m_updating || !m_document)
        return;
    CSceneGraph* scene = Scene();
    if (!scene)
        return;
    m_updating = true;
    m_document->SelectNodes(SelectedNodes(kind), scene);
    m_document->UpdateAllViews(nullptr, 0, nullptr);
    m_updating = false;
    MarkSelection();
}

void CMasksPropPage::AfterChange()
{
    CSceneGraph* scene = Scene();
    if (!m_updating && scene && scene->GetMaskingMode() >= kGroupMaskingMode) {
        FillLists();
        MarkSelection();
    }
    if (m_document)
        m_document->UpdateAllViews(nullptr, 0, nullptr);
}

void CMasksPropPage::MoveSources(bool toActive)
{
    const int group = m_group;
    for (CNode* node : SelectedNodes(toActive ? kAvailableSources : kActiveSources)) {
        ForMaskTree(node, [group, toActive](CNode& each) {
            CPrimitive* primitive = each.GetPrimitive();
            if (!primitive)
                return;
            if (toActive) {
                if (!primitive->AllowsMaskSource())
                    return;
                primitive->SetMaskObject(true);
                primitive->AddToLayer(group);
            } else {
                primitive->RemoveFromLayer(group);
                if (primitive->GetRenderLayerBits() == 0)
                    primitive->SetMaskObject(false);
            }
        });
    }
    AfterChange();
}

void CMasksPropPage::MoveTargets(bool toActive)
{
    const int group = m_group;
    for (CNode* node : SelectedNodes(toActive ? kAvailableTargets : kActiveTargets)) {
        ForMaskTree(node, [group, toActive](CNode& each) {
            CPrimitive* primitive = each.GetPrimitive();
            if (!primitive)
                return;
            if (!toActive) {
                primitive->RemoveFromLayer(group);
                return;
            }
            const bool inGroup = group > 0 && (primitive->GetRenderLayerBits() & (1u << (group - 1))) != 0;
            if ((primitive->GetFlags() & kMaskTargetAllowed) && !primitive->IsMaskObject() && !inGroup)
                primitive->AddToLayer(group);
        });
    }
    AfterChange();
}

void CMasksPropPage::ResetSelected(ListKind list)
{
    for (CNode* node : SelectedNodes(list)) {
        ForMaskTree(node, [](CNode& each) {
            if (CPrimitive* primitive = each.GetPrimitive()) {
                primitive->SetMaskObject(false);
                primitive->ClearMaskLayers();
            }
        });
    }
    AfterChange();
}

void CMasksPropPage::SetSourceOption(SourceOption option, bool on)
{
    const int group = m_group;
    for (CNode* node : SelectedNodes(kActiveSources)) {
        ForMaskTree(node, [option, on, group](CNode& each) {
            CPrimitive* primitive = each.GetPrimitive();
            if (!primitive)
                return;
            switch (option) {
            case kInvert:
                primitive->SetMaskInvertedFor(group, on);
                break;
            case kLuma:
                primitive->SetLumaSource(on);
                break;
            case kShow:
                primitive->SetShowSourceGhost(on);
                break;
            }
        });
    }
    AfterChange();
}

void CMasksPropPage::OnStencilClicked()
{
    CSceneGraph* scene = Scene();
    const bool wanted = m_stencil->isChecked();
    orvia::PromptRequest request;
    request.text = QStringLiteral(
        "WARNING: This operation will irrevocably destroy any masking data associated with this message.");
    request.buttons = orvia::PromptButtons::OKCancel;
    request.icon = orvia::PromptIcon::Warning;
    request.defaultAnswer = orvia::IDCANCEL;
    if (!scene || orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) != orvia::IDOK) {
        m_stencil->setChecked(!wanted);
        return;
    }
    scene->ChangeMaskingMode(wanted ? kStencilMaskingMode : kGroupMaskingMode);
    Refresh();
    if (m_document)
        m_document->UpdateAllViews(nullptr, 0, nullptr);
}
