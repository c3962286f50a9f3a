#pragma once

// CMacroDocTemplate: the macro document type (".omx", and the header form
// under other names): the open macro documents, each with its editor frame
// in the main window's child area (or, without a main window, a frame of
// its own that is never shown). Published as a service while macros exist.
//
// OpenMacroDocument and RunMacroDocument are the program's ways in: the
// start-up's macro files, File Open of ".omx" and the shot box.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMdiArea;

namespace orvia::macros {

class CScriptEditorDoc;

class CMacroDocTemplate
{
public:
    static constexpr int32_t kResourceId = 700;
    static constexpr const char* kDocumentStrings =
        "\nMacro Editor\nOrvia Macro File\nOrvia Macro Files (*.omx)\n.omx\nOrviaMacro.Document\nOrvia Macro Document";

    CMacroDocTemplate();
    ~CMacroDocTemplate();
    CMacroDocTemplate(const CMacroDocTemplate&) = delete;
    CMacroDocTemplate& operator=(const CMacroDocTemplate&) = delete;

    // Where the editor frames go; null: frames of their own, never shown.
    void SetFrameArea(QMdiArea* area);
    // Called with a path that joins the recent-file list.
    void SetRecentFileHook(std::function<void(const QString&)> hook) { m_recentFile = std::move(hook); }

    // The open document of a file (paths compared without case), or null.
    CScriptEditorDoc* FindOpen(const QString& path) const;
    // A document of the file, opened and registered; null when it cannot be
    // read (said in a prompt). Shown when `visible`.
    CScriptEditorDoc* OpenDocumentFile(const QString& path, bool visible);
    // A new empty document, registered; null when the catalogue refused it.
    CScriptEditorDoc* NewDocument(bool visible);
    // Closes a document: its save prompt first when `ask` (false: it stays
    // open), then unregistered and destroyed.
    bool CloseDocument(CScriptEditorDoc* document, bool ask);
    // Closes every document (asking first when `ask`); false when one stayed.
    bool CloseAllDocuments(bool ask);
    std::vector<CScriptEditorDoc*> Documents() const;
    void AddToRecentFiles(const QString& path) const;

private:
    std::unique_ptr<CScriptEditorDoc> MakeDocument();
    CScriptEditorDoc* Keep(std::unique_ptr<CScriptEditorDoc> document, bool visible);

    QPointer<QMdiArea> m_area;
    std::vector<std::unique_ptr<CScriptEditorDoc>> m_documents;
    std::function<void(const QString&)> m_recentFile;
    // Set while a document is closed, so that the closing frame does not close it twice.
    CScriptEditorDoc* m_closing = nullptr;
};

// The longest macro file path taken, as the program's paths were.
inline constexpr qsizetype kMacroPathLimit = 259;

// The default macro file: the program's name with ".omx", in the data folder.
QString GetDefaultMacroFilePath();
// The document of a file (`path` empty: the default macro file), made
// absolute. Open already: with `open` and `reload` closed and opened again,
// else returned. Not open: opened when `open` (an existing file is read, a
// missing one gives an empty document with that path), else null.
CScriptEditorDoc* OpenMacroDocument(const QString& path, bool open, bool reload);
// Opens the file afresh and runs its auto-run macro: 0, the macro's result,
// kMacroRecording, kMacroExecuting or kMacroNotFound.
int32_t RunMacroDocument(const QString& path, bool show);

} // namespace orvia::macros
