// Reading fontconfig's configuration (some sixty files) and its font caches takes milliseconds that
// the first window's first text would otherwise wait for. A warm-up started before the windowing
// system is brought up does it on a thread of its own meanwhile.
#pragma once

#include <thread>

namespace kv::platform {

class FontconfigWarmUp {
  public:
    FontconfigWarmUp();
    // Waits for the warm-up if it still runs.
    ~FontconfigWarmUp();
    FontconfigWarmUp(const FontconfigWarmUp&) = delete;
    FontconfigWarmUp& operator=(const FontconfigWarmUp&) = delete;

    // Returns once fontconfig's current configuration is loaded (by the warm-up or, should the
    // thread not start, here). Call it before the first text is measured or drawn.
    void wait();

  private:
    std::thread thread_;
};

} // namespace kv::platform
