/*
 * Builds a program on the first get() and gives later calls the same outcome.
 */
#include "engine/window/OnDemandProgram.h"

#include <utility>

#include "platform/Log.h"

namespace cs {

// Only the address of source is kept, so it must outlive this object.
OnDemandProgram::OnDemandProgram(const ProgramSource& source, ShaderDialect dialect, std::string label,
                                 std::string defines)
    : source_(&source), dialect_(dialect), label_(std::move(label)), defines_(std::move(defines)) {}

const gl::Program* OnDemandProgram::get() {
    if (!tried_) {
        // Set before building, so a failure is not retried or logged each frame.
        tried_ = true;
        const ProgramSource named{label_.c_str(), source_->vertex, source_->fragment};
        std::string error;
        program_ = buildProgram(named, dialect_, error, defines_);
        if (!error.empty()) logError(error + "; what it draws is left out");
    }
    return program_ ? &program_ : nullptr;
}

}  // namespace cs
