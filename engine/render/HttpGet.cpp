/*
 * Fetches one picture over plain HTTP/1.1 with non-blocking sockets. fetch() takes the address
 * apart, connects, sends a GET and gathers the answer in one growing buffer, in which the head is
 * parsed once and the body is then measured or decoded. Waiting on the socket goes through
 * waitFor, which applies the shared deadline and the stop request. Failures come back as nullopt
 * with the reason in error, and the size limit is tested while data arrives, so an endless answer
 * is cut off.
 */
#include "engine/render/HttpGet.h"

#include "engine/core/Text.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string_view>

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;
// Bounds a head whose end has not come yet, and also serves as slack for chunk framing in fetch().
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr int kPollSliceMs = 50; // how quickly a stop request is noticed

// Closes the descriptor on each way out of fetch(). connectTo closes the ones that failed itself,
// so just the connected one ends up here.
class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

// The colon is for IPv6 literals. Spaces and line breaks are refused, so the host cannot break up
// the request's Host line.
bool validHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ':';
}

bool validPathCharacter(char c) {
    // Printable ASCII without space; anything else would have to be percent-encoded.
    return c > 0x20 && c < 0x7f && c != '#';
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7f may have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Waits for `events` on the socket until the deadline; false with the reason on time-out or stop.
bool waitFor(int fd, short events, Clock::time_point deadline, const std::stop_token& stop,
             std::string& error) {
    while (true) {
        if (stop.stop_requested()) {
            error = "stopped";
            return false;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            error = "timed out";
            return false;
        }
        pollfd entry{fd, events, 0};
        // Waits in short slices so that the stop request is looked at in between: with 120 ms
        // left, the polls last at most 50, 50 and 20 ms. A signal just starts another round.
        int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, kPollSliceMs)));
        if (ready > 0) {
            // poll also reports errors and hang-ups this way; the caller's next socket call brings
            // out the actual failure.
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            error = std::strerror(errno);
            return false;
        }
    }
}

std::optional<int> connectTo(const HttpGet::Url& url, Clock::time_point deadline, const std::stop_token& stop,
                             std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int code = ::getaddrinfo(url.host.c_str(), url.port.c_str(), &hints, &found); code != 0) {
        error = cat("cannot resolve ", url.host, ": ", ::gai_strerror(code));
        return std::nullopt;
    }
    std::optional<int> connected;
    error = "no address";
    // Tries the addresses in turn until one connects. They share one deadline, so a slow address
    // uses up the time of those after it, and error keeps the reason of the last failure.
    for (addrinfo* address = found; address && !connected; address = address->ai_next) {
        int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address->ai_protocol);
        if (fd < 0) {
            error = std::strerror(errno);
            continue;
        }
        bool ok = ::connect(fd, address->ai_addr, address->ai_addrlen) == 0;
        // A non-blocking connect normally answers EINPROGRESS. The socket turns writable when the
        // attempt is over, whether it worked or not, so SO_ERROR has to be read for the outcome.
        if (!ok && errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline, stop, error)) {
            int code = 0;
            socklen_t size = sizeof code;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size);
            ok = code == 0;
            if (!ok) {
                error = std::strerror(code);
            }
        } else if (!ok && errno != EINPROGRESS) {
            error = std::strerror(errno);
        }
        if (ok) {
            connected = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (!connected) {
        error = cat("cannot connect to ", url.host, ":", url.port, ": ", error);
    }
    return connected;
}

// Incomplete means correct so far but cut short: fetch() reads on, or reports an error if the
// connection has closed.
enum class Progress { Incomplete, Complete, Bad };

// Decodes a chunked body; Bad with the reason for malformed framing or a body over the limit.
Progress decodeChunked(std::string_view raw, std::size_t limit, std::vector<std::uint8_t>& body,
                       std::string& error) {
    // Each attempt decodes from the start, so whatever an earlier incomplete attempt left has to
    // go.
    body.clear();
    std::size_t at = 0;
    // For "4\r\nabcd\r\n0\r\n\r\n", the first line ends at 1 and the data starts at 3; after four
    // bytes and their line break, at is 9, where the size 0 ends the body.
    while (true) {
        std::size_t lineEnd = raw.find("\r\n", at);
        if (lineEnd == std::string_view::npos) {
            return Progress::Incomplete;
        }
        std::string_view sizeText = raw.substr(at, lineEnd - at);
        // Chunk extensions are dropped: "1a;x" leaves "1a", hexadecimal for 26.
        sizeText = sizeText.substr(0, sizeText.find(';'));
        std::size_t size = 0;
        auto parsed = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size, 16);
        if (sizeText.empty() || parsed.ec != std::errc{} || parsed.ptr != sizeText.data() + sizeText.size()) {
            error = "malformed chunked body";
            return Progress::Bad;
        }
        // The size is compared alone first, so a huge one is refused before it enters the sum.
        // With a limit of 100 and 60 bytes held, a chunk of 50 is refused.
        if (size > limit || body.size() + size > limit) {
            error = cat("the picture is larger than the limit of ", limit, " bytes");
            return Progress::Bad;
        }
        at = lineEnd + 2;
        if (size == 0) {
            return Progress::Complete; // trailers, if any, are not needed
        }
        // The line break after the data must have arrived as well before the chunk is taken.
        if (raw.size() < at + size + 2) {
            return Progress::Incomplete;
        }
        if (raw.substr(at + size, 2) != "\r\n") {
            error = "malformed chunked body";
            return Progress::Bad;
        }
        body.insert(body.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size + 2;
    }
}

