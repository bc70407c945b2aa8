/*
 * Keeps the linked-in resources in a map keyed by (type, id) that holds pointers to their bytes,
 * and sends loadResource to an installed source when there is one, else to that map. Registering a
 * key twice keeps the last data, and the bytes pointed to must outlive every load.
 */
#include "platform/resources.h"

#include "base/service_slot.h"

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
    // A function-local static is built on first use, so registrations made from other files'
    // static initialisers find it ready.
    static EmbeddedResources r;
    return r;
}

// Optional: the embedded resources serve when no other source is installed.
ServiceSlot<const ResourceSource> g_source{u"resource source", SlotUse::Optional};

} // namespace

void registerEmbeddedResource(const char16_t* type, long id, const std::uint8_t* data, std::size_t size) {
    embedded().items[{Text(type), id}] = {data, size};
}

const ResourceSource* setResourceSource(const ResourceSource* source) {
    return g_source.install(source);
}

std::optional<Bytes> loadResource(TextView type, long id) {
    return g_source ? g_source->load(type, id) : embedded().load(type, id);
}

} // namespace kv::platform
