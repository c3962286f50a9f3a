#pragma once

// CFlipbookRegionDlg: "Flipbook Region", the first and last file of a
// flipbook's numbered image run and its options. Once the first file is
// known (typed, then leaving the field, or browsed) the dialog finds the
// last file of its run in its folder by itself, unless a last file of the
// same base name is set already, and selects its number so that another
// end number can be typed at once. OK checks the pair by the series rules
// (objects2d/flipbook/FlipbookSeries.h); a refused pair keeps the dialog
// open with the rule's message. "&Play to End" is enabled only while
// "&Ignore Pauses" is ticked.

#include "views/ports/FlipbookDialog.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

class CFlipbookRegionDlg : public QDialog
{
public:
    CFlipbookRegionDlg(const orvia::views::FlipbookRegion& region, QWidget* parent);

    orvia::views::FlipbookRegion Region() const;

    QLineEdit* FirstFileEdit() const { return m_firstFile; }
    QLineEdit* LastFileEdit() const { return m_lastFile; }
    QCheckBox* LoopBox() const { return m_loop; }
    QCheckBox* EmbedBox() const { return m_embed; }
    QCheckBox* IgnorePausesBox() const { return m_ignorePauses; }
    QCheckBox* PlayToEndBox() const { return m_playToEnd; }
    QCheckBox* CompressBox() const { return m_compress; }
    QCheckBox* FieldBasedBox() const { return m_fieldBased; }

    void accept() override;

    // Finds the last file from the first (see above); true when a last file
    // was found and set.
    bool FindLastFile();
    // Selects the digits of the last file's number in its field.
    void SelectLastNumber();

private:
    void Browse(QLineEdit* edit, const QString& title);
    void OnFirstFileKillFocus();

    QLineEdit* m_firstFile = nullptr;
    QLineEdit* m_lastFile = nullptr;
    QCheckBox* m_loop = nullptr;
    QCheckBox* m_embed = nullptr;
    QCheckBox* m_ignorePauses = nullptr;
    QCheckBox* m_playToEnd = nullptr;
    QCheckBox* m_compress = nullptr;
    QCheckBox* m_fieldBased = nullptr;
};
