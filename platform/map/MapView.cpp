/*
 * Implements the map widget. Every layer edit, extent change and pan calls scheduleRender, which
 * merges requests into one queued renderQueued call; that call redraws the cached image through
 * renderLayers. paintEvent then copies the cache and draws the rubber band, the pan offset and the
 * current flash over it. A press records a single held button, and trackRectangle or pan, called
 * from the mouseDown handler, turn that drag into a rectangle or a move that a callback receives
 * on release. Flashes wait in a deque driven by one single-shot timer that alternates on and off
 * phases.
 */
#include "platform/map/MapView.h"

#include "platform/errors/RunTimeError.h"
#include "platform/map/MapCursors.h"
#include "platform/map/MapRenderer.h"
#include "platform/map/ShapeTypes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace velmora::map {

namespace {

// setExtent widens a zero width or height to this many map units, centred, so the fitted scale
// stays finite.
constexpr double DegenerateSize = 0.01;
constexpr int FlashOnMs = 150;
constexpr int FlashOffMs = 100;
// The error number thrown when the export image cannot be allocated.
constexpr int OutOfMemory = 7;

[[noreturn]] void outOfRange() { throw RunTimeError(err::SubscriptOutOfRange, "Subscript out of range"); }

// With several buttons held the bits are or-ed, so left and right together give 3.
int buttonCode(Qt::MouseButtons b) {
    int code = 0;
    if (b & Qt::LeftButton) code |= button::Left;
    if (b & Qt::RightButton) code |= button::Right;
    if (b & Qt::MiddleButton) code |= button::Middle;
    return code;
}

int shiftCode(Qt::KeyboardModifiers m) {
    int code = 0;
    if (m & Qt::ShiftModifier) code |= shiftState::Shift;
    if (m & Qt::ControlModifier) code |= shiftState::Ctrl;
    if (m & Qt::AltModifier) code |= shiftState::Alt;
    return code;
}

// The highlight of a flashed shape: yellow with a red outline, thicker and larger than layers draw.
Symbol flashSymbol(int shapeType) {
    Symbol s;
    s.color = colourFromRgb(0xFFFF00);
    s.outlineColor = colourFromRgb(0xFF0000);
    s.size = 3;
    // Points and multipoints become 14-pixel markers; lines are drawn in the red outline colour
    // because a line has no fill; other types keep size 3 with the yellow fill and red outline.
    if (shapeType == shape::Point || shapeType == shape::MultiPoint) {
        s.type = symbol::Marker;
        s.size = 14;
    } else if (shapeType == shape::Line) {
        s.type = symbol::Line;
        s.color = s.outlineColor;
    }
    return s;
}

}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent) {
    // Without tracking, mouseMove would be emitted only while a button is held.
    setMouseTracking(true);
    // paintEvent covers every pixel (cache or white fill), so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(16, 16);
    setCursor(cursorForPointer(pointer_));
    // Single-shot because each flash phase restarts the timer with its own interval.
    flashTimer_.setSingleShot(true);
    connect(&flashTimer_, &QTimer::timeout, this, &MapView::flashStep);
}

MapView::~MapView() {
    // Layers may outlive the view through other shared_ptrs, so each is detached from the
    // destroyed widget.
    for (auto& l : layers_) l->view_ = nullptr;
}

std::shared_ptr<MapLayer> MapView::layer(int i) const {
    if (i < 0 || i >= layerCount()) outOfRange();
    return layers_[i];
}

std::shared_ptr<MapLayer> MapView::layerByName(const std::string& name) const {
    for (const auto& l : layers_)
        if (l->name() == name) return l;
    return nullptr;
}

