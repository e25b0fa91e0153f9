/*
 * Holds the one handler the whole process shares and turns the exception in flight into a text for
 * it.
 */
#include "components/TopLevel.h"

#include <iostream>
#include <new>
#include <utility>

namespace TopLevel {

namespace {
Handler &CurrentHandler()
{
    static Handler handler = [](const std::string &text) { std::cerr << text << '\n'; };
    return handler;
}
} // namespace

Handler SetHandler(Handler handler)
{
    return std::exchange(CurrentHandler(), std::move(handler));
}

void ReportCurrentException()
{
    std::string text;
    try {
        // Rethrows to sort the exception by type, so this must run inside a catch block; with no
        // exception in flight, throw calls std::terminate.
        throw;
    } catch (const std::bad_alloc &) {
        text = "Out of memory.";
    } catch (const std::exception &e) {
        text = e.what();
    } catch (...) {
        text = "Unknown failure.";
    }
    try {
        if (CurrentHandler())
            CurrentHandler()(text);
    } catch (...) {
        std::cerr << text << '\n';
    }
}

} // namespace TopLevel
