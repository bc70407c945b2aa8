/*
 * Opens libzip by its soname on the first call to either function and fills ZipLibrary with every
 * function KV_ZIP_FUNCTIONS names. zipLibrary answers null unless all were found, and
 * zipLibraryProblem gives the dlerror text or the first missing name.
 */
#include "word/docx/zip_library.h"

#include <dlfcn.h>

namespace kv::word {

namespace {

struct Loaded {
    ZipLibrary library;
    std::string problem;
    bool ok = false;

    Loaded() {
        // Kept for the whole run: parts read from it may be in use until the end.
        void* handle = dlopen(KAVIREL_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            problem = why ? why : "the zip library " KAVIREL_LIBZIP_SONAME " cannot be loaded";
            return;
        }
// Stops at the first missing name, leaving ok false and the later pointers null.
#define KV_ZIP_RESOLVE(name)                                                                                 \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                           \
    if (!library.name) {                                                                                     \
        problem = "the zip library " KAVIREL_LIBZIP_SONAME " has no " #name;                                 \
        return;                                                                                              \
    }
        KV_ZIP_FUNCTIONS(KV_ZIP_RESOLVE)
#undef KV_ZIP_RESOLVE
        ok = true;
    }
};

const Loaded& loaded() {
    // A function-local static, so the loading runs once on first use, and concurrent first calls
    // wait for it.
    static const Loaded l;
    return l;
}

} // namespace

const ZipLibrary* zipLibrary() {
    return loaded().ok ? &loaded().library : nullptr;
}

std::string zipLibraryProblem() {
    return loaded().problem;
}

} // namespace kv::word
