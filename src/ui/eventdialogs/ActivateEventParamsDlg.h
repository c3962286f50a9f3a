#pragma once

// CActivateEventParamsDlg: the parameter panel of an Activation event
// (10003): the transitions of the scene that the event does not start yet
// ("Available Transitions"), those it starts ("Transitions to Activate"),
// and one button that moves the selected name across, reading "&Add >>" or
// "<< &Remove" by the list last selected in and hidden while that list is
// empty. Every move is written into the event at once and, while a macro
// is recorded, recorded as a SetParam statement on the event. User-interface
// thread only.

#include <QString>
#include <QWidget>

class CPBEActivation;
class CPlaybackEvent;
class CSceneGraph;
class QListWidget;
class QPushButton;

class CActivateEventParamsDlg : public QWidget
{
public:
    explicit CActivateEventParamsDlg(QWidget* parent = nullptr);

    // Shows `event` with the transitions of `scene` as candidates. False,
    // lists empty, without an event or a scene; the panel then does nothing.
    bool SetEvent(CPBEActivation* event, CSceneGraph* scene);

    // The statement recorded for a move: the event's kind and key frame (0
    // when it has none), "Add.Activation" or "Del.Activation" and the name
    // as a script string literal.
    static QString MacroLine(const CPlaybackEvent& event, bool added, const QString& name);

    // The controls, for the operator's clicks in tests.
    QListWidget* AvailableList() const { return m_available; }
    QListWidget* ChosenList() const { return m_chosen; }
    QPushButton* MoveButton() const { return m_move; }

protected:
    // The event shown (null: none) and the scene whose transitions it may
    // start; the lists filled from them.
    void ShowEvent(CPlaybackEvent* event, CSceneGraph* scene);
    CPlaybackEvent* Event() const { return m_event; }
    // The event's transition list: read, added to, removed from.
    virtual QStringList Chosen() const;
    virtual void Add(const QString& name);
    virtual void Remove(const QString& name);

private:
    // Both lists from the event and the scene; the button hidden.
    void Fill();
    // The button for a selection in `list`: `text` while it holds items.
    void ShowButtonFor(QListWidget* list, const QString& text);
    void OnMove();

    CPlaybackEvent* m_event = nullptr; // not owned
    CSceneGraph* m_scene = nullptr;    // not owned
    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
    QPushButton* m_move = nullptr;
};
