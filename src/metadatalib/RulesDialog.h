#pragma once

// CRulesDialog: the metadata library's rules dialog for one element. One
// row per rule: its type, the tag it reads ("namespace:tag"), the value it
// compares with or the destination it pushes to (the scene's update
// destinations are offered by label; a typed text stands for itself), and
// whether it validates. "Add" appends a rule, "Remove" deletes the current
// one; OK keeps the rules whose tag is not empty.

#include "metadatalib/MetadataRules.h"
#include "metadatalib/MetadataStore.h"

#include <QDialog>

#include <vector>

class QTableWidget;

namespace orvia::metadata {

class CRulesDialog : public QDialog
{
public:
    enum Column : int { kTypeColumn, kTagColumn, kValueColumn, kValidationColumn, kColumnCount };

    CRulesDialog(const QString& elementName, const StoredRules& rules,
                 const std::vector<RuleDestination>& destinations, QWidget* parent = nullptr);

    // The rules as the rows give them.
    StoredRules Rules() const;
    QTableWidget* Table() const { return m_table; }
    // Appends a row (the "Add" button), a push rule with an empty tag.
    void AddRule(const StoredRule& rule);
    void RemoveCurrentRule();

    // The dialog's name for a rule type ("" for an unknown one).
    static QString TypeName(int32_t type);

private:
    QTableWidget* m_table = nullptr;
    std::vector<RuleDestination> m_destinations;
};

} // namespace orvia::metadata
