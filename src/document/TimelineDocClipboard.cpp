// The canvas document's copy and paste: the selected nodes travel as the
// scene's node stream under the clipboard format "SceneFormat"; text and
// pictures from other programs go into the selected text window, and a
// picture with no text window selected becomes an object of its own.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/message/ToggleFile.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageClipboard.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/DocumentView.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/SceneClipboard.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

#include <span>

namespace {

// The version word of a node file.
constexpr uint32_t kNodeFileVersion = 2;

} // namespace

// The current scene's timeline set with descendants as the node stream:
// for the clipboard without a version word, for a node file with one.
bool CTimelineDoc::WriteNodes(CArchive& ar, bool clipboard)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return false;
    if (!clipboard)
        ar << kNodeFileVersion;
    scene->SerializeScene(ar, this, false, !clipboard, true, CSceneGraph::kImportKeepNames);
    return true;
}

// Reads nodes into the current scene; the message file stays the same.
bool CTimelineDoc::ReadNodes(CArchive& ar, bool clipboard, bool versioned)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return false;
    const QString path = m_state->m_messageFile;
    uint32_t flags = CSceneGraph::kNotifyViews;
    if (clipboard)
        flags |= CSceneGraph::kFromClipboard;
    else if (versioned)
        flags |= CSceneGraph::kFromNodeFile;
    const bool read = scene->LoadNodesFromArchive(ar, flags);
    m_state->m_messageFile = path;
    return read;
}

// A node file (".orn", its version word first) read into the current
// scene beside what it holds; false when it could not be read (logged;
// the nodes read before a failure stay).
bool CTimelineDoc::ImportNodeFile(const QString& path)
{
    try {
        CFile file(path, CFile::modeRead | CFile::typeBinary);
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = path;
        const bool read = ReadNodes(ar, false, true);
        if (read)
            SetModified(true);
        return read;
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "Cannot import node file %s: %s", path.toUtf8().constData(),
                                error.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

// "SceneFormat" through the ISceneClipboard service; false when nothing
// was copied or pasted.
bool CTimelineDoc::CopyNodesToClipboard()
{
    CLogger::Instance().Log(1, "Main", "Copying selected nodes to clipboard");
    CToggleFile memory(CToggleFile::kMessageCopyGrowth);
    try {
        CArchive ar(&memory, CArchive::store);
        if (!WriteNodes(ar, true))
            return false;
        ar.Close();
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "Copying nodes failed: %s", error.GetErrorMessage().toUtf8().constData());
        return false;
    }
    const auto data = memory.GetData();
    CLogger::Instance().Log(1, "Main", "Copying %d bytes to clipboard", static_cast<int>(data.size()));
    orvia::ISceneClipboard* clipboard = orvia::Service<orvia::ISceneClipboard>();
    if (!clipboard)
        return false;
    std::vector<uint8_t> bytes(data.begin(), data.end());
    // A copied picture also goes on the clipboard for other programs.
    const std::vector<uint8_t> picture = CopiedPicture();
    const bool set =
        picture.empty() ? clipboard->SetSceneData(bytes) : clipboard->SetSceneDataWithPicture(bytes, picture);
    // Plug-ins hear of the copy, with the current channel's number.
    FireProgramEvent(kEventNodesCopied, GetFrameBufferNumber());
    return set;
}

// The picture of the last 2D image among the selected nodes as a packed
// DIB; empty when none is selected or it has no pixels.
std::vector<uint8_t> CTimelineDoc::CopiedPicture()
{
    CSceneGraph* scene = GetCurrentScene();
    C2DObjectPrimitive* image = nullptr;
    for (CNode* node = scene ? scene->GetNextTimelineNode(nullptr) : nullptr; node;
         node = scene->GetNextTimelineNode(node)) {
        if (auto* candidate = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive()))
            image = candidate;
    }
    return image ? image->MakeClipboardDib() : std::vector<uint8_t>{};
}

