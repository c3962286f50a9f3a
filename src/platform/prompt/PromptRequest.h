#pragma once

// What a prompt asks: its text, caption, buttons, icon and the answer it gets
// when nobody can be asked. Buttons, icons and answers keep the values of the
// message-box type flags and results that stored settings, logs, scripts and
// plug-ins use.

#include <QString>

#include <cstdint>

namespace orvia {

// Answers (the button pressed).
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

// Type flags, for callers that carry a message-box type word.
inline constexpr uint32_t MB_OK = 0x0;
inline constexpr uint32_t MB_OKCANCEL = 0x1;
inline constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr uint32_t MB_YESNO = 0x4;
inline constexpr uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr uint32_t MB_ICONHAND = 0x10;
inline constexpr uint32_t MB_ICONSTOP = MB_ICONHAND;
inline constexpr uint32_t MB_ICONERROR = MB_ICONHAND;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr uint32_t MB_ICONASTERISK = 0x40;
inline constexpr uint32_t MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr uint32_t MB_DEFBUTTON1 = 0x000;
inline constexpr uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr uint32_t MB_DEFBUTTON3 = 0x200;
inline constexpr uint32_t MB_TOPMOST = 0x40000;

enum class PromptButtons : uint32_t
{
    OK = MB_OK,
    OKCancel = MB_OKCANCEL,
    AbortRetryIgnore = MB_ABORTRETRYIGNORE,
    YesNoCancel = MB_YESNOCANCEL,
    YesNo = MB_YESNO,
    RetryCancel = MB_RETRYCANCEL,
};

enum class PromptIcon : uint32_t
{
    None = 0,
    Error = MB_ICONHAND,
    Question = MB_ICONQUESTION,
    Warning = MB_ICONEXCLAMATION,
    Information = MB_ICONASTERISK,
};

struct PromptRequest
{
    QString text;
    // Empty: the application's title.
    QString caption;
    PromptButtons buttons = PromptButtons::OK;
    PromptIcon icon = PromptIcon::None;
    // Which button has the focus when the prompt is shown (0 first).
    int defaultButton = 0;
    // The answer when the prompt cannot be shown (automation, headless,
    // suppressor, collector, no presenter). 0: the answer of the set's
    // cancelling key (see PromptRules.h).
    int32_t defaultAnswer = 0;
    // The text of a check box shown under the message ("&Don't show
    // again"); empty: no box. Unattended, the box stays clear.
    QString checkBoxText;

    // A request from a message-box type word (buttons, icon, default button).
    static PromptRequest FromType(const QString& text, uint32_t type, int32_t defaultAnswer = 0);
};

// What a prompt with a check box gives back.
struct PromptReply
{
    int32_t answer = 0;
    bool checkBoxTicked = false;
};

} // namespace orvia
