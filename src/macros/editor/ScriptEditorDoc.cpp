#include "macros/editor/ScriptEditorDoc.h"

#include "core/errors/ErrorBoxes.h"
#include "core/errors/MessageTexts.h"
#include "macros/editor/MacroEditText.h"
#include "macros/editor/MacroFileForm.h"
#include "macros/editor/ScriptEditorFrame.h"
#include "macros/editor/ScriptEditorView.h"
#include "macros/library/MacroCatalogueCalls.h"
#include "macros/library/MacroClock.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/SaveFileCommit.h"
#include "platform/services/ServiceSlot.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QDir>
#include <QTextBlock>

namespace orvia::macros {

namespace {

int32_t MacroFileErrorCode(const QFileDevice& file)
{
    switch (file.error()) {
    case QFileDevice::OpenError:
        if (!QFileInfo(file.fileName()).dir().exists())
            return kMacroPathNotFound;
        if (!QFileInfo::exists(file.fileName()))
            return kMacroFileNotFound;
        return kMacroAccessDenied;
    case QFileDevice::PermissionsError: return kMacroAccessDenied;
    default: return kMacroFileError;
    }
}

// The wait cursor while a file is read.
class MacroWaitCursor
{
public:
    MacroWaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_set = true;
        }
    }
    ~MacroWaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    MacroWaitCursor(const MacroWaitCursor&) = delete;
    MacroWaitCursor& operator=(const MacroWaitCursor&) = delete;

private:
    bool m_set = false;
};

} // namespace

int32_t ReadMacroFileText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MacroFileErrorCode(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return kMacroFileError;
    if (text)
        *text = ReadPlainMacroFile(bytes);
    return kMacroOk;
}

int32_t WriteMacroFileBytes(const QString& path, const QByteArray& bytes)
{
    // Written whole or not at all: a temporary file beside the old one,
    // renamed over it once synced, so a failed save leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return MacroFileErrorCode(file);
    if (file.write(bytes) != bytes.size() || !orvia::CommitWhole(file))
        return kMacroFileError;
    return kMacroOk;
}

CScriptEditorDoc::CScriptEditorDoc(CMacroDocTemplate* owner) : m_owner(owner) {}

CScriptEditorDoc::~CScriptEditorDoc()
{
    // The frame (and its view) goes with the document.
    if (m_frame) {
        m_frame->DetachDocument();
        delete m_frame.data();
    }
}

void CScriptEditorDoc::AttachFrame(CScriptEditorFrame* frame)
{
    m_frame = frame;
    if (CScriptEditorView* view = EditView())
        view->AttachDocument(this);
}

void CScriptEditorDoc::ReleaseFrameLater()
{
    if (!m_frame)
        return;
    m_frame->DetachDocument();
    m_frame->hide();
    m_frame->deleteLater();
    m_frame = nullptr;
}

CScriptEditorFrame* CScriptEditorDoc::Frame() const
{
    return m_frame.data();
}

CScriptEditorView* CScriptEditorDoc::EditView() const
{
    return m_frame ? m_frame->View() : nullptr;
}

QPlainTextEdit* CScriptEditorDoc::EditControl() const
{
    return EditView();
}

QString CScriptEditorDoc::Text() const
{
    const CScriptEditorView* view = EditView();
    return view ? EditorMacroText(*view) : QString();
}

void CScriptEditorDoc::SetText(const QString& text)
{
    CScriptEditorView* view = EditView();
    if (!view)
        return;
    m_filling = true;
    view->setPlainText(text);
    view->document()->setModified(false);
    m_filling = false;
}

QString CScriptEditorDoc::Title() const
{
    return m_path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_path).fileName();
}

void CScriptEditorDoc::SetModifiedFlag(bool modified)
{
    if (m_filling)
        return;
    m_modified = modified;
    if (modified) {
        m_state.textStamp = MacroClockNow();
        m_state.saveWithoutAsking = false;
    }
    if (m_frame)
        m_frame->ShowTitle();
}

bool CScriptEditorDoc::IsMacroFileName(const QString* path) const
{
    return macros::IsMacroFileName(path ? *path : m_path);
}

void CScriptEditorDoc::AfterTextRead()
{
    m_state.hasCode = HasMacroCode(Text());
    m_modified = false;
    if (CScriptEditorView* view = EditView())
        view->document()->setModified(false);
    m_state.textStamp = 0;
    m_state.syncStamp = 0;
}

bool CScriptEditorDoc::ReadHeaderForm(const QByteArray& bytes)
{
    const MacroFileContents contents = ReadHeaderMacroFile(bytes);
    if (contents.status == MacroFileStatus::InvalidMacroFile) {
        ErrorBox("%s", kInvalidMacroFileText);
        return false;
    }
    if (contents.status == MacroFileStatus::UnexpectedVersion) {
        ErrorBox("%s", kUnexpectedVersionText);
        return false;
    }
    m_state.onLoad = contents.onLoad;
    if (contents.reset)
        m_state.reset = *contents.reset;
    SetText(contents.text);
    AfterTextRead();
    return true;
}

QByteArray CScriptEditorDoc::WriteHeaderForm()
{
    const QString text = Text();
    const QByteArray bytes = WriteHeaderMacroFile(m_state.onLoad, m_state.reset, text);
    m_state.hasCode = HasMacroCode(text);
    m_modified = false;
    if (CScriptEditorView* view = EditView())
        view->document()->setModified(false);
    m_state.textStamp = 0;
    m_state.syncStamp = 0;
    return bytes;
}

