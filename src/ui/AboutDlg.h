#pragma once

// CAboutDlg: Help > About ("About Orvia"): the product title and version,
// the program's folder, the notices of the open libraries the program uses,
// and on demand one of three lists in a grid below: the loaded plug-ins
// (each with its own about box), the licence notices (one file each in the
// "Licenses" folder beside the program, each opened in CLicenseDlg) and the
// frame buffers grouped by kind (consecutive buffers of one kind are one
// row, with the about box of the run's first buffer). A list's button shows
// it, the same button again hides it; the dialog grows only while a list
// shows. What the lists hold comes from the sources the application gives.
//
// A link in the notices opens only as http, https or mailto.
// User-interface thread only.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextBrowser;
class QUrl;

namespace orvia::ui {

struct AboutSources
{
    struct Plugin
    {
        QString name;
        QString vendor;
        std::function<void()> about;
    };
    // A frame-buffer number's kind (empty: no buffer) and its about box.
    struct FrameBuffer
    {
        QString kind;
        std::function<void()> about;
    };

    QString title;          // "Orvia", with " Server" for an automation client
    QString version;        // version text + " (" + comment + ")"
    QString programFolder;  // without a trailing "/"
    QStringList notices;    // one line each
    std::function<std::vector<Plugin>()> plugins;
    // Numbers 1 to one past the last frame buffer, in order.
    std::function<std::vector<FrameBuffer>()> frameBuffers;
};

// One row of the frame-buffer list: a run of consecutive buffers of one
// kind (kinds compared without case; numbers without a buffer end a run and
// make none).
struct AboutFrameBufferRow
{
    QString kind;
    int count = 0;
    size_t first = 0; // the run's first entry
};
std::vector<AboutFrameBufferRow> AboutFrameBufferRows(const std::vector<AboutSources::FrameBuffer>& buffers);

// Whether a notice's link may be opened: http, https and mailto only.
bool IsOpenableNoticeLink(const QUrl& link);

class CAboutDlg : public QDialog
{
public:
    enum class ListMode { None, Plugins, Licenses, FrameBuffers };

    explicit CAboutDlg(AboutSources sources, QWidget* parent = nullptr);

    ListMode Mode() const { return m_mode; }
    // Shows `mode`'s list, or hides it when it shows already (a button's press).
    void ToggleList(ListMode mode);
    // The grid's "..." of a data row (from 1), as its click does.
    void ClickRow(int row);

    QTableWidget* Grid() const { return m_grid; }
    QTextBrowser* Notices() const { return m_notices; }
    QLabel* TitleLabel() const { return m_titleLabel; }
    QLabel* VersionLabel() const { return m_versionLabel; }
    QPushButton* ListButton(ListMode mode) const;

private:
    void FillPlugins();
    void FillLicenses();
    void FillFrameBuffers();
    void SetColumns(const QStringList& headers, int fixedWidth, int thirdWidth, int secondWidth);
    void AddRow(const QString& first, const QString& second, std::function<void()> about);

    AboutSources m_sources;
    ListMode m_mode = ListMode::None;
    std::vector<std::function<void()>> m_rowActions;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLineEdit* m_folder = nullptr;
    QTextBrowser* m_notices = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_pluginsButton = nullptr;
    QPushButton* m_licensesButton = nullptr;
    QPushButton* m_frameBuffersButton = nullptr;
};

} // namespace orvia::ui
