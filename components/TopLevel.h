// The application's top-level handler for failures raised inside event
// handlers. Every handler of our widgets runs its body through Guard(), so no
// exception ever crosses a Qt frame; the installed handler shows the failure
// (the window shows a message box captioned with the application title).
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace TopLevel {

using Handler = std::function<void(const std::string &text)>;

/// \brief Installs the handler that shows a failure; returns the previous one.
Handler SetHandler(Handler handler);

/// \brief Shows the exception currently being handled through the handler.
void ReportCurrentException();

/// \brief Runs \p body; a failure it raises is shown and swallowed.
template <class Body>
void Guard(Body &&body)
{
    try {
        body();
    } catch (...) {
        ReportCurrentException();
    }
}

} // namespace TopLevel
