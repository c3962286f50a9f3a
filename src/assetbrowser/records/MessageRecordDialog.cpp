#include "assetbrowser/records/MessageRecordDialog.h"

#include "assetbrowser/records/RecordFields.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

CBrowserUpdateMessageRecordDlg::CBrowserUpdateMessageRecordDlg(assetdb::MessageRecord* record, Kind kind,
                                                               QWidget* parent)
    : QDialog(parent)
    , m_record(record)
    , m_kind(kind)
    , m_author(new QLineEdit(record->author, this))
    , m_title(new QLineEdit(record->title, this))
    , m_comments(new QPlainTextEdit(record->comments, this))
    , m_keywords(new QLineEdit(KeywordsForDisplay(record->keywords), this))
    , m_subject(new QLineEdit(record->subject, this))
    , m_date(new QLabel(RecordDateText(record->lastModified), this))
    , m_path(new QLineEdit(record->pathAndFile, this))
    , m_browse(new QPushButton(QStringLiteral("&..."), this))
{
    setWindowTitle(kind == Kind::Message ? QStringLiteral("Message Information")
                                         : QStringLiteral("Graphic File Information"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Author:"), m_author);
    form->addRow(QStringLiteral("&Title:"), m_title);
    form->addRow(QStringLiteral("&Comments:"), m_comments);
    form->addRow(QStringLiteral("&Keywords:"), m_keywords);
    form->addRow(QStringLiteral("&Subject:"), m_subject);
    form->addRow(QStringLiteral("Last Modified:"), m_date);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);
    form->addRow(QStringLiteral("&Path and File:"), pathRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, [this] { BrowseFolder(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CBrowserUpdateMessageRecordDlg::TakeFolder(const QString& folder)
{
    if (!folder.isEmpty())
        m_path->setText(JoinFolderAndFileName(folder, m_path->text()));
}

void CBrowserUpdateMessageRecordDlg::BrowseFolder()
{
    const QString title = m_kind == Kind::Message ? QStringLiteral("Path to message file")
                                                  : QStringLiteral("Path to bitmap file");
    TakeFolder(QFileDialog::getExistingDirectory(this, title, QString(), QFileDialog::ShowDirsOnly));
}

void CBrowserUpdateMessageRecordDlg::accept()
{
    m_record->comments = m_comments->toPlainText();
    m_record->keywords = KeywordsForStorage(m_keywords->text());
    m_record->author = m_author->text();
    m_record->title = m_title->text();
    m_record->subject = m_subject->text();
    m_record->pathAndFile = m_path->text();
    QDialog::accept();
}

bool ShowMessageRecordDialog(assetdb::MessageRecord* record, QWidget* parent)
{
    if (!record)
        return false;
    CBrowserUpdateMessageRecordDlg dialog(record, CBrowserUpdateMessageRecordDlg::Kind::Message, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ShowBitmapRecordDialog(assetdb::BitmapRecord* record, QWidget* parent)
{
    if (!record)
        return false;
    CBrowserUpdateMessageRecordDlg dialog(record, CBrowserUpdateMessageRecordDlg::Kind::Bitmap, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace orvia::assetbrowser
