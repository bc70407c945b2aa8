// Environment variables set or unset for one test and put back as they were after it, so that a
// failed assertion cannot leave them changed for the tests after it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace kv::test {

class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : kept_)
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
    }

    void set(const char* name, const QByteArray& value) {
        keep(name);
        qputenv(name, value);
    }
    void unset(const char* name) {
        keep(name);
        qunsetenv(name);
    }

  private:
    // Only the value before the first change is kept: that is the one to put back.
    void keep(const char* name) {
        for (const auto& k : kept_)
            if (k.first == name) return;
        kept_.emplace_back(name,
                           qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> kept_;
};

} // namespace kv::test
