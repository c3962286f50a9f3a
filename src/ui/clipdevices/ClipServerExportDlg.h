#pragma once

// CClipServerExportDlg: "Clip Server Export": the canvas rendered at the
// size of the clip server's stills and sent, with a description and eight
// text fields, to a numbered still ("File") or straight to one of the
// server's air, preview or virtual channels. The destination chosen last is
// offered again ("File" the first time). With no canvas the dialog is empty
// and Export does nothing. User-interface thread only.

#include <QDialog>

#include <array>

class CMfcglView;
class QComboBox;
class QLineEdit;

class CClipServerExportDlg : public QDialog
{
public:
    static constexpr int kFieldCount = 8;

    // `target` may be null.
    explicit CClipServerExportDlg(CMfcglView* target, QWidget* parent = nullptr);

    // Export: true when the picture went to the server (the dialog then
    // closes with OK); false leaves it open.
    bool OnExport();

    QComboBox* Destination() const { return m_destination; }
    QLineEdit* StillId() const { return m_stillId; }
    QLineEdit* Description() const { return m_description; }
    QLineEdit* Field(int index) const { return m_fields[static_cast<size_t>(index)]; }

private:
    bool CaptureCanvas(int32_t width, int32_t height, std::vector<uint8_t>* rgba);

    CMfcglView* m_target;
    QComboBox* m_destination = nullptr;
    QLineEdit* m_stillId = nullptr;
    QLineEdit* m_description = nullptr;
    std::array<QLineEdit*, kFieldCount> m_fields{};
};
