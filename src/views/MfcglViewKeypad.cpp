// The canvas view's message-number entry on the numeric keypad: each digit
// pushes onto the canvas's message number (eight digits at most: a ninth
// pushes the first out), the keypad's decimal point clears it, and the
// keypad's Enter reads the message of the number typed (OnChar). With
// alphanumeric message names on, the digits build the message's title the
// same way. After a read the next digit starts a new number.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/MessageFrame.h"
#include "scene/ports/MacroRecording.h"

namespace {

constexpr uint32_t kKeypadEnterCode = 13;
constexpr int32_t kKeypadNumberModulo = 100000000;
constexpr int32_t kKeypadTitleLength = 8;

} // namespace

void CMfcglViewCommands::OnKeypadCommand(CMfcglView& view, uint32_t command)
{
    using namespace orvia::cmd;
    struct DigitRow
    {
        uint32_t command;
        char16_t code;
    };
    static constexpr DigitRow kDigits[] = {
        {ID_KEYPAD_DIGIT_0, u'0'}, {ID_KEYPAD_DIGIT_1, u'1'}, {ID_KEYPAD_DIGIT_2, u'2'},
        {ID_KEYPAD_DIGIT_3, u'3'}, {ID_KEYPAD_DIGIT_4, u'4'}, {ID_KEYPAD_DIGIT_5, u'5'},
        {ID_KEYPAD_DIGIT_6, u'6'}, {ID_KEYPAD_DIGIT_7, u'7'}, {ID_KEYPAD_DIGIT_8, u'8'},
        {ID_KEYPAD_DIGIT_9, u'9'}, {ID_KEYPAD_ENTRY_CLEAR, kKeypadEnterCode},
        {ID_KEYPAD_ENTRY_CLEAR_ALTERNATE, kKeypadEnterCode},
    };
    for (const DigitRow& row : kDigits) {
        if (row.command == command) {
            view.TypeMessageNumber(row.code);
            return;
        }
    }
}

// '0' to '9' push a digit onto the canvas's message number (or title,
// with alphanumeric names), eight digits at most; 13 clears it.
void CMfcglView::TypeMessageNumber(char16_t code)
{
    CTimelineDoc* document = m_state->document;
    const bool digit = code >= u'0' && code <= u'9';
    if (!document || (!digit && code != kKeypadEnterCode))
        return;
    const bool restart = document->IsNumberEntryRestart();
    document->SetNumberEntryRestart(false);
    if (document->Frame().IsNamedMessageMode()) {
        QString title = restart ? QStringLiteral("0") : document->GetMessageDescription();
        if (!digit)
            title = QStringLiteral("0");
        else if (title == QStringLiteral("0") || title.isEmpty())
            title = QString(QChar(code));
        else
            title += QChar(code);
        document->OnMessageNumberTyped(title.right(kKeypadTitleLength));
    } else {
        const int64_t number = restart ? 0 : document->GetMessageNumber();
        document->SetMessageNumber(digit ? static_cast<int32_t>((number * 10 + (code - u'0')) % kKeypadNumberModulo) : 0);
    }
    document->SetMessageNumberTyped(orvia::IsMacroRecording());
}
