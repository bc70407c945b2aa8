#pragma once

namespace kv {
// Registers the tables packed at build time (defined in the generated embedded_resources.cpp).
void registerPackedResources();
} // namespace kv
