#pragma once

// CClipFileDoc: the document of a clip control panel. It holds nothing of
// its own: its title is always "Clip Control Panel", and its file (".ccf")
// is its view's clip record, so a clip control file holds exactly one clip.

#include <QString>

class CArchive;
class CClipFileView;

class CClipFileDoc
{
public:
    static constexpr const char* kTitle = "Clip Control Panel";
    static constexpr const char* kDocumentString = "ClipFile.Document";

    QString GetTitle() const { return QString::fromLatin1(kTitle); }
    // Whatever title is proposed, the panel's stays.
    void SetTitle(const QString& proposed) { (void)proposed; }

    void AttachView(CClipFileView* view) { m_view = view; }
    CClipFileView* GetView() const { return m_view; }

    // Hands the archive to the view (nothing without one).
    void Serialize(CArchive& ar);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }

private:
    CClipFileView* m_view = nullptr;
    bool m_modified = false;
};
