// One seam for every replaceable service: a slot that holds the installed implementation (or none),
// and a scope that installs one for its lifetime and puts the previous one back. The program's
// start-up installs the real services; a test double is one ScopedService line.
#pragma once

namespace kv {

template <class Service> class ServiceSlot {
  public:
    // Installs service (nullptr: none) and returns the previous one.
    Service* install(Service* service) {
        Service* previous = current_;
        current_ = service;
        return previous;
    }
    Service* get() const { return current_; }
    explicit operator bool() const { return current_ != nullptr; }
    Service* operator->() const { return current_; }

  private:
    Service* current_ = nullptr;
};

// Installs a service through its setter for the scope's lifetime.
template <class Service> class ScopedService {
  public:
    using Setter = Service* (*)(Service*);
    ScopedService(Setter setter, Service* service) : setter_(setter), previous_(setter(service)) {}
    ~ScopedService() { setter_(previous_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

  private:
    Setter setter_;
    Service* previous_;
};

} // namespace kv
