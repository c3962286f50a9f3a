#pragma once

// XmlRecordReader: records from an XML document. A record is each element
// named `recordName` anywhere in the document (in document order), or, with
// no name, each element child of the root. Its fields are its attributes,
// then its element children (the child's text); field names are taken in
// the order first met, and a record without a field has the empty value.
//
// The document is read without the network and without a document type:
// one that declares a DTD (and with it entities) is refused, so no entity
// is ever expanded and nothing outside the text is loaded.

#include "objects2d/data/DataRecordSet.h"

#include <QByteArray>
#include <QString>

class XmlRecordReader
{
public:
    // False with `error` set for a document that is not well-formed, has a
    // DTD or holds too many records; `records` is then unchanged.
    static bool Parse(const QByteArray& text, const QString& recordName, DataRecordSet* records, QString* error);
};
