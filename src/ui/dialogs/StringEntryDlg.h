#pragma once

// CStringEntryDlg: the one-line text entry "Enter String". The caller gives
// the text (narrow or wide), a caption (the window title when not empty)
// and the longest text it takes (-1: any length); OK with a longer text is
// refused with the usual "Please enter no more than %d characters." and the
// dialog stays open. After OK both forms hold the text.

#include <QDialog>

#include <memory>
#include <string>

class QLineEdit;

namespace orvia {
class IStringEntryDialog;
}

// The general one-line entry (orvia::IStringEntryDialog) as the application
// installs it: a CStringEntryDlg made over `parent` for each question and run
// modally.
std::unique_ptr<orvia::IStringEntryDialog> MakeStringEntryService(QWidget* parent);

class CStringEntryDlg : public QDialog
{
public:
    static constexpr int kNoMaximum = -1;

    explicit CStringEntryDlg(QWidget* parent = nullptr);

    void SetNarrowText(const std::string& text) { m_narrow = text; }
    void SetWideText(const QString& text) { m_wide = text; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    void SetMaxLength(int maximum) { m_maxLength = maximum; }
    const std::string& NarrowText() const { return m_narrow; }
    const QString& WideText() const { return m_wide; }

    // Fills the edit and the title (also run by exec through showEvent).
    void OnInitDialog();
    QLineEdit* Edit() const { return m_edit; }

    void accept() override;

private:
    void showEvent(QShowEvent* event) override;

    std::string m_narrow;
    QString m_wide;
    QString m_caption;
    int m_maxLength = kNoMaximum;
    QLineEdit* m_edit = nullptr;
    bool m_initialised = false;
};
