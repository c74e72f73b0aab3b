#pragma once
// What an item view shows of a cell, for the screen tests: the text Qt's style draws there.
#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace velmora::testsupport {

// The text a view draws for an item: Qt's style elides it to the item's text area less its margins.
inline QString shownText(const QAbstractItemView& view, const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.rect = view.visualRect(index);
    option.text = index.data().toString();
    option.features = QStyleOptionViewItem::HasDisplay;
    if (!index.data(Qt::DecorationRole).isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        const int icon = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
        option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(icon, icon);
    }
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QRect textRect = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return option.fontMetrics.elidedText(option.text, view.textElideMode(), textRect.width() - 2 * margin);
}

}  // namespace velmora::testsupport
