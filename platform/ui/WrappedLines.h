#pragma once
// The lines into which Qt's text layout wraps a text (lines end at every "\n" too) within a width in pixels
// of a font, breaking a Japanese line where Qt allows it: what a label with word wrap shows.
#include <QFont>
#include <QStringList>

namespace velmora::ui {

QStringList wrappedLines(const QString& text, const QFont& font, int width);

}  // namespace velmora::ui
