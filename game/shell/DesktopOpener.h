#pragma once

#include <functional>
#include <string>

// Hands a web address or a file to the desktop's own handler (xdg-open): the browser, the picture
// viewer. The target goes to the handler as one argument, never through a shell.
class DesktopOpener {
  public:
    using Handler = std::function<bool(const std::string& target)>;

    // Only http(s) addresses and absolute file paths are handed on; false (and a logged warning)
    // for anything else or when the handler cannot be started.
    static bool open(const std::string& target);

    // Tests put a recorder here; an empty handler restores xdg-open.
    static void setHandler(Handler handler);

    static bool acceptable(const std::string& target);
};
