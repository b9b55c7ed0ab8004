// Quits the application just after a window's first paint, printing when that was (the
// monotonic clock, in nanoseconds) and the process's peak memory so far:
//   first-paint-ns <ns> peak-rss-kb <KiB>
#pragma once

#include "bench_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>

namespace bench {

class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QObject* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Once the paint and its flush to the screen are over.
            QTimer::singleShot(0, this, [] {
                const long long ns = nowNs();
                std::printf("first-paint-ns %lld peak-rss-kb %ld\n", ns, peakRssKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace bench
