#pragma once
// Finds where the values of a JSON text lie without parsing them: the
// members of an object, the elements of an array, and how many values each
// holds. Meant for text that a full parse has accepted before (a file whose
// digest a check record vouches for): a level's children are then parsed
// one by one when first needed instead of all at load. Text it cannot
// follow (a syntax error, a key with escapes) gives nothing, and the caller
// parses the whole file as usual.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

struct SkimmedValue {
    std::size_t begin = 0;   // offsets into the skimmed text
    std::size_t end = 0;
    std::size_t values = 0;  // values inside, itself included, as the parsed value would count them
    // For an object: its own "name" when that is a plain text (no escapes).
    std::optional<std::string> name;
};

struct SkimmedMember {
    std::string key;
    SkimmedValue value;
    // For the member named as listed (an array): each element.
    std::optional<std::vector<SkimmedValue>> elements;
};

// The members of the object that `text` holds (whitespace around it
// allowed), in one pass; the elements of an array member named `listed`
// are noted on the way.
std::optional<std::vector<SkimmedMember>> skimObject(std::string_view text, std::string_view listed = {});

}  // namespace cs
