#include "qt/form_view.h"

#include "qt/chart_view.h"
#include "qt/close_request.h"
#include "qt/focus_ring.h"
#include "qt/text.h"
#include "view/keyboard.h"
#include "view/layout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <variant>

namespace kelvarn {

namespace {

QColor qcolour(layout::Colour c) {
    return QColor(c.r, c.g, c.b);
}

QString qname(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QFont pixelFont(std::string_view family, int pixels) {
    QFont font(qname(family));
    font.setPixelSize(std::max(1, pixels));
    return font;
}

// A control with a window of its own keeps every key it is given: a key it does not use must
// not go on to the window, whose handlers get keys only while no control has the focus.
template <class Base> class KeepsKeys : public Base {
public:
    using Base::Base;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        Base::keyPressEvent(event);
        event->accept();
    }
};

// Drawn in place of a picture that is not among the resources.
QPixmap placeholder(std::string_view name, int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(64, 64, 64));
    QPainter p(&pixmap);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(0, 0, width - 1, height - 1);
    p.setFont(pixelFont("Arial", 12));
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, qname(name));
    return pixmap;
}

// A picture decoded only as far as its control shows it: the window draws a picture from its
// top-left corner, clipped to the control, so the rest of it would only take memory.
QImage decodeShown(const QString& resource, QSize shown) {
    QImageReader reader(resource);
    if (const QSize size = reader.size(); size.isValid())
        reader.setClipRect(QRect(QPoint(0, 0), size.boundedTo(shown)));
    return reader.read();
}

// Every picture of the layout, in its order.
std::vector<QImage> decodePictures() {
    std::vector<QImage> pictures;
    for (const layout::Control& row : layout::controls) {
        if (row.kind != layout::Kind::Picture) continue;
        pictures.push_back(decodeShown(QStringLiteral(":/assets/%1.jpg").arg(qname(row.name)),
                                       QSize(row.width, row.height)));
    }
    return pictures;
}

// A control's font at the size the window shows it.
QFont controlFont(const layout::Control& row, qreal zoom) {
    QFont font = pixelFont(row.fontFamily, qRound(row.fontPixels * zoom));
    // Whole-pixel glyph widths fit more words on a memo's rows.
    if (row.kind == layout::Kind::Memo) font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void setColours(QWidget* widget, const layout::Control& row) {
    QPalette palette = widget->palette();
    // The frames of boxes and buttons keep the platform's look rather than the black of the
    // window, so that a black box shows its border on the black window.
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    palette.setColor(QPalette::Base, qcolour(row.back));
    palette.setColor(QPalette::Text, qcolour(row.text));
    widget->setPalette(palette);
}

} // namespace

void FormView::substituteFonts() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

FormView::FormView(TForm1& form, std::string applicationTitle, QWidget* parent)
    : QWidget(parent), form_(form), title_(std::move(applicationTitle)), session_(form, *this) {
    substituteFonts();
    setWindowTitle(qname(layout::windowTitle));
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setFont(pixelFont(layout::windowFont, layout::windowFontPixels));
    // The window takes the focus only when no control has it, never by a click or by Tab.
    setFocusPolicy(Qt::NoFocus);
    resize(layout::clientWidth, layout::clientHeight);
    move(layout::windowLeft, layout::windowTop);

    build();
    focusRing_ = new FocusRing(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { showFocus(); });
    setFocus(Qt::OtherFocusReason);
    closeWatch_ = std::make_unique<CloseRequestWatch>(*this, [this] {
        if (session_.running() == 0) return false; // Qt closes the window as usual
        requestClose();
        return true;
    });
    sync();
}

FormView::~FormView() {
    // The controls that go with the window move the focus as they go: no ring follows it then.
    disconnect(qApp, nullptr, this, nullptr);
    focusRing_ = nullptr;
}

