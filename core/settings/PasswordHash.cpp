/*
 * Hashes passwords with Argon2id through libsodium into a fixed-length text: the prefix, the
 * base64 salt and the base64 hash. matches accepts both that form and a stored plain-text
 * password. ready runs sodium_init once before any hashing.
 */
#include "core/settings/PasswordHash.h"

#include <sodium.h>

namespace spoolmar::password {

namespace {

constexpr const char* kPrefix = "$S1$";
constexpr size_t kPrefixSize = 4;
constexpr size_t kSaltBytes = crypto_pwhash_SALTBYTES;  // 16
constexpr size_t kHashBytes = 16;
// Stored form: 4 + 22 + 22 = 48 characters, the exact length isHashed checks.
constexpr size_t kEncoded = 22;  // base64 of 16 bytes without padding
static_assert(kSaltBytes == 16, "the stored form has room for a 16-byte salt");

// Fixed by the prefix: a stored hash is checked with the cost it was made with.
constexpr unsigned long long kOps = 3;
// 32 MiB of memory and 3 passes.
constexpr size_t kMem = 32u << 20;

bool ready()
{
    // A function-local static, so sodium_init runs once even when called from several threads.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

std::string encode(const unsigned char* bytes, size_t n)
{
    // 64 bytes hold the 22 characters for 16 bytes plus the terminator.
    char out[64];
    sodium_bin2base64(out, sizeof out, bytes, n, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    return out;
}

bool decode(const std::string& text, unsigned char* out, size_t n)
{
    size_t got = 0;
    // A text that decodes to any other length than n is rejected.
    return sodium_base642bin(out, n, text.data(), text.size(), nullptr, &got, nullptr,
                             sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0
           && got == n;
}

bool derive(const std::string& password, const unsigned char* salt, unsigned char* out)
{
    return crypto_pwhash(out, kHashBytes, password.data(), password.size(), salt, kOps, kMem,
                         crypto_pwhash_ALG_ARGON2ID13)
           == 0;
}

}  // namespace

bool isHashed(const std::string& stored)
{
    return stored.size() == kPrefixSize + 2 * kEncoded && stored.compare(0, kPrefixSize, kPrefix) == 0;
}

std::string hash(const std::string& password)
{
    if (!ready())
        return {};
    unsigned char salt[kSaltBytes];
    randombytes_buf(salt, sizeof salt);
    unsigned char h[kHashBytes];
    if (!derive(password, salt, h))
        return {};
    std::string out = kPrefix + encode(salt, sizeof salt) + encode(h, sizeof h);
    // The raw hash is wiped from the stack once encoded.
    sodium_memzero(h, sizeof h);
    return out;
}

bool matches(const std::string& stored, const std::string& typed)
{
    // Text not in the hashed form is compared as plain text.
    if (!isHashed(stored))
        return stored == typed;  // the old form, compared as it always was
    if (!ready())
        return false;
    unsigned char salt[kSaltBytes];
    unsigned char want[kHashBytes];
    unsigned char got[kHashBytes];
    if (!decode(stored.substr(kPrefixSize, kEncoded), salt, sizeof salt)
        || !decode(stored.substr(kPrefixSize + kEncoded), want, sizeof want))
        return false;
    if (!derive(typed, salt, got))
        return false;
    // sodium_memcmp takes the same time wherever the bytes differ.
    const bool same = sodium_memcmp(got, want, sizeof got) == 0;
    sodium_memzero(got, sizeof got);
    return same;
}

}  // namespace spoolmar::password
