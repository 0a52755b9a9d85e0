#pragma once
// Sets (or clears) an environment variable for a scope and puts the old value
// back at its end, so that a test of a setting leaves the next test alone.
#include <stdlib.h>

#include <optional>
#include <string>

namespace cs::test {

class ScopedEnv {
public:
    // nullptr clears the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const char* value) {
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace cs::test
