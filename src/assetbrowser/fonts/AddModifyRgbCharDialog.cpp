#include "assetbrowser/fonts/AddModifyRgbCharDialog.h"

#include "mainframe/TypedFieldValue.h"
#include "platform/prompt/PromptService.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

namespace {

constexpr int kRgbCharLastCode = 255;
constexpr uint8_t kRgbCharFixedKey = 'A';

// The key that types `code` with ALT held; empty when none does.
QString AltKeyOfCode(int code)
{
    const char16_t key = UnmapLegacyChar(code);
    return key ? QString(QChar(key)) : QString();
}

} // namespace

CAddModifyRGBCharDialog::CAddModifyRGBCharDialog(QWidget* parent, bool modify)
    : QDialog(parent)
    , m_modify(modify)
    , m_keyEdit(new QLineEdit(this))
    , m_valueEdit(new QLineEdit(this))
    , m_altEdit(new QLineEdit(this))
    , m_pathEdit(new QLineEdit(this))
    , m_browse(new QPushButton(QStringLiteral("&Browse..."), this))
{
    setWindowTitle(QStringLiteral("Add / Modify RGB Character"));
    // The key field holds one character.
    m_keyEdit->setMaxLength(1);
    m_altEdit->setMaxLength(1);
    m_valueEdit->setValidator(new QIntValidator(0, kRgbCharLastCode, m_valueEdit));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Key:"), m_keyEdit);
    form->addRow(QStringLiteral("&Value:"), m_valueEdit);
    form->addRow(QStringLiteral("&ALT"), m_altEdit);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_pathEdit, 1);
    pathRow->addWidget(m_browse);
    form->addRow(QStringLiteral("&Path:"), pathRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(m_keyEdit, &QLineEdit::textEdited, this, [this] { KeyChanged(); });
    connect(m_valueEdit, &QLineEdit::textEdited, this, [this] { ValueChanged(); });
    connect(m_altEdit, &QLineEdit::textEdited, this, [this] { AltChanged(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CAddModifyRGBCharDialog::SetCharacter(uint8_t key, const QString& path)
{
    m_key = key;
    m_path = path;
    if (path.isEmpty())
        return;
    m_pathEdit->setText(path);
    ShowCode(key, true, true, true);
    if (key == kRgbCharFixedKey && m_modify) {
        m_keyEdit->setReadOnly(true);
        m_valueEdit->setReadOnly(true);
        m_altEdit->setReadOnly(true);
        m_pathEdit->setFocus();
    }
}

void CAddModifyRGBCharDialog::ShowCode(int code, bool key, bool value, bool alt)
{
    const bool valid = code >= 0 && code <= kRgbCharLastCode;
    if (key)
        m_keyEdit->setText(valid ? QString(QChar(static_cast<char16_t>(code))) : QString());
    if (value)
        m_valueEdit->setText(valid ? QString::number(code) : QString());
    if (alt)
        m_altEdit->setText(valid ? AltKeyOfCode(code) : QString());
}

void CAddModifyRGBCharDialog::KeyChanged()
{
    const QString text = m_keyEdit->text();
    ShowCode(text.isEmpty() ? -1 : text.at(0).unicode(), false, true, true);
}

void CAddModifyRGBCharDialog::ValueChanged()
{
    bool number = false;
    const int code = m_valueEdit->text().toInt(&number);
    ShowCode(number ? code : -1, true, false, true);
}

void CAddModifyRGBCharDialog::AltChanged()
{
    const QString text = m_altEdit->text();
    ShowCode(text.isEmpty() ? -1 : MapLegacyChar(text.at(0).unicode()), true, true, false);
}

void CAddModifyRGBCharDialog::Browse()
{
    const QString start = m_pathEdit->text().isEmpty() ? QString() : QFileInfo(m_pathEdit->text()).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), start,
        QStringLiteral("Graphic Files (*.bmp *.tga *.png *.jpg *.gif *.tif *.pcx *.psd *.sgi *.rgb *.vpb);;All Files (*)"));
    if (!chosen.isEmpty())
        m_pathEdit->setText(chosen);
}

void CAddModifyRGBCharDialog::accept()
{
    const QString key = m_keyEdit->text();
    const QString path = m_pathEdit->text();
    if (key.isEmpty() || path.isEmpty() || key.at(0).unicode() > kRgbCharLastCode) {
        PromptRequest request;
        request.text = QStringLiteral("No key assignment was made!");
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return;
    }
    m_key = static_cast<uint8_t>(key.at(0).unicode());
    m_path = path;
    QDialog::accept();
}

} // namespace orvia::assetbrowser
