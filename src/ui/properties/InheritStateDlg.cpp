#include "ui/properties/InheritStateDlg.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t kInheritDlgUnknownId = -1;

QListWidget* InheritDlgList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

} // namespace

CInheritStateDlg::CInheritStateDlg(std::vector<CNode*> nodes, QWidget* parent)
    : QDialog(parent)
    , m_nodes(std::move(nodes))
{
    QString title = QStringLiteral("Inherit State Configuration ");
    if (m_nodes.size() < 2) {
        const CNode* first = m_nodes.empty() ? nullptr : m_nodes.front();
        title += QStringLiteral("(%1)").arg(first ? first->GetNodeName() : QStringLiteral("NULL"));
    } else {
        title += QStringLiteral("(Multiple Nodes)");
    }
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Available Attributes"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Inherited Attributes"), this), 0, 2);
    m_available = InheritDlgList(this);
    m_inherited = InheritDlgList(this);
    auto* buttons = new QVBoxLayout;
    m_add = new QPushButton(QStringLiteral(">"), this);
    m_addAll = new QPushButton(QStringLiteral(">>"), this);
    m_remove = new QPushButton(QStringLiteral("<"), this);
    m_removeAll = new QPushButton(QStringLiteral("<<"), this);
    for (QPushButton* button : {m_add, m_addAll, m_remove, m_removeAll}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    grid->addWidget(m_available, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_inherited, 1, 2);
    layout->addLayout(grid);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CInheritStateDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CInheritStateDlg::reject);
    connect(m_add, &QPushButton::clicked, this, [this] {
        for (const QListWidgetItem* item : m_available->selectedItems()) {
            Inherit(item->text());
        }
    });
    connect(m_addAll, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < m_available->count(); ++row) {
            Inherit(m_available->item(row)->text());
        }
    });
    connect(m_remove, &QPushButton::clicked, this, [this] { qDeleteAll(m_inherited->selectedItems()); });
    connect(m_removeAll, &QPushButton::clicked, this, [this] { m_inherited->clear(); });
    Fill();
}

void CInheritStateDlg::Fill()
{
    for (CNode* node : m_nodes) {
        const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
        if (!primitive) {
            continue;
        }
        if (const CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0)) {
            // The effect percentage and AoE are never inherited.
            for (int32_t id = state->GetNextAttribute(-1); id != -1; id = state->GetNextAttribute(id)) {
                QString name;
                if (id == orvia::attr::EffectPct || id == orvia::attr::AoE || !primitive->GetAttributeName(id, &name)
                    || name.isEmpty() || m_ids.count(name) != 0) {
                    continue;
                }
                m_ids.emplace(name, id);
                m_available->addItem(name);
            }
        }
        if (const CTransformation* transformation = node->GetActiveTransformation()) {
            for (const int32_t id : transformation->GetAttributeIds()) {
                QString name;
                if (primitive->GetAttributeName(id, &name) && !name.isEmpty()) {
                    m_ids.emplace(name, id);
                    Inherit(name);
                }
            }
        }
    }
}

void CInheritStateDlg::Inherit(const QString& name)
{
    if (m_inherited->findItems(name, Qt::MatchExactly).isEmpty()) {
        m_inherited->addItem(name);
    }
}

void CInheritStateDlg::accept()
{
    std::vector<int32_t> ids;
    for (int row = 0; row < m_inherited->count(); ++row) {
        const auto found = m_ids.find(m_inherited->item(row)->text());
        const int32_t id = found == m_ids.end() ? kInheritDlgUnknownId : found->second;
        if (id != kInheritDlgUnknownId) {
            ids.push_back(id);
        }
    }
    for (CNode* node : m_nodes) {
        if (CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr) {
            transformation->SetAttributeIds(ids);
        }
    }
    QDialog::accept();
}
