#pragma once

// CComposePassDlg: the play-out password dialog. In set mode the operator
// types the new password twice ("Set Compose Password"); when a password is
// already set, the current one must be typed first, so that nobody at the
// console replaces the lock unasked. An empty new password removes the
// lock. The password is stored only as its salted hash. In check mode the
// operator types the password that leaving play-out mode asks for.
//
// Take() runs the dialog's "OK" on the fields as they stand (the dialog's
// accept does the same in set mode; in check mode it closes with what was
// typed); the answer says what happened. User-interface thread only.

#include <QDialog>

class QLabel;
class QLineEdit;

class CComposePassDlg : public QDialog
{
public:
    enum class Mode { Set, Check };
    enum class Outcome { Stored, Cleared, Matches, WrongCurrent, Mismatch, WrongPassword };

    explicit CComposePassDlg(Mode mode, QWidget* parent = nullptr);

    Mode GetMode() const { return m_mode; }
    QLineEdit* CurrentField() const { return m_current; }
    QLineEdit* PasswordField() const { return m_password; }
    QLineEdit* ConfirmField() const { return m_confirm; }
    // The text the last refusal showed (empty when none).
    QString GetErrorText() const;

    // Checks the fields and, in set mode, stores (or clears) the password.
    Outcome Take();
    static bool Succeeded(Outcome outcome)
    {
        return outcome == Outcome::Stored || outcome == Outcome::Cleared || outcome == Outcome::Matches;
    }

    void accept() override;

private:
    void Refuse(const QString& text);

    Mode m_mode;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirm = nullptr;
    QLabel* m_error = nullptr;
};
