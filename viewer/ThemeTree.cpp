/*
 * Builds and maintains the theme tree: two fixed roots, map layers and tables, whose children
 * carry a key, a file path and an image key in item data roles. ThemeLst_Set adds a node by
 * recording every existing child, clearing the tree, recreating the roots, inserting the new node
 * first under its root and re-adding the recorded nodes in their old order and check state.
 * tvwNodeCheck runs after each insertion to carry a node's check mark down to its descendants and
 * its check and bold marks up to its ancestors. Tree signals are blocked around these edits so
 * they do not re-enter the check handling.
 */
#include "viewer/ThemeTree.h"

#include <QSignalBlocker>
#include <cmath>
#include <QTreeWidget>
#include <exception>
#include <functional>
#include <vector>

#include "platform/errors/RunTimeError.h"
#include "platform/map/CompanionFile.h"
#include "platform/map/MapView.h"
#include "platform/ui/UiService.h"
#include "viewer/PictureSurface.h"
#include "viewer/clsLegendRenderer.h"
#include "viewer/frmMapMain.h"

namespace velmora::viewer {

QString nodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, role::Key).toString() : QString(); }

std::string nodePath(const QTreeWidgetItem* node) {
    return node ? node->data(0, role::Path).toString().toStdString() : std::string();
}

bool isChecked(const QTreeWidgetItem* node) { return node->checkState(0) == Qt::Checked; }
bool isBold(const QTreeWidgetItem* node) { return node->font(0).bold(); }

// A layer is only a direct child of the map root; the roots themselves and deeper nodes are not.
bool isLayerNode(const QTreeWidgetItem* node) {
    return node && node->parent() && nodeKey(node->parent()) == kMapRootKey;
}

bool isTableNode(const QTreeWidgetItem* node) {
    return node && node->parent() && nodeKey(node->parent()) == kTableRootKey;
}

// Linear search of the top-level items by key; nullptr when no root carries it, as before addRoots
// has run.
QTreeWidgetItem* root(QTreeWidget* tree, const QString& key) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (nodeKey(tree->topLevelItem(i)) == key) return tree->topLevelItem(i);
    return nullptr;
}

void setChecked(QTreeWidgetItem* node, bool checked) { node->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked); }

void setBold(QTreeWidgetItem* node, bool bold) {
    // Starts from the item's current font so only the bold flag changes.
    QFont f = node->font(0);
    if (f.bold() == bold) return;
    f.setBold(bold);
    node->setFont(0, f);
}

namespace {

// A node whose name shows whole in its tooltip: the tree is narrow and a long layer name is cut.
class NamedNode : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Tooltip requests answer with the display text, so a cut-off name shows whole on hover; every
    // other role passes through.
    QVariant data(int column, int role) const override {
        return role == Qt::ToolTipRole ? QTreeWidgetItem::data(column, Qt::DisplayRole)
                                       : QTreeWidgetItem::data(column, role);
    }
};

QTreeWidgetItem* newNode(const QString& key, const QString& path, const QString& text, const QString& imageKey) {
    auto* node = new NamedNode(QStringList{text});
    // Checkable, but no automatic tristate: the cascade sets every mark itself.
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    node->setData(0, role::Key, key);
    node->setData(0, role::Path, path);
    node->setData(0, role::ImageKey, imageKey);
    // Giving an explicit check state is what makes the check box appear; an item without one shows
    // none.
    node->setCheckState(0, Qt::Unchecked);
    return node;
}

}  // namespace

QIcon nodeIcon(const QTreeWidgetItem* node, const ThemeImages& images) {
    // Layers take their image from the drawn swatches, every other node from the fixed images; an
    // unknown image key gives an empty icon.
    const auto& from = isLayerNode(node) ? images.swatches : images.fixed;
    const auto it = from.find(node->data(0, role::ImageKey).toString());
    return it == from.end() ? QIcon() : QIcon(QPixmap::fromImage(it->second));
}

void addRoots(QTreeWidget* tree, const ThemeImages& images) {
    const QSignalBlocker blocker(tree);
    for (const auto& [key, text] : {std::pair{kMapRootKey, kMapRootText}, std::pair{kTableRootKey, kTableRootText}}) {
        // A root's image key is its own key and its path is empty.
        QTreeWidgetItem* r = newNode(key, QString(), text, key);
        tree->addTopLevelItem(r);
        r->setIcon(0, nodeIcon(r, images));
        r->setExpanded(true);
    }
}

