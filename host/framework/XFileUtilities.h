// The framework's file utilities: the open dialog for one file, and a file's full path.
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/cf/file_ref.h"

// The path buffer FSSpecToFullPath writes: 255 bytes and the terminating NUL.
inline constexpr std::size_t kFullPathBufferSize = 256;
// The status of a path that does not fit the buffer (the platform's bad-name error).
inline constexpr long kPathTooLongErr = -37;

// Shows the open dialog with default options; the first chosen file, or nothing when the
// person cancelled.
std::optional<platform::cf::FileRef> ChooseFile();

// The file's POSIX path, NUL-terminated, in `path`; a path that does not fit leaves "" and
// answers kPathTooLongErr rather than a cut path that could name another file.
long FSSpecToFullPath(const platform::cf::FileRef& file, char (&path)[kFullPathBufferSize]);
