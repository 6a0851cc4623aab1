#pragma once

#include <cstddef>
#include <string>

namespace backend {

// Secrets the back-end hands out or keeps: random tokens, one-way digests, password hashes.
namespace crypto {

// `bytes` bytes from the system's secure random source, as lower-case hex.
std::string randomHex(std::size_t bytes);
std::string sha256Hex(const std::string& text);
// PBKDF2-HMAC-SHA256 of a password with a salt, as hex.
std::string passwordHash(const std::string& password, const std::string& salt);
// Compares without leaking where two texts first differ.
bool sameSecret(const std::string& a, const std::string& b);

} // namespace crypto
} // namespace backend
