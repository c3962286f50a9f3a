#pragma once

// CClipServerImportDlg: "Clip Server Import": a still of the clip server, or
// the picture on one of its channels, into the canvas as an image object or
// as the background. The dialog stays open for further imports; Cancel
// closes it. User-interface thread only.

#include <QDialog>

#include <string>

class CMfcglView;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CClipServerImportDlg : public QDialog
{
public:
    enum class ImportResult
    {
        Nothing,    // no canvas, no such still, or it carries no still ID
        Object,     // inserted as an image object
        Background, // set as the canvas background
    };

    // `target` may be null.
    explicit CClipServerImportDlg(CMfcglView* target, QWidget* parent = nullptr);

    ImportResult OnImport();
    // The name the server is asked for: the source's code, or the Still ID for "File".
    std::string StillName() const;

    QComboBox* Source() const { return m_source; }
    QLineEdit* StillId() const { return m_stillId; }
    QRadioButton* AsObject() const { return m_asObject; }
    QRadioButton* AsBackground() const { return m_asBackground; }

private:
    bool SetAsBackground(const std::string& name);

    CMfcglView* m_target;
    QComboBox* m_source = nullptr;
    QLineEdit* m_stillId = nullptr;
    QRadioButton* m_asObject = nullptr;
    QRadioButton* m_asBackground = nullptr;
};
