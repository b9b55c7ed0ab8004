#include "qt/accessibility.h"

#include "qt/chart_view.h"
#include "qt/form_view.h"
#include "view/layout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBarSet>
#include <QChart>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef KELVARN_ATSPI
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

#include <vector>

namespace kelvarn::accessibility {

namespace {

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString tableName(std::string_view control) {
    if (control == layout::windowTitle) return qtext(layout::windowAccessibleName);
    const layout::Control* row = layout::find(control);
    return row ? qtext(row->accessibleName) : QString();
}

QString tableDescription(std::string_view control) {
    if (control == layout::windowTitle) return qtext(layout::windowAccessibleDescription);
    const layout::Control* row = layout::find(control);
    return row ? qtext(row->accessibleDescription) : QString();
}

// The labels and pictures, in the order in which the window paints them (later over earlier).
const std::vector<const layout::Control*>& paintedEntries() {
    static const std::vector<const layout::Control*> entries = [] {
        std::vector<const layout::Control*> out;
        for (const layout::Control& row : layout::controls)
            if (layout::isPainted(row.kind)) out.push_back(&row);
        return out;
    }();
    return entries;
}

QAccessibleInterface* interfaceOf(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// A label or picture that the window paints: a child of the window's interface with no object
// of its own.
class PaintedAccessible : public QAccessibleInterface {
public:
    PaintedAccessible(FormView* view, const layout::Control& entry) : view_(view), entry_(entry) {}

    std::string_view control() const { return entry_.name; }

    bool isValid() const override { return !view_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return interfaceOf(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!view_) return {};
        switch (t) {
        case QAccessible::Name: {
            if (entry_.kind == layout::Kind::Label) {
                const QString caption = view_->painted(entry_.name).caption;
                if (!caption.isEmpty()) return caption;
            }
            return tableName(entry_.name);
        }
        case QAccessible::Description:
            return tableDescription(entry_.name);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!view_) return {};
        const QRect inWindow = view_->shown(view_->painted(entry_.name).rect);
        return QRect(view_->mapToGlobal(inWindow.topLeft()), inWindow.size());
    }
    QAccessible::Role role() const override {
        return entry_.kind == layout::Kind::Label ? QAccessible::StaticText : QAccessible::Graphic;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !view_ || !view_->isVisible() || !view_->painted(entry_.name).visible;
        return s;
    }

private:
    QPointer<FormView> view_;
    const layout::Control& entry_;
};

// What the game shows a player, told to a screen reader: each text shows a notification in the
// window, which a screen reader reads out as it does a desktop's notifications. The texts take
// the notifications in turn, so that a reader that is behind still reads each text, not only the
// last one.
class Announcement : public QAccessibleInterface {
public:
    explicit Announcement(FormView* view) : view_(view) {}

    bool isValid() const override { return !view_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return interfaceOf(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? text_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!view_ || text_.isEmpty()) return {};
        return QRect(view_->mapToGlobal(QPoint(0, 0)), view_->size());
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = text_.isEmpty() || !view_ || !view_->isVisible();
        return s;
    }

    void tell(const QString& text) { text_ = text; }

private:
    QPointer<FormView> view_;
    QString text_;
};

// The notifications of a window, kept with it.
class Announcer : public QObject {
public:
    static constexpr int places = 16;

    explicit Announcer(FormView& view) : QObject(&view) {
        setObjectName(QStringLiteral("announcer"));
        for (int i = 0; i < places; ++i)
            ids_.push_back(QAccessible::registerAccessibleInterface(new Announcement(&view)));
    }
    ~Announcer() override {
        for (QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    static Announcer* of(const FormView* view) {
        return view ? view->findChild<Announcer*>(QStringLiteral("announcer"),
                                                  Qt::FindDirectChildrenOnly)
                    : nullptr;
    }

    QAccessibleInterface* slot(int k) const {
        return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(k)]);
    }

    void tell(const QString& text) {
        auto* slot = static_cast<Announcement*>(this->slot(next_));
        next_ = (next_ + 1) % places;
        slot->tell(text);
        QAccessibleEvent event(slot, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }

private:
    std::vector<QAccessible::Id> ids_;
    int next_ = 0;
};

// The window: its widgets, then the labels and pictures it paints, then its notifications.
class FormViewAccessible : public QAccessibleWidget {
public:
    explicit FormViewAccessible(FormView* view)
        : QAccessibleWidget(view, view->isWindow() ? QAccessible::Window : QAccessible::Client),
          view_(view) {}

    ~FormViewAccessible() override {
        for (QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(paintedEntries().size()) +
               (Announcer::of(view_) ? Announcer::places : 0);
    }

    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const auto k = static_cast<std::size_t>(index - widgets);
        if (k < paintedEntries().size()) return painted(k);
        const int slot = static_cast<int>(k - paintedEntries().size());
        const Announcer* announcer = Announcer::of(view_);
        if (!announcer || slot >= Announcer::places) return nullptr;
        return announcer->slot(slot);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* p = dynamic_cast<const PaintedAccessible*>(child)) {
            const auto& entries = paintedEntries();
            for (std::size_t k = 0; k < entries.size(); ++k)
                if (entries[k]->name == p->control())
                    return QAccessibleWidget::childCount() + static_cast<int>(k);
            return -1;
        }
        if (const Announcer* announcer = Announcer::of(view_)) {
            for (int k = 0; k < Announcer::places; ++k)
                if (announcer->slot(k) == child)
                    return QAccessibleWidget::childCount() +
                           static_cast<int>(paintedEntries().size()) + k;
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    // The topmost control at a point on the screen: a widget lies over every painted control,
    // and a later painted control over an earlier one.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point(x, y);
        const int widgets = QAccessibleWidget::childCount();
        for (int i = widgets - 1; i >= 0; --i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            if (c && !c->state().invisible && c->rect().contains(point)) return c;
        }
        for (std::size_t k = paintedEntries().size(); k-- > 0;) {
            QAccessibleInterface* c = painted(k);
            if (!c->state().invisible && c->rect().contains(point)) return c;
        }
        return nullptr;
    }

    QAccessibleInterface* painted(std::size_t k) const {
        if (ids_.empty()) {
            for (const layout::Control* entry : paintedEntries())
                ids_.push_back(
                    QAccessible::registerAccessibleInterface(new PaintedAccessible(view_, *entry)));
        }
        return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(k)]);
    }

private:
    FormView* view_;
    mutable std::vector<QAccessible::Id> ids_;
};

// The chart: named by its title once it shows bars, which its description reads out.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(ChartView* chart)
        : QAccessibleWidget(chart, QAccessible::Chart), chart_(chart) {}

