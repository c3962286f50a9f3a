#include "ui/dialogs/TransitionOptionsDlg.h"

#include "document/transformevents/FallbackTransition.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

const QString kFallbackDefaultName = QStringLiteral("Default");

} // namespace

TransitionOptionsDlg::TransitionOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Transition Options"));
    m_label = new QLabel(QStringLiteral("Fallback Transition:"));
    m_label->setToolTip(QStringLiteral(
        "<p style='white-space:pre-wrap; width:%1px'>Any node not in a newly activated transition will enter the "
        "fallback transition.You may also specify the name of a transition. A node only enters the fallback "
        "transition if it exists and it contains the node. Fallback transitions apply only to the canvas.</p>")
                            .arg(kHelpWidth));
    m_label->setToolTipDuration(kHelpShownMs);
    m_names = new QComboBox;
    m_names->setEditable(true);
    m_names->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_names->addItem(kFallbackDefaultName);
    m_names->addItem(kNoFallbackTransition);
    m_names->model()->sort(0);
    const QString current = FallbackTransitionName();
    if (m_names->findText(current) < 0) {
        m_names->addItem(current);
        m_names->model()->sort(0);
    }
    m_names->setCurrentIndex(m_names->findText(current));
    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_names, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void TransitionOptionsDlg::accept()
{
    SetFallbackTransitionName(m_names->currentText());
    QDialog::accept();
}

} // namespace orvia::ui
