/*
 * Wraps OpenSSL for random ids, digests, password hashes and comparison. Results are lower-case
 * hex text, twice as long as the bytes behind it, so they can be stored and compared as plain
 * strings.
 */
#include "services/backend/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace backend::crypto {

namespace {

std::string toHex(const unsigned char* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, with leading zeros kept: byte 10 becomes "0a".
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0xF]);
    }
    return out;
}

// Part of every stored hash's meaning: changing it makes existing passwords stop matching.
constexpr int kPasswordRounds = 60000;

} // namespace

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        // Without secure randomness no ticket may be issued at all.
        throw std::runtime_error("the system's secure random source failed");
    }
    return toHex(buffer.data(), buffer.size());
}

std::string sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return toHex(digest, sizeof digest);
}

// Repeatable for the same password and salt, so the salt must be kept beside the hash.
std::string passwordHash(const std::string& password, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      kPasswordRounds, EVP_sha256(), sizeof out, out);
    return toHex(out, sizeof out);
}

bool sameSecret(const std::string& a, const std::string& b) {
    // Sizes are compared first because the constant-time comparison reads a.size() bytes from both
    // texts.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace backend::crypto
