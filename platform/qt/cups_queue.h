#pragma once
// The desktop's print queues through libcups: whether there is a default queue that takes
// jobs, and handing a finished document to it.

#include <optional>
#include <string>

namespace tarnwick {

struct QueueCheck {
    enum class State {
        NoPrinter,  // no print server, or a server without any queue
        Ready,      // the default queue takes jobs
        Refusing,   // a queue is set up but the default one is missing or takes no jobs
    };
    State state = State::NoPrinter;
    std::string printer;  // the default queue's name, when there is one
    std::string reason;   // for Refusing, in words for the user
};

QueueCheck CheckDefaultQueue();

// Whether the print server answers at all.
bool PrintServerRunning();

// Sends the file to the queue as one job titled title. The job's id, or empty with the
// reason in error.
std::optional<int> SubmitToQueue(const std::string& printer, const std::string& file,
                                 const std::string& title, std::string& error);

}  // namespace tarnwick
