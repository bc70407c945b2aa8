// Embedded resources by (type, id) as bytes. The program links the resources packed at build time;
// tests and tools may install another source.
#pragma once

#include "base/text.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kv::platform {

using Bytes = std::vector<std::uint8_t>;

class ResourceSource {
  public:
    virtual ~ResourceSource() = default;
    virtual std::optional<Bytes> load(TextView type, long id) const = 0;
};

// The linked-in resources register themselves here (see the generated embedded_resources.cpp).
void registerEmbeddedResource(const char16_t* type, long id, const std::uint8_t* data, std::size_t size);

// Installs a source (nullptr: the embedded resources). Returns the previous one.
const ResourceSource* setResourceSource(const ResourceSource* source);
std::optional<Bytes> loadResource(TextView type, long id);

// A source held in memory (fixtures, tables packed from a folder at run time).
class MemoryResources : public ResourceSource {
  public:
    void put(TextView type, long id, Bytes bytes) { items_[{Text(type), id}] = std::move(bytes); }
    std::optional<Bytes> load(TextView type, long id) const override {
        auto it = items_.find({Text(type), id});
        if (it == items_.end()) return std::nullopt;
        return it->second;
    }

  private:
    std::map<std::pair<Text, long>, Bytes> items_;
};

} // namespace kv::platform
