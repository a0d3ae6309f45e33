#include "cups_queue.h"

#include <cups/cups.h>

namespace tarnwick {

namespace {

std::string Option(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

// What the queue's administrator said when the queue was stopped or set to refuse jobs; the
// list of destinations does not carry it.
std::string StateMessage(const char* printer) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", printer);
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::string message;
    if (ipp_attribute_t* found =
            ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
        if (const char* text = ippGetString(found, 0, nullptr)) message = text;
    }
    ippDelete(response);
    return message;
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
    const bool refusing = Option(*chosen, "printer-is-accepting-jobs") == "false";
    // A stopped queue (paused, or stopped by the print server after a printer error) takes
    // jobs but prints none: the user would be asked to turn pages that never come out.
    const bool stopped = Option(*chosen, "printer-state") == std::to_string(IPP_PSTATE_STOPPED);
    if (refusing || stopped) {
        check.state = QueueCheck::State::Refusing;
        check.reason = StateMessage(chosen->name);
        const std::string reasons = Option(*chosen, "printer-state-reasons");
        if (check.reason.empty() && !reasons.empty() && reasons != "none") check.reason = reasons;
        if (check.reason.empty())
            check.reason = refusing ? "it does not accept print jobs" : "it is stopped";
    } else {
        check.state = QueueCheck::State::Ready;
    }
    cupsFreeDests(count, dests);
    return check;
}

bool PrintServerRunning() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (!http) return false;
    httpClose(http);
    return true;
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
