#pragma once

// CSceneListDlg: the small modal name picker "Select An Object Texture"
// (dialog 433): one editable list of names (the scene's possible source
// nodes), OK and Cancel. The names, the initial choice and an optional
// screen position are set before it runs; the choice is read after OK.
//
// On OK a name picked from the list becomes the choice; a typed name that
// is not in the list keeps the initial choice, and an emptied text clears
// it. A double click in the list is OK. At most 100 characters are typed
// or taken.

#include <QDialog>
#include <QRect>
#include <QStringList>

class QComboBox;

namespace orvia::ui {

class CSceneListDlg : public QDialog
{
public:
    static constexpr int kDialogId = 433;
    static constexpr int kNameLimit = 100;

    // An empty caption keeps "Select An Object Texture".
    explicit CSceneListDlg(const QString& caption = {}, QWidget* owner = nullptr);

    void SetNames(const QStringList& names);
    void SetChoice(const QString& choice);
    // Left and top not negative: the dialog opens there (screen coordinates).
    void SetPosition(const QRect& place) { m_place = place; }
    const QString& Choice() const { return m_choice; }
    QComboBox& List() const { return *m_list; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_list;
    QString m_choice;
    QRect m_place{-1, -1, 0, 0};
};

} // namespace orvia::ui
