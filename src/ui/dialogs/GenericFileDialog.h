#pragma once

// CGenericFileDialog: the smaller open or save file dialog, with one optional
// check box below the file list for a choice that belongs to the file
// operation (export with or without transitions, save a 3D object...). The
// check box shows only with a caption. Callers construct it, run DoModal and
// read GetPathNameWide and Checked. No limit on the path's length.
// User-interface thread only.

#include <QFileDialog>
#include <QString>

#include <cstdint>

class QCheckBox;

class CGenericFileDialog : public QFileDialog
{
public:
    static constexpr int kCheckBoxId = 5291;

    // `filter` is pairs of description and pattern apart by "|", as the
    // other file dialogs take it; `caption` names the check box (empty: none).
    CGenericFileDialog(bool open, const QString& defaultExtension, const QString& fileName, uint32_t flags,
                       const QString& filter, QWidget* parent, bool initialCheck, const QString& caption);

    // 1 (IDOK) or 2 (IDCANCEL); the check box's state is then Checked().
    int DoModal();
    bool Checked() const { return m_checked; }
    QString GetPathNameWide() const;
    QCheckBox* CheckBox() const { return m_check; }

private:
    QCheckBox* m_check = nullptr;
    bool m_checked = false;
    QString m_path;
};
