#include "convert/core/ConversionProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>

#include "convert/core/ConversionState.h"

namespace velmora::progress {

namespace {
QProgressBar* bar() { return conversionState().ConvProgressBar.data(); }
QLabel* label() { return conversionState().ConvMsgLabel.data(); }

// Steps of a long loop reach the bar a thousandth of its length at a time: every setValue formats the
// bar's text and emits its signal, a cost per record as large as reading a short one, and the bar cannot
// show a finer step anyway. Whoever reads or sets the bar next sees every step taken.
int pendingSteps = 0;

void showPendingSteps(QProgressBar* b) {
    if (pendingSteps == 0) return;
    b->setValue(b->value() + pendingSteps);
    pendingSteps = 0;
}

QProgressBar* shownBar() {
    QProgressBar* b = bar();
    if (b) showPendingSteps(b);
    else pendingSteps = 0;
    return b;
}

// A maximum such as n × 1.1 carries a binary fraction just above the whole number it stands for.
int wholeMaximum(double maximum) {
    const double m = std::ceil(maximum - 1e-9);
    return m > INT_MAX ? INT_MAX : (m < 0 ? 0 : static_cast<int>(m));
}

// The FileShares in force (files == 0: none): the current file's own maximum and value, drawn into its
// share of `share` bar units.
struct Shares {
    std::size_t files = 0;
    std::size_t index = 0;
    int share = 0;
    int fileMaximum = 0;
    int fileValue = 0;
} shares;

void drawShare() {
    QProgressBar* b = bar();
    if (!b) return;
    // A file of nothing to count is done as soon as it begins.
    const long long within = shares.fileMaximum > 0
                                 ? static_cast<long long>(shares.fileValue) * shares.share / shares.fileMaximum
                                 : shares.share;
    const int v = static_cast<int>(static_cast<long long>(shares.index) * shares.share + within);
    if (b->value() != v) b->setValue(v);
}
}  // namespace

FileShares::FileShares(std::size_t files) {
    shares = Shares{files, 0, files == 0 ? 0 : static_cast<int>(std::min<std::size_t>(1000, INT_MAX / files)), 0, 0};
    pendingSteps = 0;
    if (QProgressBar* b = bar()) {
        b->setMinimum(0);
        b->setMaximum(static_cast<int>(files * static_cast<std::size_t>(shares.share)));
        b->setValue(0);
    }
}

FileShares::~FileShares() { shares = Shares{}; }

void FileShares::next() {
    if (shares.index + 1 < shares.files) ++shares.index;
    shares.fileValue = 0;
    drawShare();
}

void setMaximum(double maximum) {
    pendingSteps = 0;
    if (shares.files) {
        shares.fileMaximum = wholeMaximum(maximum);
        shares.fileValue = 0;
        if (QProgressBar* b = bar()) b->setMaximum(static_cast<int>(shares.files * static_cast<std::size_t>(shares.share)));
        drawShare();
        return;
    }
    if (QProgressBar* b = bar()) {
        b->setMinimum(0);
        b->setMaximum(wholeMaximum(maximum));
        b->setValue(0);
    }
}

void setValue(int v) {
    if (shares.files) {
        shares.fileValue = v;
        drawShare();
    } else if (QProgressBar* b = shownBar()) {
        b->setValue(v);
    }
}

int value() {
    if (shares.files) return shares.fileValue;
    QProgressBar* b = shownBar();
    return b ? b->value() : 0;
}

int maximum() {
    if (shares.files) return shares.fileMaximum;
    QProgressBar* b = shownBar();
    return b ? b->maximum() : 0;
}

void step() {
    if (shares.files) {
        if (shares.fileValue < shares.fileMaximum) ++shares.fileValue, drawShare();
        return;
    }
    QProgressBar* b = bar();
    if (!b || b->value() + pendingSteps >= b->maximum()) return;
    if (++pendingSteps >= std::max(1, b->maximum() / 1000)) showPendingSteps(b);
}

void setMaximumInTenths(double maximum) { setMaximum(maximum * 10); }

void stepTenth() {
    if (shares.files) {
        if (shares.fileValue + 1 < shares.fileMaximum) ++shares.fileValue, drawShare();
    } else if (QProgressBar* b = shownBar()) {
        if (b->value() + 1 < b->maximum()) b->setValue(b->value() + 1);
    }
}

void fill() {
    if (shares.files) {
        shares.fileValue = shares.fileMaximum;
        drawShare();
    } else if (QProgressBar* b = shownBar()) {
        b->setValue(b->maximum());
    }
}

void setCaption(const std::string& utf8) {
    if (QLabel* l = label()) l->setText(QString::fromStdString(utf8));
}

void setVisible(bool visible) {
    // Between the files of a FileShares the display stays: hidden and shown again for each it would be laid
    // out and painted anew a thousand times over.
    if (!visible && shares.files) return;
    if (QProgressBar* b = shownBar()) b->setVisible(visible);
    if (QLabel* l = label()) l->setVisible(visible);
}

}  // namespace velmora::progress
