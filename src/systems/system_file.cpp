#include "systems/system_file.hpp"

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "systems/mass_units.hpp"

namespace tbres {

namespace {

using nlohmann::json;

// The keys of every object as the parser meets them, so that a key given
// twice (which the JSON library would keep silently, the last one) is
// refused with its place.
class KeyWatch {
public:
    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                count_element();
                frames_.push_back(Frame{event == json::parse_event_t::array_start, -1, {}, {}});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames_.pop_back();
                break;
            case json::parse_event_t::key:
                note_key(parsed.get<std::string>());
                break;
            case json::parse_event_t::value:
                count_element();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool array;
        long index;
        std::string key;
        std::set<std::string> keys;
    };

    void count_element() {
        if (!frames_.empty() && frames_.back().array) {
            ++frames_.back().index;
        }
    }

    void note_key(const std::string& key) {
        Frame& frame = frames_.back();
        frame.key = key;
        if (!frame.keys.insert(key).second) {
            throw SystemFileError(pointer(), "the key '" + key + "' appears twice in one object");
        }
    }

    std::string pointer() const {
        std::string path;
        for (const Frame& f : frames_) {
            path += "/" + (f.array ? std::to_string(f.index) : f.key);
        }
        return path;
    }

    std::vector<Frame> frames_;
};

// "LINE:COLUMN" of the byte before `offset` (1-based, as the parser counts).
std::string line_column(std::string_view text, std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(std::max<std::size_t>(column, 1));
}

// The parser's own words after its "[json.exception...] parse error at
// line L, column C: " prefix, which where() replaces.
std::string syntax_rule(const json::parse_error& e) {
    const std::string what = e.what();
    const std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

json parse_json(std::string_view text) {
    try {
        return json::parse(text.begin(), text.end(), KeyWatch{});
    } catch (const json::parse_error& e) {
        throw SystemFileError(line_column(text, e.byte), syntax_rule(e));
    }
}

// One object of the file with the keys it may have.
class Fields {
public:
    Fields(const json& value, std::string path, const std::vector<std::string>& allowed)
        : value_(value), path_(std::move(path)) {
        if (!value_.is_object()) {
            throw SystemFileError(path_, "must be an object with the keys " + listed(allowed));
        }
        for (const auto& item : value_.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                throw SystemFileError(at(item.key()),
                                      "is not a key here: the keys are " + listed(allowed));
            }
        }
    }

    std::string at(const std::string& key) const { return path_ + "/" + key; }

    const json& required(const std::string& key) const {
        const auto found = value_.find(key);
        if (found == value_.end()) {
            throw SystemFileError(at(key), "is missing");
        }
        return *found;
    }

    std::string text(const std::string& key) const {
        const json& v = required(key);
        if (!v.is_string()) {
            throw SystemFileError(at(key), "must be a string");
        }
        return v.get<std::string>();
    }

    double number(const std::string& key) const {
        const json& v = required(key);
        if (!v.is_number()) {
            throw SystemFileError(at(key), "must be a number");
        }
        return v.get<double>();
    }

    // The factor of the unit named at `key` (the first of `units` when the
    // key is absent).
    double unit(const std::string& key,
                const std::vector<std::pair<std::string, double>>& units) const {
        if (value_.find(key) == value_.end()) {
            return units.front().second;
        }
        const std::string name = text(key);
        for (const auto& [unit, factor] : units) {
            if (unit == name) {
                return factor;
            }
        }
        std::vector<std::string> names;
        for (const auto& u : units) {
            names.push_back(u.first);
        }
        throw SystemFileError(at(key),
                              "'" + name + "' is not a unit here: the units are " + listed(names));
    }

private:
    static std::string listed(const std::vector<std::string>& words) {
        std::string text;
        for (std::size_t i = 0; i < words.size(); ++i) {
            text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
        }
        return text;
    }

    const json& value_;
    std::string path_;
};

using Units = std::vector<std::pair<std::string, double>>;

// Each unit's factor into the description's units. Made on first use, so
// that a description read during another file's static initialisation finds
// them.
const Units& mass_units() {
    static const Units units = {
        {"sun", jupiters_per_sun}, {"jupiter", 1.0}, {"earth", jupiters_per_earth}};
    return units;
}

const Units& central_mass_units() {
    static const Units units = {
        {"sun", 1.0}, {"jupiter", 1.0 / jupiters_per_sun}, {"earth", 1.0 / suns_per_earth}};
    return units;
}

const Units& length_units() {
    static const Units units = {{"au", 1.0}, {"km", 1.0 / km_per_au}};
    return units;
}

// A system's or body's name: printable ASCII, 1 to 60 characters, no space
// first or last. (Companions' names have the narrower rule of
// find_system_fault.)
void check_label(const std::string& where, const std::string& name) {
    const bool printable = std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
    });
    if (name.empty() || name.size() > 60 || !printable || name.front() == ' ' ||
        name.back() == ' ') {
        throw SystemFileError(where,
                              "must be 1 to 60 printable ASCII characters, "
                              "not beginning or ending with a space");
    }
}

CentralBody central_body(const json& value) {
    const Fields f(value, "/central", {"name", "mass", "mass_unit"});
    CentralBody body{f.text("name"), f.number("mass") * f.unit("mass_unit", central_mass_units())};
    check_label(f.at("name"), body.name);
    return body;
}

Companion companion(const json& value, std::size_t j) {
    const Fields f(value, "/companions/" + std::to_string(j),
                   {"name", "a", "a_unit", "mass", "mass_unit"});
    return Companion{f.text("name"), f.number("a") * f.unit("a_unit", length_units()),
                     f.number("mass") * f.unit("mass_unit", mass_units())};
}

// The pointer to the value a fault of find_system_fault() is about.
std::string fault_pointer(const SystemFault& fault) {
    if (!fault.companion) {
        return fault.field == "central mass" ? "/central/mass" : "/companions";
    }
    return "/companions/" + std::to_string(*fault.companion) + "/" + fault.field;
}

}  // namespace

SystemFileError::SystemFileError(std::string where, std::string rule)
    : InvalidInput(where + ": " + rule), where_(std::move(where)), rule_(std::move(rule)) {}

SystemDescription parse_system_file(std::string_view text) {
    const json root = parse_json(text);
    const Fields top(root, "", {"name", "central", "companions"});
    SystemDescription system{top.text("name"), central_body(top.required("central")), {}};
    check_label("/name", system.name);
    const json& list = top.required("companions");
    if (!list.is_array()) {
        throw SystemFileError("/companions", "must be an array of companions");
    }
    for (std::size_t j = 0; j < list.size(); ++j) {
        system.companions.push_back(companion(list[j], j));
    }
    if (const auto fault = find_system_fault(system)) {
        throw SystemFileError(fault_pointer(*fault), fault->rule);
    }
    return system;
}

}  // namespace tbres
