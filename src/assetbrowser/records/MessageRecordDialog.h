#pragma once

// CBrowserUpdateMessageRecordDlg: "Message Information", the descriptive
// fields of one message record (author, title, comments, keywords,
// subject, path) with its last-modified date; OK writes them back into the
// record. The image records' twin is the same dialog titled "Graphic File
// Information". The database is not touched: the caller stores the record.

#include "assetdb/BrowserRecords.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvia::assetbrowser {

class CBrowserUpdateMessageRecordDlg : public QDialog
{
public:
    enum class Kind
    {
        Message,
        Bitmap,
    };

    CBrowserUpdateMessageRecordDlg(assetdb::MessageRecord* record, Kind kind, QWidget* parent = nullptr);

    QLineEdit* AuthorEdit() const { return m_author; }
    QLineEdit* TitleEdit() const { return m_title; }
    QPlainTextEdit* CommentsEdit() const { return m_comments; }
    QLineEdit* KeywordsEdit() const { return m_keywords; }
    QLineEdit* SubjectEdit() const { return m_subject; }
    QLineEdit* PathEdit() const { return m_path; }
    QLabel* DateLabel() const { return m_date; }
    // The folder button's answer: the path keeps its file name.
    void TakeFolder(const QString& folder);

    void accept() override;

private:
    void BrowseFolder();

    assetdb::MessageRecord* m_record;
    Kind m_kind;
    QLineEdit* m_author;
    QLineEdit* m_title;
    QPlainTextEdit* m_comments;
    QLineEdit* m_keywords;
    QLineEdit* m_subject;
    QLabel* m_date;
    QLineEdit* m_path;
    QPushButton* m_browse;
};

// Shows the dialog for the record; true when it ended with OK. A null
// record gives false at once.
bool ShowMessageRecordDialog(assetdb::MessageRecord* record, QWidget* parent);
bool ShowBitmapRecordDialog(assetdb::BitmapRecord* record, QWidget* parent);

} // namespace orvia::assetbrowser
