#include "ui/dialogs/TransitionPickDlg.h"

#include "scene/graph/SceneGraph.h"

#include <QCheckBox>
#include <QListWidget>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvia::ui {

TransitionPickDlg::TransitionPickDlg(CSceneGraph* scene, QPoint corner, QWidget* parent)
    : QDialog(parent), m_scene(scene), m_corner(corner)
{
    setWindowTitle(QStringLiteral("Transition Picker"));
    m_names = new QListWidget;
    m_close = new QCheckBox(QStringLiteral("&Close upon selection"));
    m_close->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_names, 1);
    layout->addWidget(m_close);
    FillNames();
    connect(m_names, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

void TransitionPickDlg::FillNames()
{
    const QSignalBlocker quiet(m_names);
    m_names->clear();
    if (!m_scene)
        return;
    QString name;
    while (m_scene->GetNextTransformName(name, nullptr))
        m_names->addItem(name);
    const QList<QListWidgetItem*> active = m_names->findItems(m_scene->GetActiveTransformName(), Qt::MatchExactly);
    if (!active.isEmpty())
        m_names->setCurrentItem(active.front());
}

void TransitionPickDlg::OnSelectionChanged()
{
    QListWidgetItem* chosen = m_names->currentItem();
    if (!chosen || !m_scene)
        return;
    m_scene->ActivateTransform(chosen->text(), CSceneGraph::kRefreshViews);
    if (m_close->isChecked())
        accept();
}

void TransitionPickDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Moved, not sized: the lower right corner at the point.
    const QRect frame = frameGeometry();
    move(m_corner.x() - frame.width(), m_corner.y() - frame.height());
}

} // namespace orvia::ui
