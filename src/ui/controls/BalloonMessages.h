#pragma once

// Balloon messages: self-closing help balloons (CBalloonMsgWnd) for the
// dialogs' information buttons and a message-box replacement.
//
// - ShowBalloonAt: a balloon pointing at `position` (null: near the cursor).
//   Called off the user-interface thread it is handed there and shown
//   later. Headless (no widgets application, or the prompt service runs
//   headless) nothing is shown: "Balloon: <title>: <text>" is logged on the
//   prompts' channel "MessageBox". True when the balloon was shown, queued or logged.
// - ShowBalloonMessage: points the balloon at the centre of `window`'s frame
//   (the halves truncated toward zero); without a window it has no position.
// - BalloonMessageBox: with balloon tips switched off in the system
//   (IsBalloonTipsEnabled), or without a window and without an active window
//   to point at, an ordinary prompt with the text only (the title is not
//   shown), whose answer is returned. Otherwise a balloon whose icon follows
//   the type's icon bits (IconForMessageBoxType) at the window's centre (the
//   active window's without one); answers IDOK.
// - IconForMessageBoxType: 0x40 gives 1 (information); else an icon field
//   (mask 0x30) of 0x30 gives 2 (warning); else 0x10 gives 3 (error); else 0
//   (so the question icon 0x20 shows no icon).
// - IsBalloonTipsEnabled: the DWORD "EnableBalloonTips" under the settings
//   key "Explorer\Advanced": false without that key; true when the value is
//   missing or not a DWORD; else whether it is not 0.
// - CloseAllBalloons: closes every balloon still open (user-interface
//   thread; the application's shutdown).
// - LoadScaledIcon: the standard information icon at the rectangle's size
//   into `icon`; kInvalidArgument (0x80070057) without an out pointer, else 0.

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

class QWidget;

namespace orvia::ui {

inline constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057u);
inline constexpr const char* kBalloonTipsKey = "Explorer\\Advanced";
inline constexpr const char* kBalloonTipsValue = "EnableBalloonTips";

bool ShowBalloonAt(const QString& title, const QString& text, const QPoint* position, int32_t icon);
bool ShowBalloonMessage(const QString& title, const QString& text, QWidget* window, int32_t icon);
int32_t BalloonMessageBox(uint32_t type, const QString& title, const QString& text, QWidget* window);
int32_t IconForMessageBoxType(uint32_t type);
bool IsBalloonTipsEnabled();
int32_t LoadScaledIcon(const QRect& rect, QIcon* icon);
void CloseAllBalloons();

} // namespace orvia::ui
