#pragma once

// CFlipbookRegionDlg: "Flipbook Region", the first and last file of a
// flipbook's numbered image run and its options. OK checks that the two
// files make a run (both in one folder: "Selected files must reside in the
// same directory."); a refused pair keeps the dialog open with the reason.
// "&Play to End" is enabled only while "&Ignore Pauses" is ticked.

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

private:
    void Browse(QLineEdit* edit, const QString& title);

    QLineEdit* m_firstFile = nullptr;
    QLineEdit* m_lastFile = nullptr;
    QCheckBox* m_loop = nullptr;
    QCheckBox* m_embed = nullptr;
    QCheckBox* m_ignorePauses = nullptr;
    QCheckBox* m_playToEnd = nullptr;
    QCheckBox* m_compress = nullptr;
    QCheckBox* m_fieldBased = nullptr;
};
