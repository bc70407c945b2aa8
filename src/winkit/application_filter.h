// An event filter on the whole application, installed once however often it is asked for.
#pragma once

#include <QApplication>
#include <QPointer>

namespace kv {

// Installs a Filter (a QObject made with the application as its parent) the first time it is asked
// for; nothing before the application exists.
template <class Filter> void installApplicationFilterOnce() {
    static QPointer<QObject> installed;
    if (installed || !qApp) return;
    installed = new Filter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace kv
