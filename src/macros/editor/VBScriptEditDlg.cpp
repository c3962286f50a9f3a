#include "macros/editor/VBScriptEditDlg.h"

#include "macros/editor/TWScriptEdit.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFontMetricsF>

namespace orvia::macros {

namespace {

constexpr int kScriptDialogWidth = 459;
constexpr int kScriptDialogHeight = 341;
constexpr int kScriptFontPoints = 10;
// A tab stop every 288 twips (a fifth of an inch).
constexpr double kScriptTabInches = 0.2;

} // namespace

CCVBScriptEditDlg::CCVBScriptEditDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Custom Property Editor"));
    setObjectName(QStringLiteral("CCVBScriptEditDlg"));
    resize(kScriptDialogWidth, kScriptDialogHeight);
    m_edit = new CTWScriptEdit(this);
    QFont face(QStringLiteral("Courier New"), kScriptFontPoints);
    face.setStyleHint(QFont::Monospace);
    m_edit->setFont(face);
    m_edit->setTabStopDistance(kScriptTabInches * logicalDpiX());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addWidget(buttons);
}

int CCVBScriptEditDlg::exec()
{
    m_edit->setPlainText(text);
    m_edit->ColourAll();
    m_edit->setFocus();
    return QDialog::exec();
}

void CCVBScriptEditDlg::accept()
{
    text = m_edit->toPlainText();
    QDialog::accept();
}

} // namespace orvia::macros