void FormView::build() {
    windowed_.reserve(layout::controls.size());
    for (const layout::Control& row : layout::controls) {
        TControl* core = &row.core(form_);
        if (layout::isPainted(row.kind)) {
            PaintedItem item;
            item.row = &row;
            item.core = core;
            item.size = QSize(row.width, row.height);
            painted_.push_back(std::move(item));
            continue;
        }

        QWidget* widget = nullptr;
        switch (row.kind) {
        case layout::Kind::Edit: {
            auto* edit = new KeepsKeys<QLineEdit>(this);
            // The game's boxes take text of any length.
            edit->setMaxLength(std::numeric_limits<int>::max());
            // What the player types goes into the game, and is what the box now shows: a text
            // the game sets later is written to the box whenever it differs from the typing.
            connect(edit, &QLineEdit::textEdited, this, [this, row = &row](const QString& typed) {
                session_.setText(*row, fromDisplay(typed));
            });
            widget = edit;
            break;
        }
        case layout::Kind::Button: {
            auto* button = new KeepsKeys<QPushButton>(qname(row.caption), this);
            button->setAutoDefault(true);
            connect(button, &QPushButton::clicked, this,
                    [this, row = &row] { session_.click(*row); });
            widget = button;
            break;
        }
        case layout::Kind::Memo: {
            auto* memo = new KeepsKeys<QPlainTextEdit>(this);
            // A memo that holds more than it shows says so and lets the player scroll to the
            // rest: the explanation of the cube puzzle ends in the formula colours.
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            memo->setTabChangesFocus(true);
            widget = memo;
            break;
        }
        case layout::Kind::Chart:
            chart_ = new ChartView(this);
            widget = chart_;
            break;
        case layout::Kind::Label:
        case layout::Kind::Picture:
            break;
        }
        widget->setObjectName(qname(row.name));
        // The keyboard rules see each key a control is given before the control does.
        widget->installEventFilter(this);
        if (row.kind != layout::Kind::Chart) {
            widget->setFont(controlFont(row, zoom_));
            setColours(widget, row);
        }
        widget->hide();
        WindowedItem item;
        item.row = &row;
        item.core = core;
        item.widget = widget;
        windowed_.push_back(std::move(item));
    }

    for (GameTimer& game : session_.timers()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(qname(game.name));
        timer->setTimerType(Qt::PreciseTimer);
        timers_.push_back({&game, timer});
    }
    for (TimerItem& item : timers_)
        connect(item.timer, &QTimer::timeout, this, [this, &item] { onTimeout(item); });
}

void FormView::startPictures() {
    if (pictures_.valid() || picturesIn_) return;
    // Decoded on a second thread, which hands them to the window when it is done; the window
    // may be gone by then.
    QPointer<FormView> window(this);
    pictures_ = std::async(std::launch::async, [window] {
        std::vector<QImage> decoded = decodePictures();
        QMetaObject::invokeMethod(
            qApp,
            [window] {
                if (window) window->takePictures();
            },
            Qt::QueuedConnection);
        return decoded;
    });
}

void FormView::takePictures() {
    if (picturesIn_) return;
    startPictures();
    std::vector<QImage> decoded = pictures_.get();
    picturesIn_ = true;
    auto picture = decoded.begin();
    for (PaintedItem& item : painted_) {
        if (item.row->kind != layout::Kind::Picture) continue;
        QImage& image = *picture++;
        // A picture set meanwhile (setPicture) stays.
        if (item.decoded) continue;
        item.decoded = true;
        const layout::Control& row = *item.row;
        item.pixmap = image.isNull() ? placeholder(row.name, row.pictureWidth, row.pictureHeight)
                                     : QPixmap::fromImage(std::move(image));
    }
}

