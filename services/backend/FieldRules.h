#pragma once

#include <string>

namespace backend {

// What the back-end accepts in the fields players control.
namespace rules {

// 3 to 25 characters of valid UTF-8, no control characters, not only spaces.
bool displayName(const std::string& name, std::string& error);
// Printable ASCII of the allowed length: it is a credential, and compared as bytes.
bool customId(const std::string& id, std::string& error);
// Letters, digits, '_', '-' and '.', 1 to maxLength long: names of user-data entries and statistics.
bool entryName(const std::string& name, std::size_t maxLength, std::string& error);
// Valid UTF-8 (JSON text must be).
bool utf8(const std::string& text, std::size_t* codePoints = nullptr);
// A short, log-safe stand-in for a credential: its first characters and its length.
std::string redacted(const std::string& secret);

} // namespace rules
} // namespace backend
