#include "cups_queue.h"

#include <cups/cups.h>

namespace tarnwick {

namespace {

std::string Option(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

}  // namespace

QueueCheck CheckDefaultQueue() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QueueCheck check;
    if (count <= 0) {
        cupsFreeDests(count, dests);
        return check;  // nothing to print on: the caller writes a file instead
    }
    const cups_dest_t* chosen = cupsGetDest(nullptr, nullptr, count, dests);
    if (!chosen) {
        check.state = QueueCheck::State::Refusing;
        const char* named = cupsGetDefault2(CUPS_HTTP_DEFAULT);
        if (named) {
            check.printer = named;
            check.reason = "this printer is chosen as the default but is not set up";
        } else {
            check.reason = "no printer is chosen as the default";
        }
        cupsFreeDests(count, dests);
        return check;
    }
    check.printer = chosen->name;
    if (Option(*chosen, "printer-is-accepting-jobs") == "false") {
        check.state = QueueCheck::State::Refusing;
        check.reason = Option(*chosen, "printer-state-message");
        const std::string reasons = Option(*chosen, "printer-state-reasons");
        if (check.reason.empty() && !reasons.empty() && reasons != "none") check.reason = reasons;
        if (check.reason.empty()) check.reason = "it does not accept print jobs";
    } else {
        check.state = QueueCheck::State::Ready;
    }
    cupsFreeDests(count, dests);
    return check;
}

std::optional<int> SubmitToQueue(const std::string& printer, const std::string& file,
                                 const std::string& title, std::string& error) {
    const int job =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), file.c_str(), title.c_str(), 0, nullptr);
    if (job <= 0) {
        const char* text = cupsLastErrorString();
        error = text && *text ? text : "the print server did not take the job";
        return std::nullopt;
    }
    return job;
}

}  // namespace tarnwick