void FormView::sync() {
    changed_ = QRegion();
    // The window takes the focus back from a control the game hides before the control goes:
    // hidden first, it would hand the focus on to the next control in Qt's tab chain.
    if (const layout::Control* focused = focusedControl();
        focused && !keyboard::focusAfterChange(form_, focused))
        setFocus(Qt::OtherFocusReason);
    const screen::Frame frame = session_.changes();
    for (const screen::Change& change : frame.changes) {
        if (change.index < layout::paintedRows())
            syncPainted(painted_[change.index], change);
        else
            syncWindowed(windowed_[change.index - layout::paintedRows()], change);
    }
    for (const std::string& text : frame.told)
        emit textShown(QString::fromStdString(text));
    // A box or button that appears while the window itself has the focus is told of.
    if (const std::string hint = screen::tabHint(form_, frame); !hint.empty() && !focusedControl())
        tell(hint);
    session_.followTimers();
    armTimers();
    showFocus();
    if (changed_.isEmpty()) return;
    // Only what changed is painted again: the old and the new place of what moved.
    const QRegion region = shown(changed_);
    update(region);
    unpainted_ += region;
    if (unpainted_.rectCount() > 16) unpainted_ = unpainted_.boundingRect();
}

void FormView::showNow() {
    sync();
    if (!unpainted_.isEmpty()) repaint(unpainted_);
}

void FormView::syncPainted(PaintedItem& item, const screen::Change& change) {
    const TControl& core = *item.core;
    if (change.captionChanged) {
        const auto& label = static_cast<const TLabel&>(core);
        item.font = pixelFont(item.row->fontFamily, layout::labelPixels(label.FontSize));
        item.text = toDisplay(label.Caption);
        // A label sizes itself to its caption on one line, keeping its top-left corner.
        const QFontMetrics metrics(item.font);
        item.size = item.text.isEmpty()
                        ? QSize(item.row->width, item.row->height)
                        : QSize(metrics.horizontalAdvance(item.text), metrics.height());
    }
    // A picture the first paint does not need is decoded after it; one that shows earlier,
    // now.
    if (core.Visible && item.row->kind == layout::Kind::Picture && !item.decoded) takePictures();
    const QRect rect(QPoint(core.Left, core.Top), item.size);
    if (item.visible) changed_ += item.rect;
    if (core.Visible) changed_ += rect;
    const bool shownOrHidden = core.Visible != item.visible;
    item.visible = core.Visible;
    item.rect = rect;
    if (shownOrHidden || change.captionChanged)
        emit paintedChanged(item.row->name, shownOrHidden, change.captionChanged);
}

void FormView::syncWindowed(WindowedItem& item, const screen::Change& change) {
    const TControl& core = *item.core;
    QWidget* widget = item.widget;
    const layout::Control& row = *item.row;

    const int height =
        row.kind == layout::Kind::Memo ? static_cast<const TMemo&>(core).Height : row.height;
    const QRect geometry(core.Left, core.Top, row.width, height);
    if (change.moved) {
        if (!widget->isHidden()) changed_ += item.geometry;
        item.geometry = geometry;
        widget->setGeometry(shown(geometry));
        if (core.Visible) changed_ += geometry;
    }

    // Shown before its content changes, so that a memo can bring its newest line into view.
    if (core.Visible != !widget->isHidden()) {
        widget->setVisible(core.Visible);
        changed_ += geometry;
    }

    switch (row.kind) {
    case layout::Kind::Edit:
        if (change.textSet) {
            // A text the game sets is written to the box; what the player typed stays.
            auto* box = static_cast<QLineEdit*>(widget);
            const QString shown = toDisplay(static_cast<const TEdit&>(core).Text);
            if (box->text() != shown) {
                box->setText(shown);
                if (core.Visible) changed_ += geometry;
            }
        }
        break;
    case layout::Kind::Memo:
        syncMemo(item, change);
        break;
    case layout::Kind::Chart:
        if (change.chartChanged) chart_->setData(form_.Chart1.Title, form_.Series1.Points);
        break;
    case layout::Kind::Label:
    case layout::Kind::Picture:
    case layout::Kind::Button:
        break;
    }
}

