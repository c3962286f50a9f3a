#pragma once

// CMessageNumberField: the message-number bar of the canvas frame as the
// canvas document sees it (orvia::IMessageNumberBar through the bar's model
// CMessageNumberModel): the field shows the document's message number (or,
// in naming mode, the message name), and what the operator types there and
// confirms with Enter goes to the document as the number of the next record.
// The message folder, naming mode and search count are read afresh (the
// document's main frame) whenever the bar searches. User-interface thread
// only.

#include "document/message/MessageNumberModel.h"

#include <QObject>
#include <QPointer>

class CTimelineDoc;
class QLineEdit;

namespace orvia {

class CMessageNumberField : public QObject, public CMessageNumberModel
{
public:
    CMessageNumberField(QLineEdit* field, CTimelineDoc& document);

    // IMessageNumberBar: the field shows the text too, and the text a step
    // through the folder moves to.
    void SetText(const QString& text) override;
    bool NextFile(int32_t step) override;

private:
    void OnTyped();
    void ShowText();
    void ReadSettings();

    QPointer<QLineEdit> m_field;
    CTimelineDoc& m_document;
};

} // namespace orvia
