#pragma once

// CBrowserUpdateFontRecordDlg: "Font Information", the descriptive fields
// of one font style (name, comments, keywords, hot key) with its typeface,
// height, edge and date shown read-only. Pressing a font key (Alt with a
// digit, with or without Shift) chooses that key in the list.

#include "assetdb/BrowserRecords.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvia::assetbrowser {

class CBrowserUpdateFontRecordDlg : public QDialog
{
public:
    CBrowserUpdateFontRecordDlg(assetdb::FontStyleRecord* record, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QPlainTextEdit* CommentsEdit() const { return m_comments; }
    QLineEdit* KeywordsEdit() const { return m_keywords; }
    QComboBox* HotKeyList() const { return m_hotKey; }

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    assetdb::FontStyleRecord* m_record;
    QLineEdit* m_name;
    QPlainTextEdit* m_comments;
    QLineEdit* m_keywords;
    QComboBox* m_hotKey;
};

// The font-key entry of a key press ("Alt + 3", "Alt + Shift + 3"); empty
// for any other key.
QString FontHotKeyOfKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace orvia::assetbrowser
