/*
 * Checks player-supplied text byte by byte and shortens credentials for display. The three field
 * checks stop at the first broken rule and put the reason in error, which they leave untouched on
 * success. Length means code points for display names, counted by utf8, and bytes for the
 * ASCII-only fields.
 */
#include "services/backend/FieldRules.h"

#include "services/backend/BackendApi.h"

namespace backend::rules {

// The lead byte gives the sequence length and the rest must be continuation bytes: C3 A9 has 0xC3
// >> 5 == 6, so two bytes count as one code point. codePoints is written only on success.
bool utf8(const std::string& text, std::size_t* codePoints) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        // A length of 0 is a stray continuation byte or an impossible lead; the second test stops
        // a sequence cut off by the end of the text before the loop reads past it.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
        ++count;
    }
    if (codePoints) {
        *codePoints = count;
    }
    return true;
}

bool displayName(const std::string& name, std::string& error) {
    std::size_t length = 0;
    if (!utf8(name, &length)) {
        error = "the display name is not valid UTF-8";
        return false;
    }
    if (length < api::minDisplayNameLength || length > api::maxDisplayNameLength) {
        error = "the display name must be 3 to 25 characters long";
        return false;
    }
    bool onlySpaces = true;
    // Bytes of multi-byte characters are 0x80 or higher, so they can't be mistaken for control
    // characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            error = "the display name holds a control character";
            return false;
        }
        onlySpaces = onlySpaces && c == ' ';
    }
    if (onlySpaces) {
        error = "the display name is blank";
        return false;
    }
    return true;
}

bool customId(const std::string& id, std::string& error) {
    if (id.size() < api::minCustomIdLength || id.size() > api::maxCustomIdLength) {
        error = "the custom id must be 8 to 128 characters long";
        return false;
    }
    for (unsigned char c : id) {
        if (c < 0x21 || c > 0x7E) {
            error = "the custom id must be printable ASCII without spaces";
            return false;
        }
    }
    return true;
}

bool entryName(const std::string& name, std::size_t maxLength, std::string& error) {
    if (name.empty() || name.size() > maxLength) {
        // Cutting the quoted name keeps the message short however long the input is.
        error = "the name '" + name.substr(0, maxLength) + "' must be 1 to " + std::to_string(maxLength) +
                " characters long";
        return false;
    }
    for (unsigned char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) {
            error = "names may hold only letters, digits, '_', '-' and '.'";
            return false;
        }
    }
    return true;
}

// A ten-byte secret starting with abcd becomes abcd…(10 characters).
std::string redacted(const std::string& secret) {
    return secret.substr(0, 4) + "…(" + std::to_string(secret.size()) + " characters)";
}

} // namespace backend::rules
