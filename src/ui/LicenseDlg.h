#pragma once

// CLicenseDlg: one licence notice of the "Licenses" folder, titled with the
// file's name without its extension followed by " License". An HTML file
// (".htm", ".html") shows as rich text, any other as plain text with its
// web and mail addresses made links; a link opens only as http, https or
// mailto. A file that cannot be read leaves Read() false with the reason
// (the caller reports it).

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace orvia::ui {

class CLicenseDlg : public QDialog
{
public:
    explicit CLicenseDlg(const QString& path, QWidget* parent = nullptr);

    bool Read() const { return m_read; }
    const QString& Error() const { return m_error; }
    bool IsRichText() const { return m_rich; }
    QTextBrowser* Text() const { return m_text; }

    // Plain text as HTML with its http, https and mailto addresses linked.
    static QString LinkedPlainText(const QString& text);

private:
    QTextBrowser* m_text = nullptr;
    bool m_read = false;
    bool m_rich = false;
    QString m_error;
};

} // namespace orvia::ui
