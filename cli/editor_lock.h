#pragma once
// Keeping the editor away from a message file while it is replaced. The editor keeps its copy
// of the messages in memory for its whole run and writes them back as it goes, so a file
// replaced under it would lose what it writes next, or be overwritten by it.

#include <optional>
#include <string>

namespace tarnwick::cli {

class EditorExclusion {
  public:
    // Holds the editor's own lock on the message file at path (in home), so that no editor
    // can start on it until this ends. Empty, with why set, when an editor has it open.
    static std::optional<EditorExclusion> Take(const std::string& home, const std::string& path,
                                               std::string& why);
    EditorExclusion(EditorExclusion&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    EditorExclusion& operator=(EditorExclusion&&) = delete;
    EditorExclusion(const EditorExclusion&) = delete;
    ~EditorExclusion();

  private:
    explicit EditorExclusion(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace tarnwick::cli
