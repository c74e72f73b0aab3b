/*
 * Splits the text at each LF, lays out each paragraph with Qt's word wrap at the given width, and
 * collects the text of every line the layout makes.
 */
#include "platform/ui/WrappedLines.h"

#include <QTextLayout>
#include <QTextOption>

namespace velmora::ui {

QStringList wrappedLines(const QString& text, const QFont& font, int width) {
    QStringList lines;
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(wrap);
        layout.beginLayout();
        const qsizetype before = lines.size();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // A paragraph that yields no layout line still adds one empty line, so each paragraph
        // gives at least one line.
        if (lines.size() == before) lines << QString();
    }
    return lines;
}

}  // namespace velmora::ui
