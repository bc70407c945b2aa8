#include "platform/resources.h"

namespace kv::platform {

namespace {

class EmbeddedResources : public ResourceSource {
  public:
    struct Item {
        const std::uint8_t* data;
        std::size_t size;
    };
    std::map<std::pair<Text, long>, Item> items;
    std::optional<Bytes> load(TextView type, long id) const override {
        auto it = items.find({Text(type), id});
        if (it == items.end()) return std::nullopt;
        return Bytes(it->second.data, it->second.data + it->second.size);
    }
};

EmbeddedResources& embedded() {
    static EmbeddedResources r;
    return r;
}

const ResourceSource* g_source = nullptr;

} // namespace

void registerEmbeddedResource(const char16_t* type, long id, const std::uint8_t* data, std::size_t size) {
    embedded().items[{Text(type), id}] = {data, size};
}

const ResourceSource* setResourceSource(const ResourceSource* source) {
    const ResourceSource* prev = g_source;
    g_source = source;
    return prev;
}

std::optional<Bytes> loadResource(TextView type, long id) {
    return g_source ? g_source->load(type, id) : embedded().load(type, id);
}

} // namespace kv::platform
