#pragma once
// The prefab and level files a scene includes, each read once per load and
// tagged with where its pieces came from. A library outlives its loads: a
// file whose text has not changed since the last load is not parsed again,
// which is most of what reloading a scene of levels costs.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cs {

class OutlinedChildren;

// A file of at least this many values is large: a level holds thousands, a
// panel a few hundred.
inline constexpr std::size_t kLargeFileValues = 1500;

// Tags every object, component and patch entry in a file's data with the
// file's label ("$file"), so that a fault found after prefabs are merged is
// reported against the file that holds it. Keys starting with '$' belong to
// the loader: any found in the file are dropped first. data is a scene (its
// "objects") or one object (a prefab). Walks without recursion.
void markOrigin(nlohmann::json& data, const std::string& label, bool isScene);

// The number of JSON values in data, containers included.
std::size_t countValues(const nlohmann::json& data);

class PrefabLibrary {
public:
    struct Prefab {
        nlohmann::json data;     // one object, tagged by markOrigin
        std::string label;       // "assets/prefabs/cone.json"
        std::size_t values = 0;  // countValues(data)
        std::string digest;      // textDigest of the file's text
        // Set for a large file read in outline: data then holds every key
        // but "children", whose entries wait here as text, and values counts
        // the file as written (without the tags).
        std::shared_ptr<const OutlinedChildren> outline;
    };

    explicit PrefabLibrary(std::filesystem::path assetDir);
    // A load starts: each file is read again the first time the load asks
    // for it, and its kept parsed form is used only if the text is the same.
    void beginLoad();
    // Whether large files this load reads are read in outline: only when a
    // check record vouches for them, since a fault deep inside one would
    // otherwise be found later than at load.
    void setOutlineLarge(bool outline) { outlineLarge_ = outline; }
    // A load succeeded: the files it did not ask for are forgotten, so what
    // is kept is what the scene on show was built from.
    void endLoad();
    // Whether a large file parsed whole (for a check) keeps its text, so
    // that outlineChecked() can turn it into its outline afterwards.
    void setKeepTextForOutline(bool keep) { keepTextForOutline_ = keep; }
    // Files asked for while one lives are wanted by a check alone, unless
    // something outside a check asks for them in the same load.
    class CheckScope {
    public:
        explicit CheckScope(PrefabLibrary& library) : library_(library) { ++library_.checking_; }
        ~CheckScope() { --library_.checking_; }
        CheckScope(const CheckScope&) = delete;
        CheckScope& operator=(const CheckScope&) = delete;

    private:
        PrefabLibrary& library_;
    };

    // A large file parsed whole that is now kept in outline.
    struct Outlined {
        std::shared_ptr<const Prefab> whole;
        std::shared_ptr<const Prefab> outlined;
    };
    // After a load whose check passed (and after endLoad): the check's
    // parsed trees are what most of a first start's memory holds, and a
    // later start under a record never has them. So the large files parsed
    // whole are kept in outline from the text they were parsed from, and the
    // files that only the check asked for are forgotten; hidden levels are
    // then made from text when first shown, reading their prefabs then, as
    // on a later start. Returns what was replaced, for whoever still points
    // into the whole trees.
    std::vector<Outlined> outlineChecked();
    // The prefab "prefabs/cone" (or a level, "levels/mission/level01"). On
    // failure returns nullptr; error says what is wrong, and inFile tells
    // whether the prefab's own file is at fault (bad JSON, not one object)
    // rather than the name that asked for it. A caller that reads the data
    // after the next load (a subtree built when first shown) keeps the
    // pointer: a file read anew then does not pull the old data away.
    std::shared_ptr<const Prefab> find(const std::string& name, std::string& error, bool& inFile);
    static std::string labelOf(const std::string& name) { return "assets/" + name + ".json"; }

    // The files this load has read so far: each one's digest, by name.
    std::map<std::string, std::string> filesRead() const;
    // The textDigest of the file as this load reads it, without parsing it
    // ("" when it cannot be read). A later find() in the same load parses
    // the very text that was digested.
    std::string digestOf(const std::string& name);

private:
    struct Kept {
        std::shared_ptr<const Prefab> prefab;
        bool checked = false;  // read in this load
        // Asked for by find() in this load, inside a check or outside one.
        bool askedInCheck = false;
        bool askedOutside = false;
        // The text of a large file parsed whole, until outlineChecked().
        std::string wholeText;
    };
    std::shared_ptr<const Prefab> asked(Kept& kept);
    std::shared_ptr<const Prefab> parse(const std::string& name, std::string text, std::string digest,
                                        std::string& error, bool& inFile);
    // The file read in outline, or nullptr when it is small or its text
    // cannot be followed (it is then parsed whole).
    std::shared_ptr<Prefab> outline(const std::string& name, std::string& text) const;

    struct Read {
        std::string text;
        std::string digest;
    };
    std::optional<Read> readFile(const std::string& name, std::string& error) const;

    std::filesystem::path assetDir_;
    std::map<std::string, Kept> cache_;
    std::map<std::string, Read> digested_;  // read by digestOf in this load, not parsed yet
    bool outlineLarge_ = false;
    bool keepTextForOutline_ = false;
    int checking_ = 0;
};

}  // namespace cs
