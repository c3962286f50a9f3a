#include "ui/accel/AccelMapDlg.h"

#include "ui/accel/AccelDlgHelper.h"
#include "ui/accel/AccelListBox.h"
#include "ui/accel/AcceleratorManager.h"
#include "ui/accel/KeyboardEdit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

CAccelMapDlg::CAccelMapDlg(CAcceleratorManager* manager, QWidget* parent) : QDialog(parent), m_manager(manager)
{
    setWindowTitle(QStringLiteral("Accel Editor"));
    BuildControls();
    InitState();
}

CAccelMapDlg::~CAccelMapDlg() = default;

void CAccelMapDlg::BuildControls()
{
    m_commands = new QListWidget(this);
    m_keys = new CAccelListBox(this);
    m_edit = new CKeyboardEdit(this);
    m_affected = new QLabel(this);
    m_assign = new QPushButton(QStringLiteral("&Assign"), this);
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    m_resetAll = new QPushButton(QStringLiteral("Re&set All"), this);
    // The buttons act on the edit, never as the dialog's default button.
    for (QPushButton* button : {m_assign, m_remove, m_resetAll})
        button->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    auto addLabel = [this, layout](const QString& text, QWidget* buddy, int row, int column) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        layout->addWidget(label, row, column);
    };
    addLabel(QStringLiteral("&Commands:"), m_commands, 0, 0);
    layout->addWidget(m_commands, 1, 0, 6, 1);
    addLabel(QStringLiteral("Current &Keys:"), m_keys, 0, 1);
    layout->addWidget(m_keys, 1, 1);
    layout->addWidget(m_remove, 1, 2, Qt::AlignTop);
    addLabel(QStringLiteral("Select &New Shortcut Key:"), m_edit, 2, 1);
    layout->addWidget(m_edit, 3, 1);
    layout->addWidget(m_assign, 3, 2);
    layout->addWidget(new QLabel(QStringLiteral("Currently affected to :"), this), 4, 1);
    layout->addWidget(m_affected, 5, 1);
    layout->addWidget(m_resetAll, 6, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 7, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CAccelMapDlg::InitState()
{
    if (!m_manager)
        return;
    m_helper = std::make_unique<CAccelDlgHelper>(*m_manager, *m_edit, *m_keys, *m_commands, *m_affected);
    connect(m_commands, &QListWidget::currentRowChanged, this, [this] { m_helper->ShowKeys(); });
    connect(m_assign, &QPushButton::clicked, this, [this] { m_helper->Assign(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_helper->Remove(); });
    connect(m_resetAll, &QPushButton::clicked, this, [this] { m_helper->ResetAll(); });
    if (m_manager->IsEmpty()) {
        for (QWidget* control : std::initializer_list<QWidget*>{m_assign, m_remove, m_resetAll, m_edit})
            control->setEnabled(false);
    } else {
        m_helper->FillCommands();
    }
    if (!m_manager->HasDefaults())
        m_resetAll->setEnabled(false);
}

int CAccelMapDlg::exec()
{
    if (!m_manager) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}
