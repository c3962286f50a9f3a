#pragma once

// CMoveToMessageDialog: "Go To Message". OK reads the number the text
// starts with ("12ab" gives 12, text without digits 0) and closes only when
// the browser's message database holds a message of that number; otherwise
// "Message %d cannot be found in the database" and the dialog stays open.
// The caller then loads the page that holds the message.

#include <QDialog>

#include <cstdint>
#include <functional>

class QLineEdit;

namespace orvia::assetbrowser {

class CMoveToMessageDialog : public QDialog
{
public:
    // `exists` asks the window's message database for a number.
    using MessageExists = std::function<bool(int32_t number)>;
    CMoveToMessageDialog(QWidget* parent, MessageExists exists);

    int32_t MessageNumber() const { return m_number; }
    QLineEdit* NumberEdit() const { return m_edit; }
    void accept() override;

    // The number a text starts with, at most nine digits (0 for none).
    static int32_t LeadingMessageNumber(const QString& text);

private:
    MessageExists m_exists;
    QLineEdit* m_edit = nullptr;
    int32_t m_number = 0;
};

} // namespace orvia::assetbrowser
