#pragma once

// IDbLinkDialog: the database link dialog of the asset browser's database,
// run modally on an image object's link (data source, table, field, record
// number, link flags: byte 0 enables the link, byte 1 is kept, byte 2 the
// decimal places, byte 3 numeric formatting). True on OK, with the values
// changed in place. An owner whose object shows no numbers clears
// `numericAllowed`: numeric formatting is then stored off.
//
// A service; without one the 2D object dialog's "&DB Link" stays disabled.
//
// Implemented by: src/assetbrowser/dblink/DbLinkDialogRunner.h, installed at start-up.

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
    bool numericAllowed = true;
};

class IDbLinkDialog
{
public:
    virtual ~IDbLinkDialog() = default;
    virtual bool Run(QWidget* parent, DbLinkValues& values) = 0;
};

} // namespace orvia::ui
