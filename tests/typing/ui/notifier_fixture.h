// General settings held in memory for the notices' tests.
#pragma once

#include "base/service_slot.h"
#include "settings/general_settings.h"

#include <map>

namespace kv::test {

// Settings or choices that a test has not set read as 0 or an empty Text, so each test fills in
// only the keys it needs.
class MemoryGeneralSettings : public GeneralSettingsAccess {
  public:
    long value(long n) override {
        auto it = values.find(n);
        return it == values.end() ? 0 : it->second;
    }
    Text choiceText(long n) override {
        auto it = choices.find(n);
        return it == choices.end() ? Text() : it->second;
    }
    std::map<long, long> values;
    std::map<long, Text> choices;

  private:
    // Declared after the maps, so it is set up after them and removed before them, while this
    // object is the installed settings.
    ScopedService<GeneralSettingsAccess> installed_{setGeneralSettingsAccess, this};
};

} // namespace kv::test
