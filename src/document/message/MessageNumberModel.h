#pragma once

// CMessageNumberModel: the text of the message-number bar and its stepping
// through the message folder's files (IMessageNumberBar). The bar shows a
// number or, in naming mode, a message name; ".orv" is never part of it.
//
// NextFile(step) loads the names of the folder's ".orv" files (in name
// order, without the extension) and then:
//   1. a bar naming an existing file moves `step` files on in name order,
//      wrapping at either end ("File %s exists");
//   2. else a bar of digits takes the first file whose name holds those
//      digits followed directly by a further digit ("Found %s in map");
//   3. else a number is counted up, keeping its leading zeros, until a
//      candidate names a file as in 1 or 2, at most the search count of
//      numbers past the start ("Searching for %s*..." on the status line,
//      "Searched from %d to %d in map");
//   4. else, with any files at all, the first one ("Search failed; chose
//      first file %s").
// The answer is true when the bar names an existing file afterwards. Log
// lines go to channel "Main".
//
// PreviousFile(count), the read-previous step:
//   1. a bar naming an existing file moves `count` files back, wrapping;
//   2. else the first file whose name begins with the bar's text (a bar of
//      digits: followed by no further digit);
//   3. else a number is counted down, keeping its leading zeros, trying each
//      candidate as in 1 and 2, while fewer than the search count of numbers
//      lie below the start and Escape is not pressed ("Searching for %s*...");
//   4. else, with any files at all, the last one.
//
// File names are in natural order (numbers inside names by value, case
// ignored). "HideFileExt" (our setting, off by default) says whether the
// names shown lose their ".orv"; the bar's text never carries it.

#include "document/ports/MessageNumberBar.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvia {

class CMessageNumberModel : public IMessageNumberBar
{
public:
    // `status` shows a status-line text (may be empty).
    CMessageNumberModel(QString folder, bool namedMode, int32_t searchCount,
                        std::function<void(const QString&)> status = {});

    const QString& GetText() const { return m_text; }
    // The bar's text; a trailing ".orv" is dropped.
    void SetText(const QString& text) override;
    void SetFolder(const QString& folder) { m_folder = folder; }
    void SetNamedMode(bool on) { m_namedMode = on; }
    void SetSearchCount(int32_t count) { m_searchCount = count; }

    // The bar's file name: in naming mode as shown; otherwise with
    // `addExtension` ".orv" appended when it holds none, without it every
    // ".orv" removed.
    QString GetMessageFileName(bool addExtension) const;
    QString GetMessagePath() const override;
    bool NextFile(int32_t step) override;
    bool PreviousFile(int32_t count) override;
    // Escape pressed: a downward search stops (may be empty).
    void SetEscapeQuery(std::function<bool()> escaped) { m_escaped = std::move(escaped); }
    void SetHideExtensions(bool on) { m_hideExtensions = on; }
    bool GetHideExtensions() const { return m_hideExtensions; }
    // A file name as the bar lists it: without ".orv" when extensions are hidden.
    QString GetDisplayName(const QString& name) const;
    // Whether the folder holds the message file of `name` (".orv" added).
    bool NamesAFile(const QString& name) const;
    // The folder's message names in name order (loaded by NextFile).
    const QStringList& GetFileNames() const { return m_names; }

private:
    void LoadFileNames();
    bool StepFrom(const QString& text, int32_t step);
    bool FindByDigits(const QString& digits);
    bool CountUp(int32_t step);
    bool FindByPrefix(const QString& text);
    bool CountDown();

    QString m_folder;
    bool m_namedMode = false;
    int32_t m_searchCount = 10;
    std::function<void(const QString&)> m_status;
    std::function<bool()> m_escaped;
    bool m_hideExtensions = false;
    QString m_text;
    QStringList m_names;
};

} // namespace orvia
