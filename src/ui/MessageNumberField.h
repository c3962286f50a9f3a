#pragma once

// CMessageNumberField: the message-number bar of the canvas frame as the
// canvas document sees it (orvia::IMessageNumberBar through the bar's model
// CMessageNumberModel): the field shows the document's message number (or,
// in naming mode, the message name), and what the operator types there and
// confirms with Enter goes to the document as the number of the next record.
// The field shows its text centred in bold letters fitted to its width.
// The message folder, naming mode and search count are read afresh (the
// document's main frame) whenever the bar searches. A read of the current
// number that starts before the operator's Enter reaches the field (the
// keypad's Enter, which the main frame sees first) takes the typed text
// first (CommitTypedText). User-interface thread
// only.

#include "document/message/MessageNumberModel.h"

#include <QFont>
#include <QObject>
#include <QPointer>

#include <cstdint>

class CTimelineDoc;
class QLineEdit;

namespace orvia {

class CMessageNumberField : public QObject, public CMessageNumberModel
{
public:
    // Follows a name that names no message file.
    static constexpr QChar kNotAFileMark = u'*';

    CMessageNumberField(QLineEdit* field, CTimelineDoc& document);

    // IMessageNumberBar: the field shows the text too, and the text a step
    // through the folder moves to.
    void SetText(const QString& text) override;
    bool NextFile(int32_t step) override;
    // The read-previous step back; Escape stops its downward search.
    bool PreviousFile(int32_t count) override;
    // The field's text, when the operator has changed it since it was last
    // confirmed or shown, goes to the document as Enter in the field would.
    bool CommitTypedText() override;
    // The field's text colour (a 0x00BBGGRR value, as the colour records
    // keep it), repainted at once; false without the field.
    bool SetTextColour(uint32_t colour);

    // The bar's lettering: the status-bar font in bold, its pixel size
    // raised to 27 (a name) or 30 (a number) less the status-bar font's
    // own, and made smaller still while the text is at least as wide as
    // `width`, so that it fits.
    static QFont FittedFont(const QFont& statusFont, const QString& text, int width, bool namedMode);

protected:
    // The field's lettering follows its width.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTyped();
    // The field holds text the operator changed since it was last confirmed
    // or since the bar last showed the document's text.
    bool HasTypedText() const;
    void ShowText();
    // What the field shows: the bar's text, in naming mode followed by the
    // not-a-file mark when no message file has that name.
    QString ShownText();
    void FitText();
    void ReadSettings();

    QPointer<QLineEdit> m_field;
    CTimelineDoc& m_document;
    bool m_edited = false; // typed since the last confirm or show
    QString m_shown;       // the text the bar showed last
};

} // namespace orvia
