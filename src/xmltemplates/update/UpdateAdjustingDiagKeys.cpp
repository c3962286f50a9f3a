// The keys of a template update page's value boxes: Tab and Shift+Tab walk
// the rows and page on at the ends, Page Up/Down and Ctrl+Home/End page,
// Shift+Enter inserts a line break (code 4), Enter applies and closes,
// Escape closes, Ctrl+'=' and Ctrl+'-' switch the character translation,
// and Alt with the Apply button's mnemonic applies from inside a page.
// Everything else goes to the box (and so to Qt's input methods).

#include "xmltemplates/update/UpdateAdjustingDiag.h"

#include "mainframe/TypedFieldValue.h"
#include "platform/services/ServiceSlot.h"
#include "ui/texttools/WideRichEdit.h"
#include "views/MfcglView.h"
#include "views/ports/TextEntryFrame.h"
#include "xmltemplates/update/UpdateAdjustingDiagPrivate.h"
#include "xmltemplates/update/UpdatePaging.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>

namespace orvia::xmltemplates {

namespace {

// The translation modes: off, on, on for the next character only.
constexpr int kUpdateKeysTranslateOff = 0;
constexpr int kUpdateKeysTranslateOn = 1;
constexpr int kUpdateKeysTranslateOnce = 2;
// The characters the translation table maps.
constexpr char16_t kUpdateKeysFirstMapped = 33;
constexpr char16_t kUpdateKeysLastMapped = 125;
// The Apply button's name among the window's controls.
constexpr const char* kUpdateKeysApplyName = "7";

} // namespace

bool CUpdateAdjustingDiag::eventFilter(QObject* watched, QEvent* event)
{
    const int row = RowOf(watched);
    if (row < 0 || !isVisible())
        return CTabDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn)
        OnRowFocus(row);
    if (event->type() == QEvent::KeyPress)
        return OnBoxKey(row, static_cast<QKeyEvent&>(*event));
    return CTabDialog::eventFilter(watched, event);
}

// True when the page took the key.
bool CUpdateAdjustingDiag::OnBoxKey(int row, QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const int position = m_paging->ScrollPosition();
    if (modifiers & Qt::AltModifier)
        return OnApplyMnemonic(key);
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (ctrl)
            return false;
        const bool back = shift || key.key() == Qt::Key_Backtab;
        const bool taken = back ? m_paging->TabBack(row) : m_paging->TabForward(row);
        if (taken)
            AfterStep();
        else
            ShowRows(true);
        return taken;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shift) {
            InsertCharacter(row, QChar(CUpdatePaging::kBoxLineBreak));
            return true;
        }
        OnOK();
        return true;
    case Qt::Key_Escape:
        OnCancel();
        return true;
    case Qt::Key_PageUp:
        PageUp(position - 5);
        return true;
    case Qt::Key_PageDown:
        PageDown(position + 5);
        return true;
    case Qt::Key_Home:
        if (ctrl) {
            ShowFirstPage();
            return true;
        }
        return false;
    case Qt::Key_End:
        if (ctrl) {
            ShowLastPage();
            return true;
        }
        return false;
    case Qt::Key_Equal:
        if (ctrl) {
            m_nTranslateMode = kUpdateKeysTranslateOnce;
            PropagateTranslateMode();
            return true;
        }
        break;
    case Qt::Key_Minus:
        if (ctrl) {
            m_nTranslateMode = m_nTranslateMode == kUpdateKeysTranslateOff ? kUpdateKeysTranslateOn
                                                                           : kUpdateKeysTranslateOff;
            PropagateTranslateMode();
            return true;
        }
        break;
    default: break;
    }
    if (ctrl || m_nTranslateMode == kUpdateKeysTranslateOff || key.text().size() != 1)
        return false;
    // One typed character through the translation table.
    const char16_t typed = key.text().at(0).unicode();
    bool taken = false;
    if (typed >= kUpdateKeysFirstMapped && typed <= kUpdateKeysLastMapped) {
        const char16_t mapped = orvia::MapLegacyChar(typed);
        if (mapped != typed) {
            InsertCharacter(row, QChar(mapped));
            taken = true;
        }
    }
    if (m_nTranslateMode == kUpdateKeysTranslateOnce) {
        m_nTranslateMode = kUpdateKeysTranslateOff;
        PropagateTranslateMode();
    }
    return taken;
}

// Alt with the character after the "&" of the Apply button's text applies
// every page (the nearest ancestor with the button answers).
bool CUpdateAdjustingDiag::OnApplyMnemonic(QKeyEvent& key)
{
    if (key.text().isEmpty() && (key.key() < Qt::Key_A || key.key() > Qt::Key_Z))
        return false;
    const QChar typed = key.text().isEmpty() ? QChar(u'a' + (key.key() - Qt::Key_A)) : key.text().at(0);
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* apply = ancestor->findChild<QPushButton*>(QString::fromLatin1(kUpdateKeysApplyName),
                                                         Qt::FindDirectChildrenOnly);
        if (!apply)
            continue;
        const QString text = apply->text();
        if (text.size() < 2 || text.at(0) != u'&' || text.at(1).toLower() != typed.toLower())
            return false;
        apply->click();
        return true;
    }
    return false;
}

// The character replaces the box's selection; the edit is stored.
void CUpdateAdjustingDiag::InsertCharacter(int row, QChar character)
{
    orvia::ui::CWideRichEdit* box = ValueBox(row);
    if (!box || box->window()->focusWidget() != box || box->isReadOnly())
        return;
    box->ReplaceSelection(QString(character));
}

// The canvas view takes the mode and the "TRNS" pane is lit while it is on.
void CUpdateAdjustingDiag::PropagateTranslateMode()
{
    if (CMfcglView* view = CanvasView())
        view->SetTranslateMode(m_nTranslateMode);
    if (auto* frame = orvia::Service<orvia::views::ITextEntryFrame>())
        frame->EnableTranslationPane(m_nTranslateMode >= kUpdateKeysTranslateOn);
}

} // namespace orvia::xmltemplates
