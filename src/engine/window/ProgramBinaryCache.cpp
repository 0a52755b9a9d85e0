#include "engine/window/ProgramBinaryCache.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/LeftoverWrites.h"
#include "engine/loader/CheckRecord.h"
#include "platform/Log.h"

namespace cs {

namespace {

ProgramBinaryCache* openCache = nullptr;

constexpr const char* kMagic = "curbside program 1";

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(gl::api.GetString(name));
    return text ? text : "";
}

// A file's header: the magic, the source's digest, the binary's format and
// its length, one a line; the binary follows.
constexpr std::size_t kMostHeaderBytes = 256;
// Far above any program this game links (tens of kilobytes): a file that
// claims more is not ours, and is not read into memory to find that out.
constexpr std::size_t kMostBinaryBytes = 64u << 20;

// The text up to the next newline, taken off the front of text.
std::optional<std::string_view> takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

// A line that is a plain decimal number and nothing else.
std::optional<std::uint64_t> wholeNumber(std::string_view line) {
    std::uint64_t value = 0;
    const char* const end = line.data() + line.size();
    const auto [stop, ec] = std::from_chars(line.data(), end, value);
    if (line.empty() || ec != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// The file's whole text, or empty when it is no plain file or larger than
// any kept program: a device or a pipe under the name would never end, and
// an oversized file is refused before it takes memory.
std::string readBounded(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMostHeaderBytes + kMostBinaryBytes) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

// Programs of older builds and drivers are never asked for again: past
// this many files the oldest go.
constexpr std::size_t kMostFiles = 64;
// What a write leaves beside the file it makes until it is renamed in.
constexpr std::string_view kPartialMarker = ".bin.part";

void dropOldest(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (isLeftoverWrite(entry, kPartialMarker)) std::filesystem::remove(entry.path(), ec);
        else if (entry.path().extension() == ".bin") files.emplace_back(entry.last_write_time(ec), entry.path());
    }
    if (files.size() <= kMostFiles) return;
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i + kMostFiles < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
}

}  // namespace

std::optional<KeptBinary> parseKeptProgram(std::string_view text, const std::string_view digest) {
    const auto magic = takeLine(text);
    const auto kept = takeLine(text);
    const auto format = takeLine(text);
    const auto length = takeLine(text);
    // A line that is missing leaves no newline for those after it either.
    if (!length || *magic != kMagic || *kept != digest) return std::nullopt;
    const auto formatNumber = wholeNumber(*format);
    const auto lengthNumber = wholeNumber(*length);
    if (!formatNumber || *formatNumber > std::numeric_limits<GLenum>::max()) return std::nullopt;
    if (!lengthNumber || *lengthNumber == 0 || *lengthNumber > kMostBinaryBytes || *lengthNumber != text.size())
        return std::nullopt;
    return KeptBinary{static_cast<GLenum>(*formatNumber), std::string(text)};
}

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path folder) : folder_(std::move(folder)) {
    GLint formats = 0;
    gl::api.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    usable_ = formats > 0 && !folder_.empty();
    driver_ = glText(GL_VENDOR) + "\n" + glText(GL_RENDERER) + "\n" + glText(GL_VERSION);
    if (usable_) dropOldest(folder_);
    openCache = this;
}

ProgramBinaryCache::~ProgramBinaryCache() {
    if (openCache == this) openCache = nullptr;
}

ProgramBinaryCache* ProgramBinaryCache::current() { return openCache; }

std::string ProgramBinaryCache::digestOf(const std::string& source) const { return textDigest(driver_ + "\n" + source); }

std::filesystem::path ProgramBinaryCache::fileNamed(const std::string& digest) const {
    return folder_ / (digest.substr(0, 24) + ".bin");
}

std::optional<KeptBinary> ProgramBinaryCache::readFile(const std::filesystem::path& file,
                                                       const std::string& digest) const {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;  // not kept yet
    std::optional<KeptBinary> kept = parseKeptProgram(readBounded(file), digest);
    if (!kept) logWarning("kept program " + file.string() + " is damaged; it is built from source and kept anew");
    return kept;
}

gl::Program ProgramBinaryCache::load(const std::string& source) {
    if (!usable_) return {};
    const std::string digest = digestOf(source);
    const std::optional<KeptBinary> kept = readFile(fileNamed(digest), digest);
    if (!kept) return {};
    gl::Program program = gl::Program::create();
    gl::api.ProgramBinary(program.id(), kept->format, kept->bytes.data(), static_cast<GLsizei>(kept->bytes.size()));
    GLint ok = 0;
    gl::api.GetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    // A driver that changed since may refuse it: built from source then.
    return ok ? std::move(program) : gl::Program{};
}

void ProgramBinaryCache::save(const std::string& source, const gl::Program& program) {
    if (!usable_) return;
    GLint length = 0;
    gl::api.GetProgramiv(program.id(), GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    gl::api.GetProgramBinary(program.id(), length, &written, &format, bytes.data());
    if (written <= 0) return;
    bytes.resize(static_cast<std::size_t>(written));
    const std::string digest = digestOf(source);
    const std::filesystem::path file = fileNamed(digest);
    // Written whole beside its place, then moved there: a run that stops
    // half-way leaves no half file under the real name.
    const std::filesystem::path partial = file.string() + ".part" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << kMagic << "\n" << digest << "\n" << format << "\n" << bytes.size() << "\n";
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (out) std::filesystem::rename(partial, file, ec);
        else ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) return;
    std::filesystem::remove(partial, ec);
    if (!warnedWrite_) logWarning("programs cannot be kept under " + folder_.string() + ": they are built again next time");
    warnedWrite_ = true;
}

}  // namespace cs
