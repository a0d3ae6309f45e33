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

// Writes the text of items 0 .. count - 1 to out, in that order. make(first, last, text)
// appends the text of items first .. last - 1 to text; it runs on up to threads threads at
// once (on this one alone for 1), each time for a group of items that follow each other.
// However slowly out takes the text, only a few groups' texts wait for it at any time.
void WriteInOrder(std::size_t count, int threads,
                  const std::function<void(std::size_t, std::size_t, std::string&)>& make,
                  std::ostream& out);

}  // namespace tarnwick::cli