void FormView::syncMemo(WindowedItem& item, const screen::Change& change) {
    const auto& memo = static_cast<const TMemo&>(*item.core);
    auto* edit = static_cast<QPlainTextEdit*>(item.widget);
    std::size_t from = change.from;
    switch (change.lines) {
    case screen::Lines::Same:
        return;
    case screen::Lines::Start: {
        // The lines a memo starts with are shown from the top.
        QStringList lines;
        for (const std::string& line : memo.Lines)
            lines << toDisplay(line);
        edit->setPlainText(lines.join(QLatin1Char('\n')));
        return;
    }
    case screen::Lines::Refill:
        edit->clear();
        from = 0;
        break;
    case screen::Lines::Append:
        break;
    }
    if (memo.Lines.size() > from) {
        // Each line goes after what the memo holds, typing included; the view follows it.
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        for (std::size_t i = from; i < memo.Lines.size(); ++i) {
            if (i > 0 || !edit->document()->isEmpty()) cursor.insertBlock();
            cursor.insertText(toDisplay(memo.Lines[i]));
        }
        cursor.endEditBlock();
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
    }
    if (memo.Visible) changed_ += item.geometry;
}

void FormView::armTimers() {
    for (TimerItem& item : timers_) {
        const double left = session_.untilTick(*item.game);
        if (left < 0) {
            item.armedFor = -1;
            if (item.timer->isActive()) item.timer->stop();
            continue;
        }
        // Armed again only when its next tick moved: a timer on its interval keeps it.
        if (item.timer->isActive() && item.armedFor == item.game->due) continue;
        item.armedFor = item.game->due;
        item.timer->start(static_cast<int>(std::ceil(left)));
    }
}

double FormView::now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void FormView::requestClose() {
    if (session_.requestClose()) {
        close();
        return;
    }
    // Each box open now, a box of a tick inside another's included, ends as if closed.
    for (QDialog* box : findChildren<QDialog*>())
        if (box->isVisible()) box->reject();
}

void FormView::closeWindow() {
    close();
}

void FormView::closeEvent(QCloseEvent* event) {
    if (session_.running() > 0) {
        // Not while a handler runs: the window closes when it has returned.
        event->ignore();
        requestClose();
        return;
    }
    session_.requestClose();
    for (TimerItem& item : timers_)
        item.timer->stop();
    QWidget::closeEvent(event);
}

void FormView::showError(const std::string& text) {
    if (session_.closeRequested()) return;
    // Told as well: a screen reader does not always read a box that opens as another closes.
    tell(text);
    {
        QMessageBox box(QMessageBox::Critical, toDisplay(title_), toDisplay(text), QMessageBox::Ok,
                        this);
        box.exec();
    }
    boxClosed();
}

void FormView::boxClosed() {
    // Without a window manager nothing else gives the window back its activation, and with it
    // the focus it had before the box.
    if (isVisible() && !QApplication::activeModalWidget() && !QApplication::activeWindow())
        activateWindow();
}

void FormView::tell(const std::string& text) {
    emit textShown(toDisplay(text));
}

bool FormView::pauseBegins() {
    return session_.pauseBegins();
}

bool FormView::pauseEnds() {
    const bool outermost = session_.pauseEnds();
    // A tick that came due in the pause comes as soon as the event loop turns outside a pause:
    // after the running handler, or in a box it opens.
    armTimers();
    return outermost;
}

void FormView::onTimeout(TimerItem& item) {
    // A wake-up in a pause, or one a moment early, leaves the tick to its time.
    item.armedFor = -1;
    session_.tickIfDue(*item.game);
    armTimers();
}

namespace {

keyboard::Press pressOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return {.code = virtualKey(event.key(), modifiers),
            .shift = modifiers.testFlag(Qt::ShiftModifier),
            .controlOrAlt = (modifiers & (Qt::ControlModifier | Qt::AltModifier)) != 0,
            .typesCharacter = !event.text().isEmpty()};
}

} // namespace

// Keys that reach the window itself: it has the focus.
void FormView::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // Tab reaches the window only when no control can take the focus.
    session_.pressKey(nullptr, pressOf(*event), keyCharacter(event->text()));
}