QTreeWidgetItem* addNode(QTreeWidgetItem* parent, int index, const QString& key, const QString& path,
                         const QString& text, const QString& imageKey, const ThemeImages& images) {
    QTreeWidgetItem* node = newNode(key, path, text, imageKey);
    parent->insertChild(index, node);
    // The icon is set only after insertion because nodeIcon tells a layer by its parent, which a
    // detached item does not have yet.
    node->setIcon(0, nodeIcon(node, images));
    return node;
}

}  // namespace velmora::viewer

namespace velmora::modCommon {

using namespace velmora::viewer;

// Raised once per added node and used as a three-digit key prefix, so adding the same file twice
// still gives distinct keys: the fifth addition of "a.dbf" is keyed "005a.dbf".
int ThemeKeyCounter = 0;

namespace {

// Prefers the main window that owns the tree, then the registered main window, and otherwise
// raises error 91.
frmMapMain* windowOf(QTreeWidget* tree) {
    if (auto* w = qobject_cast<frmMapMain*>(tree->window())) return w;
    if (frmMapMain* w = frmMapMain::instance()) return w;
    throw RunTimeError(91, "Object variable or With block variable not set");
}

// The table of a layer: found whatever its letter case, else the shapefile's path with "dbf" for its last
// three characters.
QString layerTablePath(const std::string& shapePath) {
    const std::string found = map::companionFile(shapePath, ".dbf");
    if (!found.empty()) return QString::fromStdString(found);
    const QString p = QString::fromStdString(shapePath);
    // Replaces the last three characters: "ROADS.SHP" gives "ROADS.dbf"; a path shorter than three
    // characters becomes just "dbf".
    return p.left(std::max<qsizetype>(0, p.size() - 3)) + "dbf";
}

struct RecordedNode {
    QString root, key, path, text, imageKey;
    bool checked;
};

}  // namespace

QImage layerSwatch(frmMapMain& w, const std::string& layerName, int left, int top) {
    PictureSurface& surface = *w.Picture1;
    // The shared picture surface is cleared so the swatch is drawn alone on it.
    surface.clear();
    clsLegendRenderer renderer;
    renderer.setPictureBox(&surface);
    constexpr int side = 13;
    renderer.setRendererHeight(side);
    renderer.setRendererWidth(side);
    const std::shared_ptr<map::MapLayer> layer = w.MainMap->layerByName(layerName);
    // A layer name the map does not know raises the subscript-out-of-range error, which the
    // caller's box reports.
    if (!layer) throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range");
    const map::Symbol symbol = layer->symbol();
    renderer.AddEntry(false, &symbol, top, left);
    // The tree shows the swatch at the size it was drawn: the icon is the part of the surface about the
    // swatch's middle, not the whole surface shrunk (which made a marker smaller than the map draws it).
    const QSize icon = w.tvwThemeList->iconSize();
    // Left and top are in twips, the side in pixels, so the swatch's centre is left /
    // TwipsPerPixel + 6.5; were TwipsPerPixel 15, left 60 would give 4 + 6.5, floored to 10.
    const int middleX = static_cast<int>(std::floor(left / TwipsPerPixel + side / 2.0));
    const int middleY = static_cast<int>(std::floor(top / TwipsPerPixel + side / 2.0));
    // With a 16 by 16 icon and a centre at 10, the copy starts at pixel 2; any part outside the
    // surface comes back filled with zeros.
    return surface.image().copy(middleX - icon.width() / 2, middleY - icon.height() / 2, icon.width(), icon.height());
}

void ThemeLst_Set(QTreeWidget* tree, const std::string& path, const std::string& text, const std::string& kind) {
    try {
        frmMapMain& w = *windowOf(tree);
        // Clearing the tree deletes every item, so each child of both roots is first recorded in
        // order with its key, path, text, image key and check mark.
        std::vector<RecordedNode> recorded;
        for (const QString& rootKey : {kMapRootKey, kTableRootKey})
            if (QTreeWidgetItem* r = root(tree, rootKey))
                for (int i = 0; i < r->childCount(); ++i) {
                    const QTreeWidgetItem* c = r->child(i);
                    recorded.push_back({rootKey, nodeKey(c), c->data(0, role::Path).toString(), c->text(0),
                                        c->data(0, role::ImageKey).toString(), isChecked(c)});
                }
        // Every node is made afresh: one still held for a drag would be gone.
        w.ClearDrag();
        {
            const QSignalBlocker blocker(tree);
            // Blocked so that deleting the items sends no change or selection signals to the
            // tree's handlers.
            tree->clear();
        }
        addRoots(tree, w.ImageList4);
        ++ThemeKeyCounter;
        // Kind "SH" marks a layer, keyed by its table's path; any other kind is keyed by the path
        // as given and must equal a root's key, else error 35601.
        const bool layer = kind == "SH";
        const QString keyPath = layer ? layerTablePath(path) : QString::fromStdString(path);
        const QString key = QStringLiteral("%1").arg(ThemeKeyCounter, 3, 10, QLatin1Char('0')) + keyPath;
        const QString name = QString::fromStdString(text);
        QTreeWidgetItem* parent = root(tree, QString::fromStdString(kind));
        if (!parent) throw RunTimeError(35601, "Element not found");
        QTreeWidgetItem* node;
        {
            const QSignalBlocker blocker(tree);
            // The new node goes first under its root and starts checked; the cascade then marks
            // its relatives.
            node = addNode(parent, 0, key, keyPath, name, layer ? name : kTableImageKey, w.ImageList4);
            setChecked(node, true);
        }
        tvwNodeCheck(tree, node);
        if (layer) {
            // Drawn after insertion and stored under the layer's name, which is the node's image
            // key, so re-added layers later find their swatch by the same key.
            w.ImageList4.swatches[name] = layerSwatch(w, text, 60, 60);
            const QSignalBlocker blocker(tree);
            node->setIcon(0, nodeIcon(node, w.ImageList4));
        }
        // Recorded nodes follow the new one in their old order, each pushed through tvwNodeCheck
        // so the parents' check and bold marks are rebuilt from scratch.
        for (const RecordedNode& r : recorded) {
            QTreeWidgetItem* formerRoot = root(tree, r.root);
            QTreeWidgetItem* again;
            {
                const QSignalBlocker blocker(tree);
                again = addNode(formerRoot, formerRoot->childCount(), r.key, r.path, r.text, r.imageKey, w.ImageList4);
                setChecked(again, r.checked);
            }
            tvwNodeCheck(tree, again);
        }
    } catch (const std::exception& e) {
        ui::showError(e, "Error: modMbCommon (ThemeLst_Set)");
    }
}

void tvwNodeCheck(QTreeWidget* tree, QTreeWidgetItem* node) {
    try {
        if (!node) return;
        const QSignalBlocker blocker(tree);
        const bool c = isChecked(node);
        // Only a node with children takes the bold mark; a leaf keeps its weight.
        if (node->childCount() > 0) setBold(node, c);
        // Four levels down get the mark; three levels down, those with children of their own the bold mark.
        std::function<void(QTreeWidgetItem*, int)> down = [&](QTreeWidgetItem* item, int depth) {
            for (int i = 0; i < item->childCount(); ++i) {
                QTreeWidgetItem* child = item->child(i);
                setChecked(child, c);
                if (depth <= 3 && child->childCount() > 0) setBold(child, c);
                if (depth < 4) down(child, depth + 1);
            }
        };
        // Depth 1 is the node's children; recursion passes depth + 1 only while depth is below 4,
        // so the fourth level is marked but its children are left as they are.
        down(node, 1);
        // True when every child of item's parent passes test, item included; callers check that
        // the parent exists first.
        const auto siblings = [](QTreeWidgetItem* item, const std::function<bool(QTreeWidgetItem*)>& test) {
            QTreeWidgetItem* parent = item->parent();
            for (int i = 0; i < parent->childCount(); ++i)
                if (!test(parent->child(i))) return false;
            return true;
        };
        QTreeWidgetItem* item = node;
        if (c) {
            // Checking walks up at most three ancestors: each becomes checked only when all its
            // children are, but bold in any case, as the parent of a checked descendant.
            for (int level = 0; level < 3 && item->parent(); ++level, item = item->parent()) {
                if (siblings(item, [](QTreeWidgetItem* s) { return isChecked(s); })) setChecked(item->parent(), true);
                setBold(item->parent(), true);
            }
        } else {
            // Unchecking clears the check of up to three ancestors, since each now has a child
            // that is not checked.
            for (int level = 0; level < 3 && item->parent(); ++level, item = item->parent())
                setChecked(item->parent(), false);
            item = node;
            // Bold is removed upward only while every sibling is neither checked nor bold; the
            // first level with a marked sibling ends the walk, leaving that parent and those above
            // bold.
            for (int level = 0; level < 3 && item->parent(); ++level, item = item->parent()) {
                if (!siblings(item, [](QTreeWidgetItem* s) { return !isChecked(s) && !isBold(s); })) break;
                setBold(item->parent(), false);
            }
        }
    } catch (const std::exception& e) {
        ui::showError(e, "Error: modMbCommon (tvwNodeCheck)");
    }
}

}  // namespace velmora::modCommon
