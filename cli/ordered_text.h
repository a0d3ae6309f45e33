#pragma once
// An answer of one text per message, made on several cores and written in the messages'
// order.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace tarnwick::cli {

// How many threads the read of a whole message file and an answer over every message take:
// a few, never more than the cores this process may run on. The system's copy of a large
// file and the answers gain from a few cores, not from many: they share the memory's
// bandwidth.
int WorkThreads();

// Writes the text of items 0 .. count - 1 to out, in that order, perRound items at a time.
// make(first, last, text) appends the text of items first .. last - 1 to text; it runs on up
// to threads threads at once (on this one alone for 1), each time for a part of a round, and
// a round's text waits in memory until the round is made.
void WriteInOrder(std::size_t count, std::size_t perRound, int threads,
                  const std::function<void(std::size_t, std::size_t, std::string&)>& make,
                  std::ostream& out);

}  // namespace tarnwick::cli