// Tab on the window, and the focus moves that Qt's own controls ask for.
bool FormView::focusNextPrevChild(bool next) {
    return moveFocus(!next);
}

bool FormView::moveFocus(bool backwards) {
    return giveFocus(keyboard::nextFocus(form_, focusedControl(), backwards), backwards);
}

bool FormView::giveFocus(const layout::Control* to, bool backwards) {
    if (!to) return false;
    control(to->name)->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

void FormView::showFocus() {
    if (!focusRing_) return;
    // The ring scales with the game's pixels, never thinner than at its own size.
    const auto scaled = [this](int pixels) { return std::max(pixels, qRound(pixels * zoom_)); };
    const int width = scaled(layout::focusRingWidth);
    QRect band;
    FocusRing::Dark dark = FocusRing::Dark::Outside;
    if (isActiveWindow()) {
        if (const layout::Control* focused = focusedControl()) {
            const QWidget* widget = control(focused->name);
            const int out = scaled(layout::focusRingGap) + width;
            if (widget->isVisible()) band = widget->geometry().adjusted(-out, -out, out, out);
        } else if (hasFocus()) {
            band = shown(QRect(0, 0, layout::clientWidth, layout::clientHeight));
            dark = FocusRing::Dark::Inside;
        }
    }
    focusRing_->ring(band, width, dark);
}

void FormView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) showFocus();
}

const layout::Control* FormView::focusedControl() const {
    // While a modal box is open the application's focus is in the box; the window remembers
    // where its own focus is.
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused)) focused = focusWidget();
    if (!focused) return nullptr;
    for (const WindowedItem& item : windowed_)
        if (item.widget == focused || item.widget->isAncestorOf(focused)) return item.row;
    return nullptr;
}

// Keys given to a control, before it takes them.
bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const WindowedItem* item = nullptr;
    for (const WindowedItem& candidate : windowed_)
        if (candidate.widget == watched) item = &candidate;
    if (!item) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const keyboard::Press press = pressOf(*key);
    const GameSession::KeyOutcome outcome =
        session_.pressKey(item->row, press, keyCharacter(key->text()));
    switch (outcome.action) {
    case keyboard::Action::BoxHandlerThenBox:
        // The box takes the key after its handler.
        return false;
    case keyboard::Action::Click:
        // Space is the button's own: it clicks when the key is let go.
        if (press.code != keys::namedKeyCode(keys::Named::Enter)) return false;
        static_cast<QPushButton*>(item->widget)->click();
        return true;
    case keyboard::Action::FocusNext:
    case keyboard::Action::FocusPrevious:
        giveFocus(outcome.focusTo, outcome.action == keyboard::Action::FocusPrevious);
        return true;
    case keyboard::Action::Control:
    case keyboard::Action::WindowHandlers:
        return false;
    }
    return false;
}

void FormView::paintEvent(QPaintEvent* event) {
    if (!paintedOnce_) {
        // The pictures not shown yet and the window's icon come once the window is on the
        // screen: the player sees it sooner.
        paintedOnce_ = true;
        QTimer::singleShot(0, this, &FormView::startPictures);
        QTimer::singleShot(0, this, &FormView::firstPainted);
    }
    unpainted_ -= event->region();
    QPainter painter(this);
    const QRegion& region = event->region();
    painter.fillRect(event->rect(), Qt::black);
    if (zoom_ != 1 || !origin_.isNull()) {
        // The game's area drawn at the shown size: text anew at that size, pictures smoothly.
        painter.translate(origin_);
        painter.scale(zoom_, zoom_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    for (const PaintedItem& item : painted_) {
        if (!item.visible || !region.intersects(shown(item.rect))) continue;
        if (item.row->kind == layout::Kind::Label) {
            // Labels are opaque.
            painter.fillRect(item.rect, qcolour(item.row->back));
            painter.setFont(item.font);
            painter.setPen(qcolour(item.row->text));
            painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             item.text);
        } else {
            // Pictures at their own size from the control's corner, clipped to the control.
            const QRect source(0, 0, std::min(item.rect.width(), item.pixmap.width()),
                               std::min(item.rect.height(), item.pixmap.height()));
            painter.drawPixmap(item.rect.topLeft(), item.pixmap, source);
        }
    }
}

void FormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeArea();
}

