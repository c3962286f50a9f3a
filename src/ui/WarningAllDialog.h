#pragma once

// CWarningAllDialog: the "Warning" box with a "&Skip Warnings" check box:
// the text, an optional hyperlink, and up to three buttons labelled by the
// box's message-box type (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/
// Cancel, 4 Yes/No, 5 Retry/Cancel). A button ends the box with its result
// code (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No); Enter
// ends it with 1.
//
// The check box starts from the caller's skip flag, or without one from
// "SkipWarnings" of the profile section "VNXFNTSaveOptions". A tick changes
// only the caller's flag when there is one; otherwise it goes to the
// profile value through the skip hook.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class CRegistryStore;

namespace orvia::ui {

class CWarningAllDialog : public QDialog
{
public:
    static constexpr int32_t kButtons = 3;
    // The shared skip-warnings value: the profile's, and the legacy translator's copy of it.
    using SkipHook = std::function<void(int32_t skip)>;

    CWarningAllDialog(QWidget* parent, const QString& text, uint8_t* externalSkip, int32_t type,
                      CRegistryStore& store, SkipHook skipHook = {});

    // The result code of button 1 to 3 for a type (0: no such button).
    static int32_t GetButtonResult(int32_t type, int32_t button);
    // The label of a result code ("&OK" ...; empty for 0).
    static QString GetButtonLabel(int32_t result);

    void SetHyperlink(const QString& label, const QString& target);
    void SetCheckLabel(const QString& text);
    bool IsSkipChecked() const;

    QPushButton* Button(int32_t button) const;
    QCheckBox* SkipBox() const { return m_skipBox; }
    QLabel* Hyperlink() const { return m_link; }

private:
    void OnSkipClicked();

    uint8_t* m_externalSkip = nullptr;
    SkipHook m_skipHook;
    QLabel* m_text = nullptr;
    QLabel* m_link = nullptr;
    QCheckBox* m_skipBox = nullptr;
    std::array<QPushButton*, kButtons> m_buttons{};
};

} // namespace orvia::ui
