#include "engine/window/ProgramBinaryCache.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace cs {

namespace {

ProgramBinaryCache* openCache = nullptr;

constexpr const char* kMagic = "curbside program 1";

std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(gl::api.GetString(name));
    return text ? text : "";
}

// A file's header: the magic, the source's digest, the binary's format and
// its length, one a line; the binary follows.
struct Header {
    std::string magic, digest;
    unsigned long format = 0, length = 0;
};

// Programs of older builds and drivers are never asked for again: past
// this many files the oldest go.
constexpr std::size_t kMostFiles = 64;

void dropOldest(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".bin") files.emplace_back(entry.last_write_time(ec), entry.path());
    if (files.size() <= kMostFiles) return;
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i + kMostFiles < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
}

}  // namespace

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

std::filesystem::path ProgramBinaryCache::fileFor(const std::string& source) const {
    return folder_ / (sha256Hex(driver_ + "\n" + source).substr(0, 24) + ".bin");
}

std::optional<std::string> ProgramBinaryCache::readFile(const std::filesystem::path& file, const std::string& digest) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // not kept yet
    Header h;
    std::getline(in, h.magic);
    std::getline(in, h.digest);
    in >> h.format >> h.length;
    in.get();
    std::string bytes;
    if (in && h.magic == kMagic && h.length > 0 && h.length < (64ul << 20)) {
        bytes.resize(h.length + sizeof(GLenum));
        in.read(bytes.data() + sizeof(GLenum), static_cast<std::streamsize>(h.length));
    }
    if (!in || h.magic != kMagic || h.digest != digest || bytes.empty() || in.peek() != EOF) {
        logWarning("kept program " + file.string() + " is damaged; it is built from source and kept anew");
        return std::nullopt;
    }
    const auto format = static_cast<GLenum>(h.format);
    bytes.replace(0, sizeof(GLenum), reinterpret_cast<const char*>(&format), sizeof(GLenum));
    return bytes;
}

gl::Program ProgramBinaryCache::load(const std::string& source) {
    if (!usable_) return {};
    const std::string digest = sha256Hex(driver_ + "\n" + source);
    const std::optional<std::string> bytes = readFile(fileFor(source), digest);
    if (!bytes) return {};
    GLenum format = 0;
    bytes->copy(reinterpret_cast<char*>(&format), sizeof(GLenum));
    gl::Program program = gl::Program::create();
    gl::api.ProgramBinary(program.id(), format, bytes->data() + sizeof(GLenum),
                          static_cast<GLsizei>(bytes->size() - sizeof(GLenum)));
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
    const std::filesystem::path file = fileFor(source);
    // Written whole beside its place, then moved there: a run that stops
    // half-way leaves no half file under the real name.
    const std::filesystem::path partial = file.string() + ".part" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << kMagic << "\n" << sha256Hex(driver_ + "\n" + source) << "\n" << format << "\n" << bytes.size() << "\n";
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
