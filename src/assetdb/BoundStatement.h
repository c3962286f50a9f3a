#pragma once

// A statement with "?" in place of every value and the values in the order
// of their places.

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace orvia::assetdb {

struct BoundStatement
{
    QString text;
    QVariantList values;

    bool IsEmpty() const { return text.isEmpty(); }
    // Appends `more` (text and values).
    void Append(const BoundStatement& more)
    {
        text += more.text;
        values += more.values;
    }
};

} // namespace orvia::assetdb