struct Head {
    int status = 0;
    bool chunked = false;
    std::optional<std::size_t> contentLength;
};

// Expects the head without its closing blank line, so the last line has no line break and runs to
// the end of the view.
bool parseHead(std::string_view head, Head& out, std::string& error) {
    std::size_t lineEnd = head.find("\r\n");
    std::string_view statusLine = head.substr(0, lineEnd);
    // The shortest accepted line is "HTTP/1.1 200": eight characters, a space at index 8 and the
    // status in 9 to 11. The size test keeps those accesses in range.
    if (!statusLine.starts_with("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ') {
        error = "not an HTTP response";
        return false;
    }
    auto parsed = std::from_chars(statusLine.data() + 9, statusLine.data() + 12, out.status);
    if (parsed.ec != std::errc{}) {
        error = "not an HTTP response";
        return false;
    }
    std::size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        std::size_t end = head.find("\r\n", at);
        std::string_view line =
            head.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? head.size() : end + 2;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        // Header names are case-insensitive, so they are compared in lower case.
        std::string name = lower(line.substr(0, colon));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
            value.remove_suffix(1);
        }
        if (name == "transfer-encoding") {
            out.chunked = lower(value).find("chunked") != std::string::npos;
        } else if (name == "content-length") {
            std::size_t length = 0;
            // The whole value has to be a number: a sign, trailing text or an overflow makes the
            // answer malformed.
            auto result = std::from_chars(value.data(), value.data() + value.size(), length);
            if (result.ec != std::errc{} || result.ptr != value.data() + value.size()) {
                error = "malformed Content-Length";
                return false;
            }
            out.contentLength = length;
        }
    }
    return true;
}

} // namespace

// Fills host, port and path; a part missing from the address keeps the default of Url. The host
// goes without brackets, the form getaddrinfo takes.
std::optional<HttpGet::Url> HttpGet::parseUrl(const std::string& url, std::string& error) {
    constexpr std::string_view scheme = "http://";
    if (lower(url.substr(0, scheme.size())) != scheme) {
        error = cat("only http:// addresses can be fetched, not \"", url, "\"");
        return std::nullopt;
    }
    std::string_view rest = std::string_view(url).substr(scheme.size());
    std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    Url out;
    if (slash != std::string_view::npos) {
        out.path = std::string(rest.substr(slash));
        // The fragment is meant for the client and is not sent.
        out.path = out.path.substr(0, out.path.find('#'));
    }
    if (!std::all_of(out.path.begin(), out.path.end(), validPathCharacter)) {
        error = cat("the address \"", url, "\" has characters that need encoding");
        return std::nullopt;
    }
    // For "[::1]:8080", the bracket closes at 4, the host is "::1" and ":8080" remains.
    if (authority.starts_with("[")) { // IPv6 literal
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = cat("malformed host in \"", url, "\"");
            return std::nullopt;
        }
        out.host = std::string(authority.substr(1, close - 1));
        authority.remove_prefix(close + 1);
        if (!authority.empty() && authority.front() != ':') {
            error = cat("malformed host in \"", url, "\"");
            return std::nullopt;
        }
    } else {
        std::size_t colon = authority.find(':');
        out.host = std::string(authority.substr(0, colon));
        // Both branches leave either nothing or text that starts with the colon, so the port check
        // below serves both.
        authority = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
    }
    if (!authority.empty()) {
        std::string_view port = authority.substr(1);
        int number = 0;
        auto parsed = std::from_chars(port.data(), port.data() + port.size(), number);
        // "8080" passes; an empty port, "80a", "0" and "65536" do not.
        if (port.empty() || parsed.ec != std::errc{} || parsed.ptr != port.data() + port.size() ||
            number < 1 || number > 65535) {
            error = cat("malformed port in \"", url, "\"");
            return std::nullopt;
        }
        out.port = std::string(port);
    }
    if (out.host.empty() || !std::all_of(out.host.begin(), out.host.end(), validHostCharacter)) {
        error = cat("malformed host in \"", url, "\"");
        return std::nullopt;
    }
    return out;
}

