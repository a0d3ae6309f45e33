#pragma once
// A file written whole or not at all: the new content goes into a file beside the target,
// which is renamed over it once it is complete and on the disk. A calendar that subscribes
// to the target, or a program that opens it, finds the old content or the new, never half.

#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace tarnwick::cli {

class ReplacingFile {
  public:
    // A new, empty file in the target's folder (beside the file a link names, so that the
    // link stays). Empty with error set when none can be made.
    static std::optional<ReplacingFile> Begin(const std::string& target, std::string& error);
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&&) = delete;
    ReplacingFile(const ReplacingFile&) = delete;
    ~ReplacingFile();  // removes the new file unless it was committed

    const std::string& Path() const { return temporary_; }  // where to write
    const std::string& Target() const { return target_; }

    // Puts the new file on the disk with the target's permissions (or a new file's, when
    // there is no target yet) and renames it over the target. With backup, the old target
    // stays under that name. False with error set when any step fails; the target is then
    // as it was.
    bool Commit(std::string& error, const std::string& backup = "");

  private:
    ReplacingFile(std::string target, std::string temporary)
        : target_(std::move(target)), temporary_(std::move(temporary)) {}
    std::string target_;
    std::string temporary_;
};

// A descriptor written through a buffer of 1 MiB, where a standard stream's holds 8 KiB: a
// list of every message leaves in a few writes, not in hundreds. A write that fails fails
// the stream.
class DescriptorOutput : public std::streambuf {
  public:
    explicit DescriptorOutput(int fd);
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;
    ~DescriptorOutput() override;

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool drain();
    int fd_;
    std::unique_ptr<char[]> buffer_;
};

}  // namespace tarnwick::cli
