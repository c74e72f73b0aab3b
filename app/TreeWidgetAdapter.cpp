/*
 * Mirrors a TreeModel in a QTreeWidget. rebuild makes one item per node, keeps the items in items_
 * by node number, and stores that number in each item's user role. A tick by the user comes back
 * through itemChanged into the model and then the cascade. showChanges then redraws only the nodes
 * the model reports as changed. Both rebuild and showChanges block the widget's signals while they
 * set check states.
 */
#include "app/TreeWidgetAdapter.h"

#include <QSignalBlocker>
#include <QTreeWidget>

#include "platform/errors/RunTimeError.h"

namespace velmora {

namespace {

constexpr int kNodeRole = Qt::UserRole;

}  // namespace

TreeWidgetAdapter::TreeWidgetAdapter(QTreeWidget& view, TreeModel& model, Cascade cascade)
    : QObject(&view), view_(view), model_(model), cascade_(std::move(cascade)) {
    connect(&view_, &QTreeWidget::itemChanged, this, &TreeWidgetAdapter::itemChanged);
}

bool TreeWidgetAdapter::load(const std::function<std::vector<std::string>(TreeModel&)>& read,
                             const std::function<void(const std::exception&)>& tell) {
    bool loaded = true;
    // The model is emptied before reading, so after a failure only the nodes read before it are
    // shown.
    model_.clear();
    try {
        // Each text about a skipped line is told as a refusal, and the load still counts as
        // successful.
        for (const std::string& text : read(model_)) tell(RunTimeError(err::InputRefused, text));
    } catch (const std::exception& e) {
        tell(e);
        loaded = false;
    }
    rebuild();
    return loaded;
}

void TreeWidgetAdapter::rebuild() {
    const QSignalBlocker blocker(view_);
    view_.clear();
    // items_ is sized to the model before the loop, so each parent's item is looked up among the
    // items already made.
    items_.assign(model_.size(), nullptr);
    QList<QTreeWidgetItem*> top;
    for (std::size_t n = 0; n < model_.size(); ++n) {
        const TreeModel::Node& node = model_.node(static_cast<int>(n));
        // Nodes without a parent become top-level items, which are added together after the loop.
        auto* item = node.parent == TreeModel::kNoNode ? new QTreeWidgetItem
                                                       : new QTreeWidgetItem(items_[static_cast<std::size_t>(node.parent)]);
        item->setText(0, QString::fromStdString(node.text));
        item->setData(0, kNodeRole, static_cast<int>(n));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        items_[n] = item;
        if (node.parent == TreeModel::kNoNode) top.append(item);
        show(static_cast<int>(n));
    }
    view_.addTopLevelItems(top);
    // Changes recorded so far are dropped, because every node has just been shown.
    model_.takeChanges();
    if (!top.isEmpty()) {
        top.front()->setExpanded(true);
        view_.setCurrentItem(top.front());
        view_.scrollToTop();
    }
}

void TreeWidgetAdapter::showChanges() {
    const QSignalBlocker blocker(view_);
    for (int n : model_.takeChanges()) show(n);
}

QTreeWidgetItem* TreeWidgetAdapter::item(int node) const {
    // A negative or out-of-range node gives nullptr.
    return node >= 0 && static_cast<std::size_t>(node) < items_.size() ? items_[static_cast<std::size_t>(node)] : nullptr;
}

void TreeWidgetAdapter::show(int n) {
    const TreeModel::Node& node = model_.node(n);
    QTreeWidgetItem* item = items_[static_cast<std::size_t>(n)];
    item->setCheckState(0, node.ticked ? Qt::Checked : Qt::Unchecked);
    QFont font = item->font(0);
    // The font is set again only when the bold state differs from the model's.
    if (font.bold() != node.bold) {
        font.setBold(node.bold);
        item->setFont(0, font);
    }
}

void TreeWidgetAdapter::itemChanged(QTreeWidgetItem* item, int column) {
    if (column != 0) return;
    const QVariant data = item->data(0, kNodeRole);
    if (!data.isValid()) return;
    const int n = data.toInt();
    const bool ticked = item->checkState(0) == Qt::Checked;
    // A check state that already matches the model does nothing, so the cascade runs only on a
    // real change.
    if (model_.node(n).ticked == ticked) return;
    model_.setTicked(n, ticked);
    if (cascade_) cascade_(n);
    showChanges();
}

}  // namespace velmora