bool CTimelineDoc::PasteNodes()
{
    orvia::ISceneClipboard* clipboard = orvia::Service<orvia::ISceneClipboard>();
    std::vector<uint8_t> bytes;
    if (!clipboard || !clipboard->HasSceneData() || !clipboard->GetSceneData(&bytes))
        return false;
    try {
        CMemFile memory(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&memory, CArchive::load);
        return ReadNodes(ar, true, false);
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "Pasting nodes failed: %s", error.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

// Copy: the selected text of the selected text window as plain text;
// without a text selection the selected nodes.
bool CTimelineDoc::CopyTextToClipboard()
{
    CWindow2D* window = GetSelectedTextWindow();
    if (window && window->LegacyWindow().OnEditCopy() == 1) {
        const CNode* node = window->GetOwnerNode();
        CLogger::Instance().Log(1, "Main", "Copying selected text in \"%s\" to clipboard",
                                node ? node->GetName().c_str() : "");
        orvia::ISceneClipboard* clipboard = orvia::Service<orvia::ISceneClipboard>();
        return clipboard && clipboard->SetText(window->LegacyWindow().ClipboardText());
    }
    return CopyNodesToClipboard();
}

// The selected node's text window, or null.
CWindow2D* CTimelineDoc::GetSelectedTextWindow()
{
    CNode* node = GetSelectedNode();
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

// Whether Paste (special: Paste Special) has something to paste.
bool CTimelineDoc::CanPaste(bool special)
{
    const orvia::ISceneClipboard* clipboard = orvia::Service<orvia::ISceneClipboard>();
    const bool text = clipboard && clipboard->HasText() && GetSelectedTextWindow() != nullptr;
    if (special)
        return text;
    if (clipboard && clipboard->HasSceneData() && GetCurrentScene())
        return true;
    const orvia::IImageClipboard* images = orvia::Service<orvia::IImageClipboard>();
    // A picture goes into the selected text window, or onto a node of its
    // own through the canvas view.
    const bool pictureTarget = GetSelectedTextWindow() != nullptr ||
                               (GetCurrentScene() && GetMfcglView() && GetMfcglView()->CanvasCommands());
    return (images && images->HasDib() && pictureTarget) || text;
}

// Delete Background applies: to the selected text window's background
// when a text window is selected, else to the current message's.
bool CTimelineDoc::CanDeleteBackground()
{
    if (const CWindow2D* window = GetSelectedTextWindow())
        return window->HasBackground();
    return GetBackgroundPrimitive() != nullptr;
}

// Paste, Paste in Place (in place, no text) and Paste Special: the nodes
// of "SceneFormat" when the clipboard holds them; else into the selected
// text window a picture (unless text is allowed and there is text too)
// or the clipboard's text at the caret. False when nothing was pasted.
bool CTimelineDoc::Paste(bool inPlace, bool allowText)
{
    if (Frame().IsPlayoutMode())
        return false;
    const orvia::ISceneClipboard* clipboard = orvia::Service<orvia::ISceneClipboard>();
    if (clipboard && clipboard->HasSceneData())
        return PasteNodes();
    CWindow2D* window = GetSelectedTextWindow();
    const orvia::IImageClipboard* images = orvia::Service<orvia::IImageClipboard>();
    if (!window) {
        // A picture with no text window to take it becomes an object of its own.
        orvia::IDocumentView* canvas = GetMfcglView();
        orvia::ICanvasCommandTarget* target = canvas ? canvas->CanvasCommands() : nullptr;
        return images && images->HasDib() && target && target->PasteGraphic();
    }
    const bool textWins = allowText && clipboard && clipboard->HasText();
    const bool pasted = images && images->HasDib() && !textWins ? PastePicture(*window) : PasteText(*window, inPlace);
    if (pasted) {
        SetModified(true);
        UpdateAllViews(nullptr, orvia::hint::kRefresh, window->GetOwnerNode());
    }
    return pasted;
}

// The two pastes into a text window.
bool CTimelineDoc::PastePicture(CWindow2D& window)
{
    auto image = std::make_unique<C2DObjectPrimitive>();
    image->SetKeepSize(false);
    if (!image->PasteFromClipboard()) {
        CLogger::Instance().Log(7, "Main", "No picture could be taken from the clipboard");
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    image->GetFirstImageSize(&width, &height);
    if (width < 1 || height < 1)
        return false;
    CLogger::Instance().Log(1, "Main", "Pasting a %d x %d picture into \"%s\"", width, height,
                            window.GetOwnerNode() ? window.GetOwnerNode()->GetName().c_str() : "");
    if (!window.InsertPicture(std::move(image), width, height))
        return false;
    window.MarkContentChanged();
    return true;
}

bool CTimelineDoc::PasteText(CWindow2D& window, bool inPlace)
{
    (void)inPlace;
    const orvia::ISceneClipboard* clipboard = orvia::Service<orvia::ISceneClipboard>();
    QString text;
    if (!clipboard || !clipboard->GetText(&text) || text.isEmpty())
        return false;
    if (window.LegacyWindow().DLObject().AddWideText(text) != 0)
        CLogger::Instance().Log(7, "Main", "Only part of the clipboard text could be pasted");
    window.MarkContentChanged();
    return true;
}
