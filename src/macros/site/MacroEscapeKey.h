#pragma once

// CMacroEscapeKey: the Escape key while a macro statement runs. It filters
// every key press of the application (installed on the Qt application
// object while registered); Escape becomes the abort request: the
// callback runs, which stops the statement with "Macros Exiting" and
// closes the prompts the running thread has open. Registrations nest: the
// filter comes off when the outermost statement ends.

#include <QObject>

#include <functional>

namespace orvia::macros {

class CMacroEscapeKey : public QObject
{
public:
    explicit CMacroEscapeKey(std::function<void()> onEscape);
    ~CMacroEscapeKey() override;

    // True when this registration installed the filter (the first one).
    bool Register();
    void Unregister();
    int RegistrationCount() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onEscape;
    int m_count = 0;
    bool m_installed = false;
};

} // namespace orvia::macros
