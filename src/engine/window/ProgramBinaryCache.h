#pragma once
// Linked programs kept on disk between runs, in the driver's own binary
// form: a later run hands them back instead of compiling. Besides the
// time, that spares the heap the compiler's state, which a driver sets up
// on the first compile and keeps for as long as the context lives (about
// 6 MB on a software rasteriser). Each file is named for a digest of the
// driver and the program's whole source, so a changed shader or another
// driver simply misses. A file that is damaged, or that the driver no
// longer takes, means one build from source (a damaged one is named in a
// warning) and the file written anew; one that cannot be written only
// means building again next time.
//
// While one is open it is the cache of the current context, used by
// buildProgram; with none open, programs are built from source.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/window/GlObjects.h"

namespace cs {

// What one kept file holds: the driver's binary and the format it names.
struct KeptBinary {
    GLenum format = 0;
    std::string bytes;
};

// The binary in a kept file's whole text, or nothing when the text is not
// exactly one file written for this digest: a file cut short, grown, of
// another source or with a header that is not ours is refused whole.
std::optional<KeptBinary> parseKeptProgram(std::string_view text, std::string_view digest);

class ProgramBinaryCache {
public:
    // Keeps programs under folder (made when first written), for the
    // current context's driver. Does nothing where the driver cannot hand
    // programs out.
    explicit ProgramBinaryCache(std::filesystem::path folder);
    ~ProgramBinaryCache();
    ProgramBinaryCache(const ProgramBinaryCache&) = delete;
    ProgramBinaryCache& operator=(const ProgramBinaryCache&) = delete;

    // The open cache, or null.
    static ProgramBinaryCache* current();

    // The program kept for this source, linked; empty when none is kept or
    // the kept one cannot be used.
    gl::Program load(const std::string& source);
    // Keeps a linked program built from source.
    void save(const std::string& source, const gl::Program& program);

private:
    // The digest a kept file is named for and holds in its header.
    std::string digestOf(const std::string& source) const;
    std::filesystem::path fileNamed(const std::string& digest) const;
    std::optional<KeptBinary> readFile(const std::filesystem::path& file, const std::string& digest) const;

    std::filesystem::path folder_;
    std::string driver_;
    bool usable_ = false;
    bool warnedWrite_ = false;
};

}  // namespace cs
