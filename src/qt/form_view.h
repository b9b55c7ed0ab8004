// The game's one window, drawn from the control set and feeding input back to it.
//
// Labels and pictures are painted by the window itself; edit boxes, buttons, memos and the
// chart are child widgets above them. Every event runs its handler through dispatch(), which
// shows the error display when the handler raised the game's error, and then syncs the screen
// to the control set.
#pragma once

#include "core/form/form.h"
#include "qt/game_screen.h"
#include "session/session.h"

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace kelvarn {

class ChartView;
class CloseRequestWatch;
class FocusRing;

namespace layout {
struct Control;
} // namespace layout

class FormView : public QWidget, public GameScreen, private SessionBackend {
    Q_OBJECT

public:
    // The view draws `form` and feeds input to it. `applicationTitle` is the caption of the
    // error display.
    FormView(TForm1& form, std::string applicationTitle, QWidget* parent = nullptr);
    ~FormView() override;

    // Applies the control set to the screen: visibility, positions, captions, texts, memo lines,
    // heights, timers and the chart. Idempotent and cheap; repaints only what changed.
    void sync() override;
    // Syncs and paints what changed at once, without running the event loop (before a pause).
    void showNow() override;
    QWidget* boxParent() override { return this; }

    // While a pause lasts, a tick of a game timer that comes due stops its timer; when the
    // (outermost) pause ends, each such timer that the game still has enabled ticks once, as
    // soon as the event loop turns outside a pause, and then keeps its own interval from there.
    bool pauseBegins() override;
    bool pauseEnds() override;

    // After a modal box has closed: the window is active again, with the focus where it was.
    void boxClosed() override;
    void tell(const std::string& text) override;

    // The player asks to close the window. With no handler running, the window closes now.
    // Otherwise the close takes effect when the running handler has returned, which it does
    // at once: the pause running now ends, the boxes open now end as if closed, the pauses and
    // boxes the handler comes to from now on return at once, and no further event runs a
    // handler. Close requests from the window system come here, those that Qt would drop while
    // a box is open included.
    void requestClose();
    // The player has asked to close the window: from then on no handler runs and no pause or
    // box waits.
    bool closeRequested() const override { return session_.closeRequested(); }

    TForm1& form() const { return form_; }
    GameSession& session() { return session_; }
    const std::string& applicationTitle() const { return title_; }

    // The game's client area is shown at a zoom from the window's corner (1: one pixel a
    // pixel); a window that the player makes larger or smaller moves and scales nothing. Full
    // screen, it fills the window instead: at the largest size that fits, keeping its shape,
    // centred on black.
    void setZoom(qreal zoom);
    void setFillsWindow(bool fills);
    qreal zoom() const { return zoom_; }
    // Where a rectangle of the client area stands in the window.
    QRect shown(const QRect& inClient) const;

    // The widget of a control with a window of its own (edit box, button, memo, chart), or
    // nullptr. Each widget's objectName is its control's name.
    QWidget* control(std::string_view name) const;
    // Where the visible memos and the chart stand on the screen: what the player reads while a
    // box asks for a code.
    std::vector<QRect> readingOnScreen() const override;
    ChartView* chartView() const { return chart_; }
    // Where the keys go, shown while the window is active: a ring around the control that has
    // the focus, a gap away from it, or inside the edge of the game's area when the window
    // itself has it; as wide and as far out as the zoom makes the game's pixels.
    const FocusRing* focusRing() const { return focusRing_; }

    // A label or picture as the window paints it.
    struct Painted {
        bool visible = false;
        QRect rect;      // the control's rectangle in the client area
        QString caption; // labels
        QFont font;      // labels
    };
    Painted painted(std::string_view name) const;

    // The timer of Timer1, Timer2 or Timer3.
    QTimer* timer(std::string_view name) const;
    // Runs one tick of Timer1, Timer2 or Timer3 as its timer does: the tick's handler while the
    // game has the timer enabled, then the screen is synced.
    void tick(std::string_view name);

    // Replaces a picture (e.g. with a plain one in a test).
    void setPicture(std::string_view name, const QImage& picture);

    // "MS Sans Serif" and "Arial" as Liberation Sans, the fonts with their metrics.
    static void substituteFonts();

signals:
    // A label or picture that the window paints was shown or hidden, or a label's caption
    // changed (while syncing, after the change is in painted()).
    void paintedChanged(std::string_view name, bool shownOrHidden, bool captionChanged);
    // A text the game shows a player has appeared, in the order they appear: a label's caption,
    // each memo line (those a memo holds when it shows included), a text the game writes into
    // an edit box, the chart's title and bars. What a screen reader reads out.
    void textShown(const QString& text);
    // The window's first paint is over (queued after it).
    void firstPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PaintedItem {
        const layout::Control* row = nullptr;
        TControl* core = nullptr;
        bool visible = false;
        QRect rect;
        QSize size;
        QFont font;
        QString text;
        QPixmap pixmap;
        bool decoded = false; // pictures: the pixmap is in place
    };
    struct WindowedItem {
        const layout::Control* row = nullptr;
        TControl* core = nullptr;
        QWidget* widget = nullptr;
        QRect geometry; // in the client area
    };
    // A game timer's wake-up: armed to the moment the session's schedule has its next tick.
    struct TimerItem {
        GameTimer* game = nullptr;
        QTimer* timer = nullptr;
        double armedFor = -1; // the due time it is armed for; -1: stopped
    };

    void build();
    // Sizes and places the controls' widgets, and their fonts, for the zoom.
    void applyZoom();
    QRegion shown(const QRegion& inClient) const;
    void syncPainted(PaintedItem& item, const screen::Change& change);
    // Starts decoding the pictures on a second thread, once.
    void startPictures();
    // Puts the decoded pictures in place, waiting for them if they are not ready yet.
    void takePictures();
    void syncWindowed(WindowedItem& item, const screen::Change& change);
    void syncMemo(WindowedItem& item, const screen::Change& change);
    // Arms each timer for its next tick on the session's schedule.
    void armTimers();
    void onTimeout(TimerItem& item);
    // The session's backend.
    double now() override;
    void showError(const std::string& text) override;
    void closeWindow() override;
    const PaintedItem* findPainted(std::string_view name) const;
    // The row of the control that has the keyboard focus, or nullptr for the window itself.
    const layout::Control* focusedControl() const;
    // Moves the focus on by the keyboard rules; false when no control can take it.
    bool moveFocus(bool backwards);
    // Gives the focus to the control `to` (Tab or Shift+Tab); false when `to` is nullptr.
    bool giveFocus(const layout::Control* to, bool backwards);
    // Puts the focus ring where the focus is now.
    void showFocus();

    TForm1& form_;
    std::string title_;
    std::vector<PaintedItem> painted_;
    std::vector<WindowedItem> windowed_;
    std::vector<TimerItem> timers_;
    ChartView* chart_ = nullptr;
    FocusRing* focusRing_ = nullptr;
    void placeArea();

    qreal zoom_ = 1;
    qreal windowedZoom_ = 1;
    bool fills_ = false;
    QPoint origin_;     // where the client area's corner stands in the window
    QRegion changed_;   // in the client area: changed in the running sync
    QRegion unpainted_; // in the window: changed, and not painted since
    GameSession session_;
    bool paintedOnce_ = false;
    std::future<std::vector<QImage>> pictures_; // being decoded
    bool picturesIn_ = false;                   // in place
    std::unique_ptr<CloseRequestWatch> closeWatch_;
};

} // namespace kelvarn
