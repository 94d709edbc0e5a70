#pragma once
// A fiscal document's file read whole, within a size no real document comes near.

#include "Result.h"

#include <cstddef>
#include <string>

namespace vaskor::receipt {

// The file's bytes. Refused, with the operator's reason, for an empty path, a file that
// cannot be opened, a folder, anything but a regular file (a FIFO is not waited on), a
// read error, or a file above maxBytes: the size is taken from the open file before
// anything is read, and the read stops at the cap even when the file grows meanwhile.
Result<std::string> ReadDocumentFile(const std::string& path, size_t maxBytes);

// "Arquivo XML grande demais: limite de N MB".
Failure DocumentTooLarge(size_t maxBytes);

} // namespace vaskor::receipt