std::optional<HttpGet::Response> HttpGet::fetch(const std::string& url, const Limits& limits,
                                                std::string& error, std::stop_token stop) {
    auto parts = parseUrl(url, error);
    if (!parts) {
        return std::nullopt;
    }
    // Set once, so a server that sends a few bytes at a time cannot stretch the total time.
    Clock::time_point deadline = Clock::now() + limits.timeout;
    auto fd = connectTo(*parts, deadline, stop, error);
    if (!fd) {
        return std::nullopt;
    }
    Socket socket(*fd);
    // parseUrl took the brackets off an IPv6 literal; the Host line needs them back to set the
    // address apart from the port.
    bool ipv6 = parts->host.find(':') != std::string::npos;
    std::string request =
        cat("GET ", parts->path, " HTTP/1.1\r\nHost: ", ipv6 ? "[" : "", parts->host, ipv6 ? "]" : "", ":",
            parts->port, "\r\nAccept: image/png, image/jpeg\r\nConnection: close\r\n\r\n");
    for (std::size_t sent = 0; sent < request.size();) {
        if (!waitFor(socket.fd(), POLLOUT, deadline, stop, error)) {
            return std::nullopt;
        }
        // send may take only part of the request, so the loop goes on from sent. MSG_NOSIGNAL
        // turns a closed connection into an error instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            error = cat("cannot send the request: ", std::strerror(errno));
            return std::nullopt;
        }
        sent += n > 0 ? static_cast<std::size_t>(n) : 0;
    }

    std::string raw;
    std::optional<Head> head;
    std::size_t bodyStart = 0;
    Response response;
    char buffer[16 * 1024];
    while (true) {
        // A declared length ends the reading without waiting for the close; a length of 0 does so
        // right after the head. Chunked framing takes precedence over a length.
        if (head && !head->chunked && head->contentLength && raw.size() - bodyStart >= *head->contentLength) {
            break;
        }
        if (!waitFor(socket.fd(), POLLIN, deadline, stop, error)) {
            return std::nullopt;
        }
        ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            error = cat("cannot read the answer: ", std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) {
            break; // the server closed the connection
        }
        raw.append(buffer, static_cast<std::size_t>(n));
        if (!head) {
            // Searches the whole buffer, since the blank line may be split between two reads.
            std::size_t end = raw.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (raw.size() > kMaxHeaderBytes) {
                    error = "the answer's header is too large";
                    return std::nullopt;
                }
                continue;
            }
            head.emplace();
            if (!parseHead(std::string_view(raw).substr(0, end), *head, error)) {
                return std::nullopt;
            }
            // Redirects count as failures too; they are not followed.
            if (head->status != 200) {
                error = cat("HTTP ", head->status);
                return std::nullopt;
            }
            // Refuses an oversized picture by its declared length, before the rest is downloaded.
            if (head->contentLength && *head->contentLength > limits.maxBodyBytes) {
                error = cat("the picture is larger than the limit of ", limits.maxBodyBytes, " bytes");
                return std::nullopt;
            }
            bodyStart = end + 4;
        }
        std::string_view body = std::string_view(raw).substr(bodyStart);
        if (head->chunked) {
            // The framing costs a few bytes a chunk; decoding waits for the blank line that ends the body.
            if (body.size() > 2 * limits.maxBodyBytes + kMaxHeaderBytes) {
                error = cat("the picture is larger than the limit of ", limits.maxBodyBytes, " bytes");
                return std::nullopt;
            }
            if (body.ends_with("\r\n\r\n")) {
                // Chunk data can itself end in these four bytes. Decoding then gives Incomplete,
                // and reading goes on.
                Progress progress = decodeChunked(body, limits.maxBodyBytes, response.body, error);
                if (progress == Progress::Bad) {
                    return std::nullopt;
                }
                if (progress == Progress::Complete) {
                    response.status = head->status;
                    return response;
                }
            }
        } else if (body.size() > limits.maxBodyBytes) {
            error = cat("the picture is larger than the limit of ", limits.maxBodyBytes, " bytes");
            return std::nullopt;
        }
    }
    // The server may close without sending a full head.
    if (!head) {
        error = "the connection closed before an answer";
        return std::nullopt;
    }
    std::string_view body = std::string_view(raw).substr(bodyStart);
    if (head->chunked) {
        // The close may come before the final blank line; the body still counts as complete once
        // the line with size 0 is there.
        Progress progress = decodeChunked(body, limits.maxBodyBytes, response.body, error);
        if (progress != Progress::Complete) {
            error = progress == Progress::Bad ? error : "the connection closed inside the chunked body";
            return std::nullopt;
        }
        response.status = head->status;
        return response;
    }
    // True only after an early close, as the loop otherwise reads until the declared length is
    // reached.
    if (head->contentLength && body.size() < *head->contentLength) {
        error = "the connection closed before the whole picture arrived";
        return std::nullopt;
    }
    // Bytes beyond the declared length are cut off. With no length given, the close marks the end
    // and all that arrived is the body.
    if (head->contentLength) {
        body = body.substr(0, *head->contentLength);
    }
    response.status = head->status;
    response.body.assign(body.begin(), body.end());
    return response;
}

} // namespace eng
