// libzip, loaded when the first package is read or written rather than linked: it brings OpenSSL's
// libcrypto and libbz2 along, which every start of the program would otherwise map and relocate
// although most runs never open a document. The pointers carry libzip's own names and types.
#pragma once

#include <zip.h>

#include <string>

namespace kv::word {

// An X-macro. Each X(name) stands for one libzip function and is expanded once into a pointer
// field of ZipLibrary and once into its dlsym lookup, so a function added to this list is both
// declared and resolved. Every name listed must exist in the loaded library, or loading fails as a
// whole.
#define KV_ZIP_FUNCTIONS(X)                                                                                  \
    X(zip_close)                                                                                             \
    X(zip_discard)                                                                                           \
    X(zip_error_fini)                                                                                        \
    X(zip_error_code_system)                                                                                 \
    X(zip_error_code_zip)                                                                                    \
    X(zip_error_init)                                                                                        \
    X(zip_error_strerror)                                                                                    \
    X(zip_fclose)                                                                                            \
    X(zip_file_add)                                                                                          \
    X(zip_file_get_error)                                                                                    \
    X(zip_file_set_mtime)                                                                                    \
    X(zip_file_strerror)                                                                                     \
    X(zip_fopen_index)                                                                                       \
    X(zip_fread)                                                                                             \
    X(zip_get_num_entries)                                                                                   \
    X(zip_get_error)                                                                                         \
    X(zip_open_from_source)                                                                                  \
    X(zip_set_file_compression)                                                                              \
    X(zip_source_buffer)                                                                                     \
    X(zip_source_buffer_create)                                                                              \
    X(zip_source_function)                                                                                   \
    X(zip_source_close)                                                                                      \
    X(zip_source_free)                                                                                       \
    X(zip_source_keep)                                                                                       \
    X(zip_source_open)                                                                                       \
    X(zip_source_read)                                                                                       \
    X(zip_source_seek)                                                                                       \
    X(zip_source_tell)                                                                                       \
    X(zip_stat_index)                                                                                        \
    X(zip_stat_init)                                                                                         \
    X(zip_strerror)

// Each field starts null and is set only by the loading. Callers go through zipLibrary(), which
// hands out the struct only when every field was set, so a member may be called without a null
// check.
struct ZipLibrary {
// decltype(&::name) takes the pointer type from zip.h's own declaration, so a listed name that
// zip.h does not declare fails to compile, and each call through a field is checked against
// libzip's signature.
#define KV_ZIP_POINTER(name) decltype(&::name) name = nullptr;
    KV_ZIP_FUNCTIONS(KV_ZIP_POINTER)
#undef KV_ZIP_POINTER
};

// The library, loaded once; nullptr when it cannot be loaded or lacks a function, and then
// zipLibraryProblem() says why.
const ZipLibrary* zipLibrary();
// Empty when loading succeeded. Otherwise it holds dlerror's text, a message naming the soname
// when dlerror gave none, or the first function the library lacks.
std::string zipLibraryProblem();

} // namespace kv::word
