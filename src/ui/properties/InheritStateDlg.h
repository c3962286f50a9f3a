#pragma once

// CInheritStateDlg: "Inherit State Configuration": which animated attributes
// the nodes take over when their active transition starts (the inherited
// attribute list of each node's active transformation). "Available
// Attributes" lists every attribute the nodes' states hold at their
// transformation's start, each name once; "Inherited Attributes" starts with
// the nodes' lists joined. ">" and ">>" add (never a second copy), "<" and
// "<<" remove. OK gives every node the right-hand list, in its order;
// Cancel changes nothing. User-interface thread only.

#include <QDialog>

#include <cstdint>
#include <map>
#include <vector>

class CNode;
class QListWidget;
class QPushButton;

class CInheritStateDlg : public QDialog
{
public:
    CInheritStateDlg(std::vector<CNode*> nodes, QWidget* parent = nullptr);

    void accept() override;

    QListWidget* AvailableList() const { return m_available; }
    QListWidget* InheritedList() const { return m_inherited; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* AddAllButton() const { return m_addAll; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* RemoveAllButton() const { return m_removeAll; }

private:
    void Fill();
    // Appends the name to "Inherited Attributes" unless it is there.
    void Inherit(const QString& name);

    std::vector<CNode*> m_nodes; // the caller's nodes, not owned
    std::map<QString, int32_t> m_ids;
    QListWidget* m_available = nullptr;
    QListWidget* m_inherited = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_addAll = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
};
