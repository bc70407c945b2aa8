// Every window is one global instance: created (its load step run) on first reference, destroyed
// when it closes unless it hides instead, and created afresh by the next reference.
#pragma once

#include <QObject>
#include <QWidget>

namespace kv::forms {

template <class T> T*& slot() {
    static T* instance = nullptr;
    return instance;
}

template <class T> bool isLoaded() { return slot<T>() != nullptr; }

// The instance, created on first reference. The slot is filled before the load step runs, so a
// reference made during the load step reaches the same instance.
template <class T> T& instance() {
    T*& s = slot<T>();
    if (!s) {
        T* w = new T();
        s = w;
        w->setAttribute(Qt::WA_DeleteOnClose, !w->hidesOnClose());
        QObject::connect(w, &QObject::destroyed, [] { slot<T>() = nullptr; });
        w->load();
    }
    return *s;
}

// Destroys the window (its unload step runs through its close handling).
template <class T> void unload() {
    if (T* w = slot<T>()) {
        slot<T>() = nullptr;
        w->close();
        delete w;
    }
}

} // namespace kv::forms
