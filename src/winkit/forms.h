// Every window is one global instance: created (its load step run) on first reference, destroyed
// when it closes unless it hides instead, and created afresh by the next reference.
#pragma once

#include "winkit/window_keys.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <map>
#include <vector>

namespace kv::forms {

template <class T> T*& slot() {
    static T* instance = nullptr;
    return instance;
}

template <class T> bool isLoaded() {
    return slot<T>() != nullptr;
}

// Names of the windows that exist now (lower case, without namespace), with their count.
inline std::map<QString, int>& loadedNames() {
    static std::map<QString, int> names;
    return names;
}

// The windows that exist now, in the order they were created.
inline std::vector<QWidget*>& loadedWindows() {
    static std::vector<QWidget*> windows;
    return windows;
}

// The form name of a window class: its class name without namespace, in lower case.
inline QString formNameOf(const QObject* w) {
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1).toLower();
}

// Whether a window of that form name exists, ignoring case.
inline bool IsFormLoaded(const QString& name) {
    auto it = loadedNames().find(name.toLower());
    return it != loadedNames().end() && it->second > 0;
}

// Whether Escape closes windows of that class: those that say so with a closesOnEscape member,
// where Escape has no other use.
template <class T> constexpr bool closesOnEscape() {
    if constexpr (requires { T::closesOnEscape; })
        return T::closesOnEscape;
    else
        return false;
}

// The instance, created on first reference. The slot is filled before the load step runs, so a
// reference made during the load step reaches the same instance.
template <class T> T& instance() {
    T*& s = slot<T>();
    if (!s) {
        T* w = new T();
        s = w;
        w->setAttribute(Qt::WA_DeleteOnClose, !w->hidesOnClose());
        installWindowKeys(w, closesOnEscape<T>());
        const QString name = formNameOf(w);
        ++loadedNames()[name];
        QWidget* const widget = w;
        loadedWindows().push_back(widget);
        QObject::connect(w, &QObject::destroyed, [w, widget, name] {
            if (slot<T>() == w) slot<T>() = nullptr;
            auto& all = loadedWindows();
            all.erase(std::remove(all.begin(), all.end(), widget), all.end());
            if (--loadedNames()[name] <= 0) loadedNames().erase(name);
        });
        w->load();
    }
    return *s;
}

// Destroys the window (its unload step runs through its close handling). The window stays the
// instance while its unload step runs, so what that step reaches does not create it afresh.
template <class T> void unload() {
    if (T* w = slot<T>()) {
        w->close();
        if (slot<T>() == w) slot<T>() = nullptr;
        delete w;
    }
}

} // namespace kv::forms
