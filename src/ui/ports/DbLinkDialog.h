#pragma once

// IDbLinkDialog: the database link dialog of the asset browser's database,
// run modally on an image object's link (data source, table, field, record
// number, link flags: the low byte enables the link). True on OK, with the
// values changed in place.
//
// A service; without one the 2D object dialog's "&DB Link" stays disabled.
//
// Implemented by: the asset browser and its database, not built yet

#include <QString>

#include <cstdint>

class QWidget;

namespace orvia::ui {

struct DbLinkValues
{
    QString dataSource;
    QString table;
    QString field;
    int32_t recordNumber = 1;
    uint32_t linkFlags = 0;
};

class IDbLinkDialog
{
public:
    virtual ~IDbLinkDialog() = default;
    virtual bool Run(QWidget* parent, DbLinkValues& values) = 0;
};

} // namespace orvia::ui