void MapView::addLayer(std::shared_ptr<MapLayer> layer) {
    // A null layer or one already in the list is error 5.
    if (!layer || std::find(layers_.begin(), layers_.end(), layer) != layers_.end())
        throw RunTimeError(err::InvalidProcedureCall, "Invalid procedure call or argument");
    const bool wasEmpty = layers_.empty();
    // The palette index is the count before insertion, so the first layer gets 0 and the second
    // gets 1.
    if (!layer->symbolChosen_) layer->symbol_ = defaultSymbol(layer->shapeType(), layerCount());
    layer->view_ = this;
    layers_.insert(layers_.begin(), layer);
    // The extent is recomputed first so that showFullExtent sees the new layer.
    recomputeFullExtent();
    if (wasEmpty) showFullExtent();
    scheduleRender();
}

void MapView::removeLayer(int i) {
    if (i < 0 || i >= layerCount()) outOfRange();
    layers_[i]->view_ = nullptr;
    layers_.erase(layers_.begin() + i);
    recomputeFullExtent();
    scheduleRender();
}

void MapView::clearLayers() {
    for (auto& l : layers_) l->view_ = nullptr;
    layers_.clear();
    recomputeFullExtent();
    scheduleRender();
}

void MapView::moveLayer(int from, int to) {
    // Both indices are checked against the count before removal. For [A,B,C], from 0 to 2 gives
    // [B,C] after the erase, then [B,C,A].
    if (from < 0 || from >= layerCount() || to < 0 || to >= layerCount()) outOfRange();
    auto l = layers_[from];
    layers_.erase(layers_.begin() + from);
    // The full extent is not recomputed because order does not change the union.
    layers_.insert(layers_.begin() + to, l);
    scheduleRender();
}

void MapView::refresh() { scheduleRender(); }

void MapView::layerChanged() { scheduleRender(); }

void MapView::recomputeFullExtent() {
    // The union starts empty, so with no layers it stays empty and showFullExtent does nothing.
    fullExtent_ = MapRect();
    for (const auto& l : layers_) fullExtent_.unite(l->extent());
}

// fit widens requested_ on one axis to the widget's proportions and keeps room_ pixels around it.
Viewport MapView::viewport() const { return Viewport::fit(requested_, width(), height(), room_); }

MapRect MapView::extent() const { return viewport().extent; }

void MapView::setExtent(const MapRect& r) {
    if (r.isEmpty() || !std::isfinite(r.width()) || !std::isfinite(r.height())) return;
    MapRect e = r;
    // For example, a point at x=5 becomes left 4.995 and right 5.005.
    if (e.width() == 0) {
        e.left -= DegenerateSize / 2;
        e.right += DegenerateSize / 2;
    }
    if (e.height() == 0) {
        e.bottom -= DegenerateSize / 2;
        e.top += DegenerateSize / 2;
    }
    requested_ = e;
    // A plain extent keeps no room; showFullExtent and finishPan set room_ again after calling
    // this.
    room_ = 0;
    scheduleRender();
}

void MapView::showFullExtent() {
    if (fullExtent_.isEmpty()) return;
    setExtent(fullExtent_);
    // This must come after setExtent, which zeroes room_. The render is only queued, so it still
    // sees the new room.
    room_ = fullExtentRoom();
}

double MapView::fullExtentRoom() const {
    double room = 0;
    // Uses lengthScale 1 so the room is in widget pixels rather than device pixels.
    for (const auto& l : layers_) room = std::max(room, symbolReach(l->shapeType(), l->symbol(), 1));
    return room;
}

MapPoint MapView::toMapPoint(double x, double y) const { return viewport().toMap(x, y); }

void MapView::setMousePointer(int code) {
    pointer_ = code;
    setCursor(cursorForPointer(code));
}

void MapView::scheduleRender() {
    // dirty_ records that a render is needed; renderQueued_ ensures only one queued call is
    // pending, however many changes happen in one turn.
    dirty_ = true;
    if (!renderQueued_) {
        renderQueued_ = true;
        QMetaObject::invokeMethod(this, &MapView::renderQueued, Qt::QueuedConnection);
    }
}

void MapView::renderQueued() {
    renderQueued_ = false;
    // paintEvent may already have rendered and cleared dirty_.
    if (!dirty_) return;
    renderNow();
    update();
}

