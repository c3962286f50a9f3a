#include "ui/SceneListDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvia::ui {

CSceneListDlg::CSceneListDlg(const QString& caption, QWidget* owner) : QDialog(owner), m_list(new QComboBox(this))
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Select An Object Texture") : caption);
    m_list->setEditable(true);
    m_list->setInsertPolicy(QComboBox::NoInsert);
    m_list->lineEdit()->setMaxLength(kNameLimit);
    m_list->view()->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSceneListDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CSceneListDlg::SetNames(const QStringList& names)
{
    m_list->clear();
    m_list->addItems(names);
    SetChoice(m_choice);
}

void CSceneListDlg::SetChoice(const QString& choice)
{
    m_choice = choice.left(kNameLimit);
    m_list->setCurrentIndex(m_list->findText(m_choice, Qt::MatchExactly));
    if (m_list->currentIndex() < 0)
        m_list->setEditText(QString());
}

void CSceneListDlg::showEvent(QShowEvent* event)
{
    if (m_place.left() >= 0 && m_place.top() >= 0)
        move(m_place.topLeft());
    QDialog::showEvent(event);
}

bool CSceneListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_list->view()->viewport()) {
        m_list->hidePopup();
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A text that names an entry of the list picks it.
void CSceneListDlg::accept()
{
    const QString text = m_list->currentText().left(kNameLimit);
    if (m_list->findText(text, Qt::MatchExactly) >= 0)
        m_choice = text;
    else if (text.isEmpty())
        m_choice.clear();
    QDialog::accept();
}

} // namespace orvia::ui