bool CScriptEditorDoc::ReadPlainFile(const QString& path)
{
    QString text;
    int32_t result = kMacroOk;
    {
        const MacroWaitCursor wait;
        result = ReadMacroFileText(path, &text);
    }
    if (result != kMacroOk) {
        ResErrorBox(kMsgIoError, static_cast<unsigned>(result));
        return false;
    }
    SetText(text);
    AfterTextRead();
    return true;
}

void CScriptEditorDoc::TellLoadFailure(int32_t result, const QString& name)
{
    const CMacroHost* host = Service<CMacroHost>();
    const QString errorText = host ? host->ErrorText() : QString();
    const QString detail = QStringLiteral("%1\n%2").arg(name, errorText);
    ResErrorBox(kMsgMacroLoadFailed, static_cast<unsigned>(result), detail.toUtf8().constData());
    GoToLine(host ? host->ErrorLine() : 0);
}

bool CScriptEditorDoc::OnOpenDocument(const QString& path)
{
    if (IsMacroFileName(&path)) {
        if (!SaveModified())
            return false;
        if (!path.isEmpty() && !ReadPlainFile(path))
            return false;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ResErrorBox(kMsgIoError, static_cast<unsigned>(MacroFileErrorCode(file)));
            return false;
        }
        // A refused header was told; the document stays empty.
        ReadHeaderForm(file.readAll());
    }
    m_path = path;
    const int32_t result = RegisterMacroDocument(this);
    m_state.textStamp = 0;
    m_state.syncStamp = 0;
    if (result < 0 && result != kMacroNoShotBox) {
        TellLoadFailure(result, m_path);
        return true;
    }
    if (!m_state.hasCode) {
        ErrorBox("%s\n%s", m_path.toUtf8().constData(), kEmptyMacroFileText);
        GoToLine(0);
    }
    return true;
}

bool CScriptEditorDoc::OnNewDocument()
{
    SetText(QString());
    AfterTextRead();
    const int32_t result = RegisterMacroDocument(this);
    if (result < 0 && result != kMacroNoShotBox) {
        TellLoadFailure(result, QString::fromLatin1(kNewDocumentName));
        return false;
    }
    return true;
}

bool CScriptEditorDoc::WriteFile(const QString& path)
{
    QByteArray bytes;
    if (IsMacroFileName(&path)) {
        bool lossy = false;
        bytes = WritePlainMacroFile(Text(), &lossy);
        if (lossy)
            CLogger::Instance().Log(3, "Macros", "%s: characters outside the ANSI code page were written as '?'",
                                    path.toUtf8().constData());
    } else {
        bytes = WriteHeaderForm();
    }
    const int32_t result = WriteMacroFileBytes(path, bytes);
    if (result != kMacroOk) {
        ResErrorBox(kMsgIoError, static_cast<unsigned>(result));
        return false;
    }
    return true;
}

bool CScriptEditorDoc::OnSaveDocument(const QString& path)
{
    const QString target = path.isEmpty() ? m_path : path;
    if (target.isEmpty())
        return false;
    const bool plain = IsMacroFileName(&target);
    // Whether the editor holds changes the catalogue has not parsed yet.
    const CScriptEditorView* view = EditView();
    const bool edited = view && view->isVisible() && view->document()->isModified();
    if (!WriteFile(target))
        return false;
    m_path = target;
    if (plain) {
        m_state.hasCode = HasMacroCode(Text());
        m_modified = false;
        if (CScriptEditorView* editor = EditView())
            editor->document()->setModified(false);
        m_state.textStamp = 0;
        m_state.syncStamp = 0;
    }
    if (plain && edited)
        RegisterMacroDocument(this);
    else
        WriteBackMacroEdits(this, true);
    if (m_frame)
        m_frame->ShowTitle();
    return true;
}

void CScriptEditorDoc::OnCloseDocument()
{
    UnregisterMacroDocument(this);
}

bool CScriptEditorDoc::SaveModified()
{
    RefreshMacroCatalogue(true);
    if (m_state.saveWithoutAsking)
        return OnSaveDocument(m_path);
    if (!m_modified)
        return true;
    PromptRequest request;
    request.text = QStringLiteral("Save changes to %1?").arg(m_path.isEmpty() ? Title() : m_path);
    request.buttons = PromptButtons::YesNoCancel;
    request.icon = PromptIcon::Warning;
    request.defaultAnswer = IDNO;
    switch (orvia::ServiceOrDefault<PromptService>().Prompt(request)) {
    case IDYES: return !m_path.isEmpty() && OnSaveDocument(m_path);
    case IDNO: return true;
    default: return false;
    }
}

void CScriptEditorDoc::ShowEditor()
{
    if (m_frame)
        m_frame->ShowRestored();
}

void CScriptEditorDoc::GoToLine(int line)
{
    ShowEditor();
    CScriptEditorView* view = EditView();
    if (!view || line < 1)
        return;
    const QTextBlock block = view->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
    view->setFocus();
}

void CScriptEditorDoc::GoToOffset(qsizetype offset)
{
    ShowEditor();
    CScriptEditorView* view = EditView();
    if (!view || offset < 0)
        return;
    PlaceEditorCaret(*view, offset);
    view->setFocus();
}

void CScriptEditorDoc::HoldRedraw()
{
    if (m_redrawHolds++ == 0)
        if (CScriptEditorView* view = EditView())
            view->setUpdatesEnabled(false);
}

void CScriptEditorDoc::ReleaseRedraw()
{
    if (m_redrawHolds <= 0)
        return;
    if (--m_redrawHolds == 0)
        if (CScriptEditorView* view = EditView())
            view->setUpdatesEnabled(true);
}

void CScriptEditorDoc::SyncIfStale()
{
    if (m_state.syncStamp > m_state.textStamp)
        WriteBackMacroEdits(this, false);
}

} // namespace orvia::macros
