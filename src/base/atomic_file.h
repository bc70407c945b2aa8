// Writing a whole file so that a crash, a kill or a full disk leaves the old file or the new one,
// never a mix, nothing, or a stray temporary. The text-file layer and the document save both
// write through here.
#pragma once

#include <filesystem>
#include <string_view>

namespace kv {

enum class ExistingFile {
    Replace, // an existing file is replaced
    Keep,    // an existing file is never touched: the write fails
};

struct AtomicWriteOptions {
    ExistingFile existing = ExistingFile::Replace;
    // False: a named temporary even where the file system offers unnamed ones (as on a file
    // system without them; tests reach that path this way).
    bool unnamedTemporary = true;
};

// Writes bytes to path. A symbolic link is written through to the file it names and stays a link,
// but in a sticky folder anyone may write (/tmp) only a link of the writer's own or of the folder's
// owner is followed, as the kernel follows links there: another user's is refused (Permission denied).
// A file a direct write could not change (its mode has no write bit, or no regular file) is
// refused. A replaced file keeps its mode, owner and group (a write that cannot keep the owner and
// group, as a user's write to another's file, is refused); a new one gets 0666 less the umask. The content is
// flushed to disk before it takes the name, and the folder after.
//
// The content is written to an unnamed file in the target's folder and linked in at the end
// where the file system allows; elsewhere to a temporary whose name carries the writing process.
// Every write removes from its folder the temporaries killed writes left there: at once when
// their writer no longer runs, else once they are an hour old; another's files, and a temporary
// a live writer is still using, stay.
//
// Throws a FailureError (Path not found, Permission denied, Disk full, File already exists,
// Device I/O error) whose description names path; the old file is then as it was.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const AtomicWriteOptions& options = {});

} // namespace kv
