#include "ui/keyframes/KeyframeDialogService.h"

#include "core/preferences/Preferences.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "ui/keyframes/AddTimelineOffset.h"
#include "ui/keyframes/CopyMultipleKFsDlg.h"
#include "ui/keyframes/DeleteMKFsDlg.h"
#include "ui/keyframes/ModKeyframeAttr.h"
#include "ui/keyframes/MoveMKFsDlg.h"
#include "ui/keyframes/PasteMultipleKFsDlg.h"

namespace orvia::ui {

namespace {

// Runs the dialog modally, or lets the answer stand for the operator: it
// sees the dialog as it opens, and its true presses OK (which may keep the
// dialog open, as a refused entry does).
template <typename Dialog>
bool RunKeyframeDialog(Dialog& dialog, const std::function<bool(QDialog&)>& answer)
{
    if (!answer)
        return dialog.exec() == QDialog::Accepted;
    if (answer(dialog))
        dialog.OnOK();
    if (dialog.result() != QDialog::Accepted)
        dialog.reject();
    return dialog.result() == QDialog::Accepted;
}

keyframes::KeyNotify KeyDialogNotify(CTimelineDoc& document)
{
    return [&document](uint32_t hintWord, CNode* node) { document.UpdateAllViews(nullptr, hintWord, node); };
}

} // namespace

CKeyframeDialogService::CKeyframeDialogService(QWidget* parent) : m_parent(parent) {}

float CKeyframeDialogService::FrameRate() const
{
    const CCurrentTime* time = Service<CCurrentTime>();
    return time ? time->GetFramesPerSecond() : CCurrentTime::kDefaultFramesPerSecond;
}

int32_t CKeyframeDialogService::DefaultEnd(CTimelineDoc& document) const
{
    const CPreferences* preferences = Service<CPreferences>();
    return keyframes::DefaultRangeEnd(document.GetCurrentScene(),
                                      preferences ? preferences->Get(PrefInt::DefaultAnimLength) : -1);
}

bool CKeyframeDialogService::ModifyKeyframeAttributes(CNode& node, int32_t attribute, const QString& name,
                                                      keyframes::KeyEdit& edit)
{
    CModKeyframeAttr dialog(&node, attribute, name, edit, FrameRate(), m_parent);
    if (!RunKeyframeDialog(dialog, m_answer))
        return false;
    edit = dialog.Edit();
    return true;
}

bool CKeyframeDialogService::CopyMultipleKeyframes(CNode& node, keyframes::CopiedKeyframeList& list,
                                                   CNode*& copiedFrom)
{
    CCopyMultipleKFsDlg dialog(node, list, FrameRate(), m_parent);
    if (!RunKeyframeDialog(dialog, m_answer))
        return false;
    if (dialog.CopiedFrom())
        copiedFrom = dialog.CopiedFrom();
    return true;
}

bool CKeyframeDialogService::PasteMultipleKeyframes(CTimelineDoc& document, CNode& target, CNode* source,
                                                    const keyframes::CopiedKeyframeList& list)
{
    PasteMultipleKFsDlg dialog(target, source, list, KeyDialogNotify(document), FrameRate(), m_parent);
    return RunKeyframeDialog(dialog, m_answer);
}

bool CKeyframeDialogService::MoveMultipleKeyframes(CTimelineDoc& document, QString& status)
{
    MoveMKFsDlg dialog(document.GetCurrentScene(), KeyDialogNotify(document), DefaultEnd(document), FrameRate(),
                       m_parent);
    if (!RunKeyframeDialog(dialog, m_answer))
        return false;
    status = keyframes::MoveStayedText(dialog.Result());
    return true;
}

bool CKeyframeDialogService::DeleteMultipleKeyframes(CTimelineDoc& document)
{
    DeleteMKFsDlg dialog(document.GetCurrentScene(), KeyDialogNotify(document), DefaultEnd(document), FrameRate(),
                         m_parent);
    return RunKeyframeDialog(dialog, m_answer);
}

bool CKeyframeDialogService::PasteTimelineOffset(uint32_t& word)
{
    AddTimelineOffset dialog(m_parent);
    if (!RunKeyframeDialog(dialog, m_answer))
        return false;
    word = dialog.GetResult();
    return true;
}

} // namespace orvia::ui
