#include "plugins/properties/GuidString.h"

#include <QUuid>

namespace orvia::plugins {

QString CreateGuidString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

} // namespace orvia::plugins
