#include "ui/dialogs/FlipbookRegionDlg.h"

#include "platform/prompt/PromptService.h"
#include "objects2d/flipbook/FlipbookSeries.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kFlipbookImageFilter =
    QStringLiteral("Images (*.tga *.png *.bmp *.jpg *.jpeg *.tif *.tiff *.dds *.psd);;All files (*)");

} // namespace

CFlipbookRegionDlg::CFlipbookRegionDlg(const orvia::views::FlipbookRegion& region, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Flipbook Region"));
    auto* files = new QFormLayout;
    auto fileRow = [this, files](const QString& label, const QString& title, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        auto* browse = new QPushButton(QStringLiteral("..."), this);
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, [this, edit, title] { Browse(edit, title); });
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(browse);
        files->addRow(label, row);
        return edit;
    };
    m_firstFile = fileRow(QStringLiteral("&First File:"), QStringLiteral("First File"), region.firstFile);
    m_lastFile = fileRow(QStringLiteral("&Last File:"), QStringLiteral("Last File"), region.lastFile);
    auto box = [this](const QString& text, bool on) {
        auto* check = new QCheckBox(text, this);
        check->setChecked(on);
        return check;
    };
    m_loop = box(QStringLiteral("Loo&p"), region.loop);
    m_embed = box(QStringLiteral("&Embed Image Data On Save"), region.embedImageData);
    m_ignorePauses = box(QStringLiteral("&Ignore Pauses"), region.ignorePauses);
    m_playToEnd = box(QStringLiteral("&Play to End"), region.playToEnd);
    m_compress = box(QStringLiteral("&Compress Image Data"), region.compressImageData);
    m_fieldBased = box(QStringLiteral("Field Based Render"), region.fieldBased);
    m_playToEnd->setEnabled(region.ignorePauses);
    connect(m_firstFile, &QLineEdit::editingFinished, this, &CFlipbookRegionDlg::OnFirstFileKillFocus);
    connect(m_ignorePauses, &QCheckBox::toggled, m_playToEnd, &QWidget::setEnabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    for (QCheckBox* check : {m_loop, m_embed, m_ignorePauses, m_playToEnd, m_compress, m_fieldBased})
        layout->addWidget(check);
    layout->addWidget(buttons);
}

orvia::views::FlipbookRegion CFlipbookRegionDlg::Region() const
{
    orvia::views::FlipbookRegion region;
    region.firstFile = m_firstFile->text().trimmed();
    region.lastFile = m_lastFile->text().trimmed();
    region.loop = m_loop->isChecked();
    region.embedImageData = m_embed->isChecked();
    region.ignorePauses = m_ignorePauses->isChecked();
    region.playToEnd = m_ignorePauses->isChecked() && m_playToEnd->isChecked();
    region.compressImageData = m_compress->isChecked();
    region.fieldBased = m_fieldBased->isChecked();
    return region;
}

void CFlipbookRegionDlg::Browse(QLineEdit* edit, const QString& title)
{
    const QString start = edit->text().isEmpty() ? m_firstFile->text() : edit->text();
    QFileDialog dialog(this, title, QFileInfo(start).absolutePath(), kFlipbookImageFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    edit->setText(dialog.selectedFiles().front());
    if (edit == m_firstFile && FindLastFile())
        SelectLastNumber();
}

void CFlipbookRegionDlg::OnFirstFileKillFocus()
{
    if (!m_firstFile->isModified())
        return;
    m_firstFile->setModified(false);
    if (FindLastFile())
        SelectLastNumber();
}

bool CFlipbookRegionDlg::FindLastFile()
{
    const QString first = m_firstFile->text().trimmed();
    if (first.isEmpty())
        return false;
    const QString last = m_lastFile->text().trimmed();
    if (!last.isEmpty() && last.startsWith(orvia::FlipbookSeries::PrefixOf(first)))
        return false;
    m_lastFile->setText(orvia::FlipbookSeries::FindLastFile(first));
    m_lastFile->setFocus();
    return !m_lastFile->text().isEmpty();
}

void CFlipbookRegionDlg::SelectLastNumber()
{
    qsizetype digits = 0;
    const qsizetype start = orvia::FlipbookSeries::NumberStart(m_lastFile->text(), &digits);
    m_lastFile->setSelection(static_cast<int>(start), static_cast<int>(digits));
}

void CFlipbookRegionDlg::accept()
{
    const orvia::views::FlipbookRegion region = Region();
    QString reason;
    if (!orvia::FlipbookSeries::Parse(region.firstFile, region.lastFile, nullptr, &reason)) {
        orvia::PromptRequest request;
        request.text = reason;
        request.icon = orvia::PromptIcon::Warning;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return;
    }
    QDialog::accept();
}