QSize MapView::cacheSize() const {
    // A 200×100 widget at ratio 1.5 gives a 300×150 cache; the size is never below 1×1.
    const double ratio = devicePixelRatioF();
    return QSize(std::max(1, static_cast<int>(std::lround(width() * ratio))),
                 std::max(1, static_cast<int>(std::lround(height() * ratio))));
}

void MapView::renderNow() {
    // On a high-density screen the cache holds device pixels, lengths scaled alike, so that it stays sharp.
    const double ratio = devicePixelRatioF();
    const QSize size = cacheSize();
    // Reallocated only when the size changes; renderLayers fills it with white first, so no old
    // pixels remain.
    if (cache_.size() != size) cache_ = QImage(size, QImage::Format_RGB32);
    // Ratio 1 while drawing, so the painter works in device pixels against a viewport fitted to
    // the cache size. Restoring the ratio afterwards makes drawImage show the cache at widget
    // size.
    cache_.setDevicePixelRatio(1);
    renderLayers(cache_, Viewport::fit(viewport().extent, size.width(), size.height()), layers_, ratio);
    cache_.setDevicePixelRatio(ratio);
    dirty_ = false;
    ++renderCount_;
}

void MapView::paintEvent(QPaintEvent*) {
    // Renders at once if a paint comes before the queued render or after a resize.
    if (dirty_ || cache_.size() != cacheSize()) renderNow();
    QPainter p(this);
    // While panning, the old cache is shifted by the drag with white around it; nothing is
    // re-rendered until release.
    if (panning_) {
        p.fillRect(rect(), Qt::white);
        p.drawImage(currentPos_ - pressPos_, cache_);
    } else {
        p.drawImage(0, 0, cache_);
    }
    if (tracking_) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(pressPos_, currentPos_).normalized());
    }
    // Only the front flash is drawn, over the cache, with the current viewport.
    if (flashOn_ && !flashes_.empty()) {
        const MapShape& s = flashes_.front().shape;
        drawShape(p, viewport(), s, flashSymbol(s.shapeType));
    }
}

void MapView::resizeEvent(QResizeEvent*) {
    // A hidden widget gets its pending resize event when first painted; the cache may fit already.
    if (cache_.size() != cacheSize()) scheduleRender();
}

void MapView::mousePressEvent(QMouseEvent* event) {
    const int code = buttonCode(event->button());
    // A release we never saw (the pointer was grabbed elsewhere) must not leave a drag hanging: the button
    // goes down again, or is no longer held.
    if (pressedButton_ != 0 && (code == pressedButton_ || !(buttonCode(event->buttons()) & pressedButton_)))
        cancelDrag();
    // A second button while one is held is ignored, as is a button with no code (code 0).
    if (pressedButton_ != 0 || code == 0) return;
    pressedButton_ = code;
    pressPos_ = currentPos_ = event->position().toPoint();
    // pressedButton_ is set before emitting so that trackRectangle or pan called from the handler
    // sees a button down.
    emit mouseDown(code, shiftCode(event->modifiers()), pressPos_.x(), pressPos_.y());
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    currentPos_ = event->position().toPoint();
    if (tracking_ || panning_) update();
    // During a drag only the button that started it is reported.
    const int buttons = pressedButton_ ? pressedButton_ : buttonCode(event->buttons());
    emit mouseMove(buttons, shiftCode(event->modifiers()), currentPos_.x(), currentPos_.y());
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the release of the button that began the drag ends it.
    if (buttonCode(event->button()) != pressedButton_ || pressedButton_ == 0) return;
    pressedButton_ = 0;
    currentPos_ = event->position().toPoint();
    if (tracking_) {
        const MapPoint a = toMapPoint(pressPos_.x(), pressPos_.y());
        const MapPoint b = toMapPoint(currentPos_.x(), currentPos_.y());
        // Map y runs opposite to screen y, so the corners are ordered with min and max. A click
        // gives width 0.
        finishTracking(MapRect(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)));
    }
    if (panning_) finishPan(currentPos_ - pressPos_);
}

