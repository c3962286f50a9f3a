#pragma once

// IDbLinkDialog: the database link dialog of the asset browser's database,
// run modally on an object's link (data source, table, field, record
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
#include <functional>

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

// A run for the 2D text template bar ("apply mode"): the dialog shows the
// owner's template number and an "&Apply" button; every store (Apply, and
// OK) hands the link to `applied` at once, so that Cancel after an Apply
// keeps what was applied. Its template stepper asks `stepped` to move the
// owner to its previous or next template, whose link and number it
// answers (false: there is none); the dialog then edits that link.
struct DbLinkApplyMode
{
    int32_t templateNumber = 0;
    std::function<void(const DbLinkValues& values)> applied;
    std::function<bool(bool forwards, DbLinkValues* link, int32_t* templateNumber)> stepped;
};

class IDbLinkDialog
{
public:
    virtual ~IDbLinkDialog() = default;
    virtual bool Run(QWidget* parent, DbLinkValues& values) = 0;
    // Run in apply mode; an implementation without one runs the plain dialog.
    virtual bool RunApplying(QWidget* parent, DbLinkValues& values, const DbLinkApplyMode& mode)
    {
        (void)mode;
        return Run(parent, values);
    }
};

} // namespace orvia::ui
