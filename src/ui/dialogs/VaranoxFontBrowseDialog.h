#pragma once

// CVaranoxFontBrowseDialog: the modeless "Browse For Varanox! Fonts" window.
// It lists the legacy font files of a chosen folder (their file name and the
// two names of their header; other files are left out without a word) and
// hands the full path of the font the operator double-clicks to its opener.
//
// The folder box remembers up to ten folders in the settings: key
// "VnxTrans\FontDir", values "FontDir 0" to "FontDir 9" (the legacy message
// folders use "VnxTrans\MessageDir" alike). A folder chosen again moves to
// the top. The list is written back as the window closes, and only when the
// folders changed and a font was then chosen.
//
// Deletes itself when closed and then clears the opener's open flag.
// User-interface thread only.

#include <QDialog>

#include <functional>

class CVaranoxFontListCtrl;
class QComboBox;
class QPushButton;

class CVaranoxFontBrowseDialog : public QDialog
{
public:
    static constexpr int kRememberedFolders = 10;
    using FontChosen = std::function<void(const QString& path)>;

    // Shown at once, centred; `openFlag` (may be null) is cleared when the
    // window goes.
    CVaranoxFontBrowseDialog(QWidget* parent, bool* openFlag, FontChosen chosen);
    ~CVaranoxFontBrowseDialog() override;

    // The folder setting `index` of the list (`listName` "FontDir" or
    // "MessageDir"); false when the key or value is missing.
    static bool ReadTransSetting(int index, const QString& listName, QString* text);
    static bool WriteTransSetting(int index, const QString& listName, const QString& text);

    // Lists the fonts of the selected folder.
    void FillList();
    // Makes the folder the top entry and lists it; a path that is no folder
    // is reported ("... is not a directory!") and changes nothing.
    bool SetFolder(QString path);
    // The font of the row, as a double click chooses it.
    void ChooseFont(int row);
    // Writes the first ten folders back.
    void SaveFolderList();

    QComboBox* FolderBox() const { return m_folders; }
    CVaranoxFontListCtrl* List() const { return m_list; }

private:
    void OnBrowse();
    void OnRefresh();

    CVaranoxFontListCtrl* m_list = nullptr;
    QComboBox* m_folders = nullptr;
    bool* m_openFlag;
    FontChosen m_chosen;
    bool m_saveFolders = false;
    bool m_foldersChanged = false;
};
