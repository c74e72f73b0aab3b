#pragma once
// Shows a TreeModel in a QTreeWidget: one item per node with a check box (no automatic tristate: a
// parent's box never follows its children) and bold type for bold nodes. A tick or untick by the user is
// written into the model and handed to the owner's cascade; what the cascade changed is then shown with
// the widget's signals blocked, so the cascade's own ticks raise no further cascade.
#include <QObject>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "app/TreeModel.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

class TreeWidgetAdapter : public QObject {
    Q_OBJECT

public:
    using Cascade = std::function<void(int node)>;
    TreeWidgetAdapter(QTreeWidget& view, TreeModel& model, Cascade cascade);

    // Replaces the widget's items by the model's nodes, the root opened and current: a user who reaches the
    // tree by keyboard sees the item Space ticks, at the top, where the tree is read from.
    void rebuild();
    // Shows the ticks and bold marks the model changed since the last showing.
    void showChanges();
    // Empties the model, fills it by `load` (a tree file's reading: it gives the texts of lines it left out)
    // and shows it. Each text left out is told by `tell` as a refusal of its line, and a failure of the
    // reading too, the nodes read before it shown; false after a failure.
    bool load(const std::function<std::vector<std::string>(TreeModel&)>& read,
              const std::function<void(const std::exception&)>& tell);

    QTreeWidgetItem* item(int node) const;

private:
    void itemChanged(QTreeWidgetItem* item, int column);
    void show(int node);

    QTreeWidget& view_;
    TreeModel& model_;
    Cascade cascade_;
    std::vector<QTreeWidgetItem*> items_;
};

}  // namespace velmora
