#pragma once

// CGlobalGPIDlg: "Configure Global GPIs": one row per GPI input that can
// read a message, ticked when its assignment is on, with the file it reads
// (a message file, or a message number); and "&Enable Global GPIs".
//
// The rows come from the GPI manager when it has a GPI device (its pins in
// use that are inputs, "0%d: " or "%d: " and the pin's text; ticked when the
// pin's operation is the global one), else from the renderer boards'
// connected inputs while the boards are open (their list text), else the
// list is empty.
//
// A double click chooses the row's file ("Select File To Assign To GPI
// %d"); Enter or F2 edits it in place. OK: with the manager, its global map
// is emptied and each row's pin becomes global (ticked, with the file) or
// unassigned, and the manager's switch follows the check box; rows without
// a manager pin, and every row without a manager, become the boards'
// assignments, global GPIs are switched as the check box says and the
// boards' assignments are stored.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

class CDialogLEGpioMgr;
class CGPIPin;
class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvia::devices {
class CGlobalGpiControl;
}

namespace orvia::ui {

class CGlobalGPIDlg : public QDialog
{
public:
    static constexpr int32_t kGpiColumn = 0;
    static constexpr int32_t kFileColumn = 1;
    // Chooses a file: the dialog's title and the file it starts from; the
    // chosen path, or empty when cancelled.
    using FileChooser = std::function<QString(const QString& title, const QString& start)>;

    // `manager` is taken only when it has a GPI device; either may be null.
    CGlobalGPIDlg(CDialogLEGpioMgr* manager, devices::CGlobalGpiControl* boards, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_list; }
    QCheckBox* EnableBox() const { return m_enable; }
    // The GPI number of a row.
    static int32_t RowGpi(const QTreeWidgetItem& row);
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The file dialog of the row (as a double click opens it).
    void ChooseRowFile(QTreeWidgetItem* row);
    // The in-place edit of the selected row's file.
    void EditSelectedFile();

    void accept() override;

    // "0%d: " below 10, else "%d: ", then the pin's text.
    static QString PinRowText(const CGPIPin& pin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddManagerRows();
    void AddBoardRows();
    QTreeWidgetItem* AddRow(const QString& text, int32_t gpi, bool ticked, const QString& file);
    QString RunFileDialog(const QString& title, const QString& start);

    CDialogLEGpioMgr* m_manager = nullptr;
    devices::CGlobalGpiControl* m_boards = nullptr;
    QTreeWidget* m_list = nullptr;
    QCheckBox* m_enable = nullptr;
    FileChooser m_chooseFile;
};

} // namespace orvia::ui
