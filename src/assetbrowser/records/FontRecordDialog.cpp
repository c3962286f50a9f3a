#include "assetbrowser/records/FontRecordDialog.h"

#include "assetbrowser/records/RecordFields.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

namespace {

// Shift turns the digit keys into their symbols on a US keyboard.
int FontKeyDigitOfShifted(int key)
{
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    for (int digit = 0; digit <= 9; ++digit) {
        if (key == kShiftedDigits[digit])
            return digit;
    }
    return -1;
}

} // namespace

QString FontHotKeyOfKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::ControlModifier))
        return {};
    int digit = key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
    if (digit < 0 && modifiers.testFlag(Qt::ShiftModifier))
        digit = FontKeyDigitOfShifted(key);
    if (digit < 0)
        return {};
    return modifiers.testFlag(Qt::ShiftModifier) ? QStringLiteral("Alt + Shift + %1").arg(digit)
                                                 : QStringLiteral("Alt + %1").arg(digit);
}

CBrowserUpdateFontRecordDlg::CBrowserUpdateFontRecordDlg(assetdb::FontStyleRecord* record, QWidget* parent)
    : QDialog(parent)
    , m_record(record)
    , m_name(new QLineEdit(record->styleName, this))
    , m_comments(new QPlainTextEdit(record->comments, this))
    , m_keywords(new QLineEdit(KeywordsForDisplay(record->keywords), this))
    , m_hotKey(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Font Information"));
    m_hotKey->addItems(FontHotKeyChoices());
    m_hotKey->setCurrentIndex(static_cast<int>(FontHotKeyChoices().indexOf(record->hotKey)));
    auto* details = new QPushButton(QStringLiteral("View Details..."), this);
    details->setEnabled(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Style Name:"), m_name);
    form->addRow(QStringLiteral("Type Face:"), new QLabel(record->typeface, this));
    form->addRow(QStringLiteral("&Comments:"), m_comments);
    form->addRow(QStringLiteral("&Keywords:"), m_keywords);
    form->addRow(QStringLiteral("Height:"), new QLabel(record->heightText, this));
    form->addRow(QStringLiteral("Edge Type:"), new QLabel(record->edgeText, this));
    form->addRow(QStringLiteral("Last Modified:"), new QLabel(RecordDateText(record->lastModified), this));
    form->addRow(QStringLiteral("&Hotkey:"), m_hotKey);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(details, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CBrowserUpdateFontRecordDlg::keyPressEvent(QKeyEvent* event)
{
    const QString choice = FontHotKeyOfKey(event->key(), event->modifiers());
    if (!choice.isEmpty()) {
        m_hotKey->setCurrentIndex(static_cast<int>(FontHotKeyChoices().indexOf(choice)));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CBrowserUpdateFontRecordDlg::accept()
{
    m_record->styleName = m_name->text();
    m_record->comments = m_comments->toPlainText();
    m_record->keywords = KeywordsForStorage(m_keywords->text());
    m_record->hotKey = m_hotKey->currentIndex() >= 0 ? m_hotKey->currentText() : QString();
    QDialog::accept();
}

} // namespace orvia::assetbrowser
