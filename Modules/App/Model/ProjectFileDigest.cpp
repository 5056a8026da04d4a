#include "Modules/App/Model/ProjectFileDigest.h"

#include <tomcrypt.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace tsr::app {

namespace {

constexpr int kInitFailed = 1000;
constexpr int kProcessFailed = 1001;
constexpr int kDoneFailed = 1002;
constexpr int kFileUnreadable = 11;
constexpr int kDigestFailed = 2;

// The file is fed to the digest in pieces, so its size is not limited by what fits in memory
// or in a 32-bit length.
constexpr std::size_t kChunkSize = 64 * 1024;

void AppendHex(std::array<unsigned char, 64> const& bytes, std::string& out)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    out += text;
}

// LibTomCrypt's argument checks abort the process on a null pointer, even for zero bytes,
// so empty input never reaches sha512_process.
int Process(hash_state& state, unsigned char const* data, std::size_t length)
{
    if (length == 0)
        return 0;
    if (data == nullptr)
        return kProcessFailed;
    return sha512_process(&state, data, static_cast<unsigned long>(length)) == CRYPT_OK ? 0 : kProcessFailed;
}

int Finish(hash_state& state, std::string& digest)
{
    std::array<unsigned char, 64> bytes {};
    if (sha512_done(&state, bytes.data()) != CRYPT_OK)
        return kDoneFailed;
    AppendHex(bytes, digest);
    return 0;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int CreateSha512Hash(char const* data, unsigned int length, std::string& digest)
{
    hash_state state;
    if (sha512_init(&state) != CRYPT_OK)
        return kInitFailed;
    if (int const status = Process(state, reinterpret_cast<unsigned char const*>(data), length); status != 0)
        return status;
    return Finish(state, digest);
}

int CreateFileContentsHash(char const* path, std::string& digest)
{
    if (path == nullptr)
        return kFileUnreadable;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return kFileUnreadable;

    hash_state state;
    if (sha512_init(&state) != CRYPT_OK)
        return kDigestFailed;

    std::vector<unsigned char> buffer(kChunkSize);
    for (;;) {
        std::size_t const got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (got > 0 && Process(state, buffer.data(), got) != 0)
            return kDigestFailed;
        if (got < buffer.size()) {
            // A short read is either the end of the file or a read error (a directory, an I/O
            // fault); an unread file must never yield a digest.
            if (std::ferror(file.get()))
                return kFileUnreadable;
            break;
        }
    }
    return Finish(state, digest) == 0 ? 0 : kDigestFailed;
}

} // namespace tsr::app
