#include "engine/loader/CheckRecord.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/LeftoverWrites.h"
#include "engine/loader/AssetJson.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace cs {

using nlohmann::json;

namespace {

// Raised when the record's layout or what a check covers changes: a record
// of an older layout is then read as another build's.
constexpr int kRecordFormat = 1;
// A record names a few dozen files per scene: a few kilobytes. Anything far
// larger is not one of ours, and is not read into memory to find that out.
constexpr std::uintmax_t kMostRecordBytes = 4u << 20;
// A new record is written beside the old one under its name, this and the
// writer's process id, then renamed over it.
constexpr const char* kTemporarySuffix = ".tmp";

std::string hex(const unsigned char* bytes, unsigned int size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xf];
    }
    return out;
}

bool isDigest(const json& value) { return value.is_string() && value.get_ref<const std::string&>().size() == 64; }

// The verdicts of a record's "scenes", or nothing when any of it is not as
// written.
std::optional<std::map<std::string, CheckRecord::Verdict>> readVerdicts(const json& scenes) {
    if (!scenes.is_object()) return std::nullopt;
    std::map<std::string, CheckRecord::Verdict> out;
    for (auto scene = scenes.begin(); scene != scenes.end(); ++scene) {
        const json& entry = scene.value();
        if (!entry.is_object() || !entry.contains("scene") || !isDigest(entry["scene"]) || !entry.contains("files") ||
            !entry["files"].is_object())
            return std::nullopt;
        CheckRecord::Verdict verdict;
        verdict.sceneDigest = entry["scene"].get<std::string>();
        for (auto f = entry["files"].begin(); f != entry["files"].end(); ++f) {
            if (!isDigest(f.value())) return std::nullopt;
            verdict.files.emplace(f.key(), f.value().get<std::string>());
        }
        out.emplace(scene.key(), std::move(verdict));
    }
    return out;
}

}  // namespace

std::string textDigest(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    return hex(digest, size);
}

std::string buildIdentity(const ComponentRegistry& registry) {
    std::string names = "format " + std::to_string(kRecordFormat) + "\n";
    for (const std::string& type : registry.names()) {
        names += type + ":";
        if (auto component = registry.create(type)) {
            for (const FieldInfo& field : component->fields().all())
                names += " " + field.name + (field.isShared ? "(shared)" : "");
        }
        names += "\n";
    }
    return textDigest(names);
}

CheckRecord::CheckRecord(fs::path file, std::string buildIdentity)
    : file_(std::move(file)), identity_(std::move(buildIdentity)) {}

void CheckRecord::readOnce() {
    if (read_) return;
    read_ = true;
    if (file_.empty()) return;
    // Runs killed between writing a new record and renaming it in.
    removeLeftoverWrites(file_.has_parent_path() ? file_.parent_path() : fs::path("."), file_.filename().string() + kTemporarySuffix);
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;  // no run has kept a record yet
    const auto size = fs::file_size(file_, ec);
    if (!ec && size > kMostRecordBytes) {
        logWarning("load check record " + file_.string() + " cannot be read (" + std::to_string(size) +
                   " bytes, larger than any record); hidden levels are checked anew");
        return;
    }
    std::string error;
    const auto text = readAssetText(file_, error);
    const auto data = text ? parseAssetJson(*text, error) : std::nullopt;
    if (!data) {
        logWarning("load check record " + file_.string() + " cannot be read (" + error + "); hidden levels are checked anew");
        return;
    }
    const auto format = data->is_object() ? data->find("format") : data->end();
    const auto build = data->is_object() ? data->find("build") : data->end();
    if (format == data->end() || build == data->end() || !data->contains("scenes")) {
        logWarning("load check record " + file_.string() + " is damaged; hidden levels are checked anew");
        return;
    }
    if (*format != kRecordFormat || *build != identity_) {
        logInfo("load check record " + file_.string() + " was made by another build; hidden levels are checked anew");
        return;
    }
    auto verdicts = readVerdicts((*data)["scenes"]);
    if (!verdicts) {
        logWarning("load check record " + file_.string() + " is damaged; hidden levels are checked anew");
        return;
    }
    verdicts_ = std::move(*verdicts);
}

std::optional<CheckRecord::Verdict> CheckRecord::find(const std::string& sceneLabel) {
    readOnce();
    const auto it = verdicts_.find(sceneLabel);
    if (it == verdicts_.end()) return std::nullopt;
    return it->second;
}

void CheckRecord::store(const std::string& sceneLabel, Verdict verdict) {
    readOnce();
    verdicts_[sceneLabel] = std::move(verdict);
    write();
}

void CheckRecord::write() {
    if (file_.empty() || writeFailed_) return;
    json scenes = json::object();
    for (const auto& [label, verdict] : verdicts_) scenes[label] = {{"scene", verdict.sceneDigest}, {"files", verdict.files}};
    const json data = {{"format", kRecordFormat}, {"build", identity_}, {"scenes", std::move(scenes)}};
    // A temporary file of this process's own, renamed over the record: a
    // reader sees the old record or the whole new one.
    const fs::path temp = file_.string() + kTemporarySuffix + std::to_string(getpid());
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << data.dump(1);
        out.close();
        written = static_cast<bool>(out);
    }
    ec.clear();
    if (written) fs::rename(temp, file_, ec);
    if (!written || ec) {
        fs::remove(temp, ec);
        writeFailed_ = true;
        logWarning("load check record " + file_.string() +
                   " cannot be written; hidden levels are checked at each run's first load");
    }
}

}  // namespace cs
