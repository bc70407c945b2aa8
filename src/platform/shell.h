// Opening addresses and files with the desktop's handler. Results follow the old shell convention:
// greater than 32 on success, 32 or less when nothing could open it.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <functional>
#include <vector>

namespace kv::platform {

inline constexpr long ShellOk = 42;
inline constexpr long ShellFileNotFound = 2;
inline constexpr long ShellNoAssociation = 31;
inline constexpr long ShellAccessDenied = 5;

// Told, on the program's thread, the result of an opening that had started well when its opener ends
// in failure later (it looks for a browser or a handler while the program goes on).
using OpenedLater = std::function<void(long result)>;

class ShellService {
  public:
    virtual ~ShellService() = default;
    // Opens a web address (already checked to be http or https).
    virtual long openAddress(TextView url, OpenedLater failedLater) = 0;
    // Opens an existing local file with its handler.
    virtual long openFile(TextView path, OpenedLater failedLater) = 0;
};

ShellService* setShellService(ShellService* service);
ShellService* shellService(); // may be null: nothing can be opened

// True for an absolute http:// or https:// address (any case of the scheme).
bool isWebAddress(TextView url);

// Test double, installed for its lifetime: records what would have been opened.
class SpyShell : public ShellService {
  public:
    long openAddress(TextView url, OpenedLater) override {
        addresses.emplace_back(url);
        return ShellOk;
    }
    long openFile(TextView path, OpenedLater) override {
        files.emplace_back(path);
        return ShellOk;
    }
    std::vector<Text> addresses;
    std::vector<Text> files;

  private:
    ScopedService<ShellService> installed_{setShellService, this};
};

} // namespace kv::platform
