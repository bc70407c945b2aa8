// One seam for every replaceable service: a slot that holds the installed implementation (or none),
// and a scope that installs one for its lifetime and puts the previous one back. The program's
// start-up installs the real services; a test double is one ScopedService line.
//
// A slot is declared with the name of its service and whether an empty slot is normal. A call
// through an empty required slot is a wiring fault and is reported, naming the service: `use()`
// and `->` report and fail with "Object required", so the caller's failure path runs;
// `getOrReport()` and `ifInstalled` report and let the caller skip the call. An optional slot is
// one whose service may be absent in the running program (no display for global typing, no Word,
// no tray or sound, or a built-in default that stands in); its empty slot stays quiet.
#pragma once

#include <vector>

namespace kv {

// Reports that the named service is not installed.
void reportMissingService(const char16_t* name) noexcept;
// Reports it, then throws the "Object required" failure.
[[noreturn]] void failMissingService(const char16_t* name);
// The services that calls met missing since the last call (for the test mains, which fail the test).
std::vector<const char16_t*> takeMissingServicesMet();

enum class SlotUse { Required, Optional };

template <class Service> class ServiceSlot {
  public:
    explicit ServiceSlot(const char16_t* name, SlotUse use = SlotUse::Required) : name_(name), use_(use) {}
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    // Installs service (nullptr: none) and returns the previous one.
    Service* install(Service* service) {
        Service* previous = current_;
        current_ = service;
        return previous;
    }
    // The installed service, or nullptr (for optional slots and fallbacks).
    Service* get() const { return current_; }
    explicit operator bool() const { return current_ != nullptr; }
    // The installed service; an empty slot reports its service by name and fails.
    Service& use() const {
        if (!current_) failMissingService(name_);
        return *current_;
    }
    Service* operator->() const { return &use(); }
    // The installed service, or nullptr; an empty required slot is reported first.
    Service* getOrReport() const noexcept {
        if (!current_ && use_ == SlotUse::Required) reportMissingService(name_);
        return current_;
    }
    // Runs call(service) when one is installed; an empty required slot is reported, an empty
    // optional one skipped quietly.
    template <class Call> void ifInstalled(Call&& call) const {
        if (Service* service = getOrReport()) call(*service);
    }

    const char16_t* name() const { return name_; }
    bool optional() const { return use_ == SlotUse::Optional; }

  private:
    const char16_t* name_;
    SlotUse use_;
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
