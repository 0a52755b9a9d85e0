#pragma once
// What earlier runs learnt about a scene's hidden levels: checking them
// (building each into a throwaway copy) is most of a first load, and it finds
// the same thing every time the same files meet the same build. The record
// keeps, for each scene whose check found no fault, a digest of the scene's
// text and of every file the check read; a later run whose files still match
// skips the check. Kept in one small JSON file beside the saved progress,
// rewritten whole through a temporary file and a rename, so that a run cut
// short leaves the old record or the new one, never half of one. A record it
// cannot read, or one written by a build with other component types or
// fields, is set aside with one log line and the scene is checked as if
// there were none.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace cs {

class ComponentRegistry;

// A digest of the text strong enough that two different files never share
// one in practice (SHA-256, as lowercase hex).
std::string textDigest(std::string_view text);

// A digest of every component type a build knows and of each one's field
// names: a check judged fields against these, so another set judges anew.
std::string buildIdentity(const ComponentRegistry& registry);

class CheckRecord {
public:
    // A scene checked without fault: its text's digest and, by name, the
    // digest of every file the check read.
    struct Verdict {
        std::string sceneDigest;
        std::map<std::string, std::string> files;
    };

    // file: where the record lives; empty, verdicts are kept in memory only.
    CheckRecord(std::filesystem::path file, std::string buildIdentity);

    // The verdict kept for the scene (by its label), if any. The file is read
    // on the first call; a problem with it is logged once, naming the file.
    std::optional<Verdict> find(const std::string& sceneLabel);
    // Keeps the verdict for the scene and rewrites the file. A folder that
    // cannot be written to means no record: logged once, the run goes on.
    void store(const std::string& sceneLabel, Verdict verdict);

    const std::filesystem::path& file() const { return file_; }

private:
    void readOnce();
    void write();

    std::filesystem::path file_;
    std::string identity_;
    std::map<std::string, Verdict> verdicts_;
    bool read_ = false;
    bool writeFailed_ = false;
};

}  // namespace cs