    QString text(QAccessible::Text t) const override {
        const QString base = QAccessibleWidget::text(t);
        const QBarSet* bars = chart_->barSet();
        if (bars->count() == 0) return base;
        if (t == QAccessible::Name) {
            const QString title = chart_->chart()->title().simplified();
            return title.isEmpty() ? base : title;
        }
        if (t == QAccessible::Description) {
            QStringList values;
            for (int i = 0; i < bars->count(); ++i)
                values << QStringLiteral("%1: %2").arg(i).arg(bars->at(i));
            return base + QStringLiteral(". Bars: ") + values.join(QStringLiteral(", "));
        }
        return base;
    }

private:
    ChartView* chart_;
};

QAccessibleInterface* factory(const QString& key, QObject* object) {
    if (key != QLatin1String(object->metaObject()->className())) return nullptr;
    if (auto* view = qobject_cast<FormView*>(object)) return new FormViewAccessible(view);
    if (auto* chart = qobject_cast<ChartView*>(object)) return new ChartAccessible(chart);
    return nullptr;
}

// Tells assistive clients that a control became visible or invisible. Qt tells them that it
// shows or no longer shows ("showing"), never that it is visible, and a client that keeps what
// it was told, as Orca does, goes on taking a control shown after start as not visible: its flat
// review of a map finds nothing but the window. Sent on Qt's own connection to the accessibility
// bus, so that it comes from the application the control belongs to; without one, nothing.
void tellVisible(QAccessibleInterface* control, bool visible) {
#ifdef KELVARN_ATSPI
    if (!control || !QAccessible::isActive()) return;
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/") +
            QString::number(QAccessible::uniqueId(control)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    signal.setArguments({QStringLiteral("visible"), visible ? 1 : 0, 0,
                         QVariant::fromValue(QDBusVariant(QVariant(0))), QVariantMap()});
    bus.send(signal);
#else
    Q_UNUSED(control);
    Q_UNUSED(visible);
#endif
}

// Tells assistive clients when a control with a window of its own is shown or hidden.
class VisibilityWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShowToParent && type != QEvent::HideToParent) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && QAccessible::isActive())
            tellVisible(QAccessible::queryAccessibleInterface(widget), widget->isVisible());
        return false;
    }
};

// Tells a screen reader that a painted label or picture was shown or hidden, or that a label's
// caption changed. With none listening, Qt would drop the events.
void notifyPainted(FormView& view, std::string_view control, bool visibilityChanged,
                   bool captionChanged) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* c = paintedInterface(view, control);
    if (!c) return;
    if (visibilityChanged) {
        const bool visible = !c->state().invisible;
        QAccessibleEvent event(c, visible ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&event);
        tellVisible(c, visible);
    }
    if (captionChanged) {
        QAccessibleEvent event(c, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void describe(QWidget* widget, std::string_view control) {
    widget->setAccessibleName(tableName(control));
    widget->setAccessibleDescription(tableDescription(control));
}

} // namespace

void attach(FormView& view) {
    QAccessible::installFactory(factory);
    describe(&view, layout::windowTitle);
    auto* visibility = new VisibilityWatch(&view);
    for (const layout::Control& row : layout::controls) {
        if (QWidget* widget = view.control(row.name)) {
            describe(widget, row.name);
            widget->installEventFilter(visibility);
        }
    }
    auto* announcer = new Announcer(view);
    QObject::connect(&view, &FormView::textShown, announcer,
                     [announcer](const QString& text) { announcer->tell(text); });
    // What the window shows when it opens is told once it is on the screen.
    QObject::connect(&view, &FormView::firstPainted, announcer, [announcer, &view] {
        for (const layout::Control* row : paintedEntries()) {
            const FormView::Painted shown = view.painted(row->name);
            if (row->kind == layout::Kind::Label && shown.visible && !shown.caption.isEmpty())
                announcer->tell(shown.caption);
        }
    });
    QObject::connect(&view, &FormView::paintedChanged, &view,
                     [&view](std::string_view control, bool shownOrHidden, bool captionChanged) {
                         notifyPainted(view, control, shownOrHidden, captionChanged);
                     });
}

QAccessibleInterface* paintedInterface(FormView& view, std::string_view control) {
    QAccessibleInterface* window = interfaceOf(&view);
    if (!window) return nullptr;
    // The painted controls stand between the widgets and the notifications.
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* c = window->child(i);
        if (paintedControl(c) == control) return c;
    }
    return nullptr;
}

std::string_view paintedControl(const QAccessibleInterface* candidate) {
    const auto* p = dynamic_cast<const PaintedAccessible*>(candidate);
    return p ? p->control() : std::string_view();
}

} // namespace kelvarn::accessibility
