#pragma once
// An environment variable set for the life of a test's object, then put back as it was (unset
// again when it was unset), so that a test leaves no trace in the rest of its run.

#include <cstdlib>
#include <optional>
#include <string>

namespace tarnwick::testing {

class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace tarnwick::testing
