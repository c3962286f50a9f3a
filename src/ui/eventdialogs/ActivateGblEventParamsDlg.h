#pragma once

// CActivateGblEventParamsDlg: the parameter panel of an external Activation
// event (10027): the description pattern of the messages and the pattern of
// their transitions, each with its match ("Exact Match", "Begins With:",
// "Ends With:", "Contains:"; enabled only while its pattern is not empty),
// and the outputs it acts on ("Current Frame Buffer" or "All Frame
// Buffers"). Every change is stored into the event at once, each text as
// typed. User-interface thread only.

#include <QWidget>

#include <array>

class CPBEGlobalActivation;
class QGroupBox;
class QLineEdit;
class QRadioButton;

class CActivateGblEventParamsDlg : public QWidget
{
public:
    static constexpr int kMatchKinds = 4;
    using MatchButtons = std::array<QRadioButton*, kMatchKinds>;

    explicit CActivateGblEventParamsDlg(QWidget* parent = nullptr);

    // Loads `event`; false, and nothing edited, without an event.
    bool SetEvent(CPBEGlobalActivation* event);

    QLineEdit* DescriptionField() const { return m_description; }
    QLineEdit* TransitionField() const { return m_transition; }
    const MatchButtons& DescriptionMatch() const { return m_descriptionMatch; }
    const MatchButtons& TransitionMatch() const { return m_transitionMatch; }
    QRadioButton* CurrentOutputButton() const { return m_current; }
    QRadioButton* AllOutputsButton() const { return m_all; }

private:
    QGroupBox* BuildMatch(const QString& title, MatchButtons& buttons, bool description);
    // The event's values into the controls, without storing them again.
    void ShowEvent();
    void EnableMatches();

    CPBEGlobalActivation* m_event = nullptr; // not owned
    QLineEdit* m_description = nullptr;
    QLineEdit* m_transition = nullptr;
    MatchButtons m_descriptionMatch{};
    MatchButtons m_transitionMatch{};
    QRadioButton* m_current = nullptr;
    QRadioButton* m_all = nullptr;
};
