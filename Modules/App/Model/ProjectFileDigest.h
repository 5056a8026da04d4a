#pragma once

#include <string>

namespace tsr::app {

// SHA-512 of `length` bytes, appended to `digest` as 128 lower-case hexadecimal characters.
// Returns 0, or 1000 / 1001 / 1002 when initialising / processing / finishing the digest fails;
// on failure `digest` is left as it was. A length of 0 gives the digest of the empty input.
int CreateSha512Hash(char const* data, unsigned int length, std::string& digest);

// SHA-512 of a file's bytes, appended to `digest` as by CreateSha512Hash.
// Returns 0, 11 when the file cannot be opened or read, 2 when the digest cannot be computed;
// on failure `digest` is left as it was.
int CreateFileContentsHash(char const* path, std::string& digest);

} // namespace tsr::app
