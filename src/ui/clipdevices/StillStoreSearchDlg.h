#pragma once

// CStillStoreSearchDlg: "Search By:", what a still-store listing is filtered
// by: author, title, category and, when its box is ticked, a date (stills
// updated on or after it). The caller loads its filter into the dialog, runs
// it, and on OK takes the filter the dialog makes; Cancel leaves the
// caller's filter as it was. User-interface thread only.

#include "devices/stillstore/StillStoreList.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QDateEdit;
class QLineEdit;

class CStillStoreSearchDlg : public QDialog
{
public:
    explicit CStillStoreSearchDlg(QWidget* parent = nullptr);

    // The filter's title, owner and category where set; its date (ticked)
    // when it has one.
    void LoadFilter(const orvia::stillstore::StillFilter& filter);
    // A picture filter from the dialog: empty texts are none, the date is
    // the picked day's start (local time) when ticked, else 0.
    orvia::stillstore::StillFilter MakeFilter() const;
    // "C&lear": no texts, no date.
    void OnClear();

    // Runs the dialog over `filter`; on OK replaces it and answers true.
    static bool EditFilter(QWidget* parent, orvia::stillstore::StillFilter* filter);

    QLineEdit* Author() const { return m_author; }
    QLineEdit* Title() const { return m_title; }
    QLineEdit* Category() const { return m_category; }
    QCheckBox* DateBox() const { return m_dateBox; }
    QDateEdit* DatePicker() const { return m_date; }

private:
    QLineEdit* m_author = nullptr;
    QLineEdit* m_category = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_dateBox = nullptr;
    QDateEdit* m_date = nullptr;
};
