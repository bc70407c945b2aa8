// The wait (hourglass) pointer shown while a command runs on the user-interface thread.
#pragma once

namespace kv::platform {

class CursorService {
  public:
    virtual ~CursorService() = default;
    virtual void setBusy(bool busy) = 0;
};

CursorService* setCursorService(CursorService* service);

// Shows the wait pointer for its lifetime (nests).
class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace kv::platform
