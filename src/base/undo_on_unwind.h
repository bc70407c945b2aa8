// Puts a half-made step back when an exception (memory running out among them) leaves the scope
// before the step is whole, and does nothing when the scope ends normally: the container or
// document it changed is then as it was before the step.
#pragma once

#include <exception>
#include <utility>

namespace kv {

template <class Undo> class UndoOnUnwind {
  public:
    explicit UndoOnUnwind(Undo undo) : undo_(std::move(undo)), before_(std::uncaught_exceptions()) {}
    ~UndoOnUnwind() {
        if (std::uncaught_exceptions() > before_) undo_();
    }
    UndoOnUnwind(const UndoOnUnwind&) = delete;
    UndoOnUnwind& operator=(const UndoOnUnwind&) = delete;

  private:
    Undo undo_;
    int before_;
};

} // namespace kv