void FormView::setZoom(qreal zoom) {
    windowedZoom_ = zoom;
    placeArea();
}

void FormView::setFillsWindow(bool fills) {
    fills_ = fills;
    placeArea();
}

void FormView::placeArea() {
    qreal zoom = windowedZoom_;
    QPoint origin;
    if (fills_) {
        zoom =
            std::min(width() / qreal(layout::clientWidth), height() / qreal(layout::clientHeight));
        origin = QPoint(qRound((width() - layout::clientWidth * zoom) / 2),
                        qRound((height() - layout::clientHeight * zoom) / 2));
    }
    if (zoom == zoom_ && origin == origin_) return;
    zoom_ = zoom;
    origin_ = origin;
    applyZoom();
    showFocus();
    update();
    unpainted_ = rect();
}

void FormView::applyZoom() {
    for (WindowedItem& item : windowed_) {
        if (item.row->kind == layout::Kind::Chart)
            chart_->setZoom(zoom_);
        else
            item.widget->setFont(controlFont(*item.row, zoom_));
        if (item.geometry.isValid()) item.widget->setGeometry(shown(item.geometry));
    }
}

QRect FormView::shown(const QRect& inClient) const {
    if (zoom_ == 1 && origin_.isNull()) return inClient;
    // Both edges are placed by the same rounding, so that neighbours stay neighbours.
    const auto x = [this](int v) { return origin_.x() + qRound(v * zoom_); };
    const auto y = [this](int v) { return origin_.y() + qRound(v * zoom_); };
    return QRect(QPoint(x(inClient.left()), y(inClient.top())),
                 QPoint(x(inClient.left() + inClient.width()) - 1,
                        y(inClient.top() + inClient.height()) - 1));
}

QRegion FormView::shown(const QRegion& inClient) const {
    if (zoom_ == 1 && origin_.isNull()) return inClient;
    // A pixel around each rectangle for what smoothing draws across its edge.
    QRegion region;
    for (const QRect& r : inClient)
        region += shown(r).adjusted(-1, -1, 1, 1);
    return region;
}

QWidget* FormView::control(std::string_view name) const {
    for (const WindowedItem& item : windowed_)
        if (item.row->name == name) return item.widget;
    return nullptr;
}

std::vector<QRect> FormView::readingOnScreen() const {
    std::vector<QRect> shown;
    for (const WindowedItem& item : windowed_) {
        const layout::Kind kind = item.row->kind;
        if ((kind != layout::Kind::Memo && kind != layout::Kind::Chart) || item.widget->isHidden())
            continue;
        shown.emplace_back(mapToGlobal(item.widget->pos()), item.widget->size());
    }
    return shown;
}

const FormView::PaintedItem* FormView::findPainted(std::string_view name) const {
    for (const PaintedItem& item : painted_)
        if (item.row->name == name) return &item;
    return nullptr;
}

FormView::Painted FormView::painted(std::string_view name) const {
    const PaintedItem* item = findPainted(name);
    if (!item) return {};
    return {item->visible, item->rect, item->text, item->font};
}

QTimer* FormView::timer(std::string_view name) const {
    for (const TimerItem& item : timers_)
        if (item.game->name == name) return item.timer;
    return nullptr;
}

void FormView::tick(std::string_view name) {
    if (GameTimer* game = session_.timer(name)) session_.tick(*game);
    armTimers();
}

void FormView::setPicture(std::string_view name, const QImage& picture) {
    auto* item = const_cast<PaintedItem*>(findPainted(name));
    if (!item || item->row->kind != layout::Kind::Picture) return;
    item->decoded = true;
    item->pixmap = QPixmap::fromImage(picture);
    if (item->visible) update(item->rect);
}

} // namespace kelvarn