void MapView::cancelDrag() {
    pressedButton_ = 0;
    if (tracking_) finishTracking(MapRect());
    if (panning_) finishPan(QPoint());
}

void MapView::finishPan(const QPoint& moved) {
    panning_ = false;
    if (!moved.isNull()) {
        const Viewport vp = viewport();
        MapRect e = requested_;
        // Pixels become map units: dragging 50 px right at scale 10 moves the extent 5 units left.
        // The y sign flips because screen y grows downward.
        e.offset(-moved.x() / vp.scale, moved.y() / vp.scale);
        const double room = room_;  // the same scale, moved
        // setExtent zeroes room_, so the saved room is restored after it.
        setExtent(e);
        room_ = room;
    }
    update();
    // The callback is moved out and cleared before the call, so a done that starts a new pan is
    // not overwritten.
    auto done = std::move(panDone_);
    panDone_ = nullptr;
    if (done) done();
}

void MapView::trackRectangle(std::function<void(const MapRect&)> done) {
    // A rectangle still in progress ends with an empty result before the new one starts.
    if (tracking_) finishTracking(MapRect());
    if (pressedButton_ == 0 || panning_) {
        if (done) done(MapRect());
        return;
    }
    tracking_ = true;
    trackDone_ = std::move(done);
    update();
}

void MapView::finishTracking(const MapRect& result) {
    tracking_ = false;
    update();
    auto done = std::move(trackDone_);
    trackDone_ = nullptr;
    if (done) done(result);
}

void MapView::pan(std::function<void()> done) {
    // Also refused while tracking, so a drag is never both a pan and a rectangle.
    if (pressedButton_ == 0 || panning_ || tracking_) {
        if (done) done();
        return;
    }
    panning_ = true;
    panDone_ = std::move(done);
}

void MapView::flashShape(const MapShape& shape, int count) {
    if (count <= 0 || shape.isNull()) return;
    flashes_.push_back({shape, count});
    // Starts only when idle; otherwise the flash waits behind those already queued.
    if (!flashTimer_.isActive() && !flashOn_) flashStep();
}

void MapView::flashStep() {
    if (flashes_.empty()) return;
    if (!flashOn_) {
        flashOn_ = true;
        update();
        // On for 150 ms, then off. Count 2 gives on, off, 100 ms, on, off, with flashed() emitted
        // at each off, so twice.
        flashTimer_.start(FlashOnMs);
        return;
    }
    flashOn_ = false;
    update();
    if (--flashes_.front().remaining <= 0) flashes_.pop_front();
    emit flashed();
    // After the last flash no timer runs, so the next flashShape starts at once.
    if (!flashes_.empty()) flashTimer_.start(FlashOffMs);
}

void MapView::exportMap(int kind, const std::string& path, double scale) {
    // !(scale > 0) also rejects NaN.
    if (kind != exportKind::Bitmap || !(scale > 0) || !std::isfinite(scale))
        throw RunTimeError(err::InvalidProcedureCall, "Invalid procedure call or argument");
    const Viewport shown = viewport();
    const int w = static_cast<int>(std::lround(shown.width * scale));
    const int h = static_cast<int>(std::lround(shown.height * scale));
    // At least 1×1. The image is null when it cannot be allocated.
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    if (image.isNull()) throw RunTimeError(OutOfMemory, "Out of memory");
    // The visible extent is refitted to the image, with lengths scaled like the image.
    renderLayers(image, Viewport::fit(shown.extent, image.width(), image.height()), layers_, scale);
    QSaveFile file(QString::fromStdString(path));
    // QSaveFile writes to a temporary file that commit renames over path; cancelWriting discards
    // it, so a failure leaves no partial file.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit()) {
        file.cancelWriting();
        throw RunTimeError(err::PathFileAccessError, "Path/File access error: " + path);
    }
}

}  // namespace velmora::map
