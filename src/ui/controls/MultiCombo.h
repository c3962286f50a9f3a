#pragma once

// CMultiCombo: an editable combo box that takes several entries at once:
// text pasted into its edit field is split into lines, each line an entry
// (the paste itself does not reach the field), and a single text file
// dropped on the field adds each of its non-empty lines. Afterwards the
// owner hears of the new entries (SetOnEntriesAdded). Two or more dropped
// files, or a path longer than 260 characters, add nothing; a file that
// cannot be read adds nothing. User-interface thread only.

#include <QComboBox>
#include <QStringList>

#include <functional>

class QByteArray;

namespace orvia::ui {

class CMultiCombo : public QComboBox
{
public:
    static constexpr int kMostDroppedPathLength = 260;

    explicit CMultiCombo(QWidget* parent = nullptr);

    void SetOnEntriesAdded(std::function<void()> added) { m_onAdded = std::move(added); }

    // A paste of `text`: its lines become entries; the number added.
    int PasteText(const QString& text);
    // Files dropped on the edit field; the number of entries added.
    int DropFiles(const QStringList& paths);

    // The lines of a paste: split at line feeds, a carriage return before
    // the feed dropped, the text after the last feed kept when not empty.
    static QStringList PastedLines(const QString& text);
    // The lines of a dropped file: its non-empty lines, carriage returns
    // at their ends dropped.
    static QStringList FileLines(const QByteArray& contents);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int AddEntries(const QStringList& lines);

    std::function<void()> m_onAdded;
};

} // namespace orvia::ui
