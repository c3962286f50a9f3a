#include "ui/transitiondialogs/TestResultsDlg.h"

#include "ui/transitiondialogs/ConditionalTransitionIds.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::ui {

CTestResultsDlg::CTestResultsDlg(const QString& report, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Test Results"));
    setObjectName(QString::number(kResourceId));
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QString::number(rules::ids::kResultsText));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTabStopDistance(4 * m_text->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    m_text->setPlainText(report);
    layout->addWidget(m_text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(520, 360);
}

QString CTestResultsDlg::Report() const
{
    return m_text->toPlainText();
}

} // namespace orvia::ui
