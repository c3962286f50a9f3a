#pragma once

// CDlgLeSwap: "Choose Destination", the choice of the frame buffer (1 to
// 4) the current output swaps with. Buttons "&1" to "&4" choose destination
// 0 to 3; the lower-case letters 'a' to 'd' choose the same when that
// destination is enabled (upper case, digits and disabled letters do
// nothing). The dialog ends with the choice as its result; Cancel, Escape
// and the close box end it with -1 and leave the choice at -1. The caller
// reads Choice(), not the result.

#include <QDialog>

#include <array>
#include <cstdint>

class QPushButton;

class CDlgLeSwap : public QDialog
{
public:
    static constexpr int32_t kDestinations = 4;
    static constexpr int32_t kNoChoice = -1;

    explicit CDlgLeSwap(QWidget* parent = nullptr);

    // Copies the four enable flags (null leaves them) and enables the buttons.
    void SetEnabled(const std::array<bool, kDestinations>* flags);
    int32_t Choice() const { return m_choice; }
    QPushButton* Button(int32_t destination) const { return m_buttons[static_cast<size_t>(destination)]; }
    QPushButton* CancelButton() const { return m_cancel; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose(int32_t destination);

    int32_t m_choice = kNoChoice;
    std::array<bool, kDestinations> m_enabled{true, true, true, true};
    std::array<QPushButton*, kDestinations> m_buttons{};
    QPushButton* m_cancel = nullptr;
};
