#include "systems/system_file.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "systems/kepler_radius.hpp"
#include "systems/mass_units.hpp"

namespace tbres {

namespace {

using nlohmann::json;

// Where the parser is: one frame for each object or array it is inside.
struct Frame {
    bool array;
    long index;
    std::string key;
    std::set<std::string> keys;
};
using Frames = std::vector<Frame>;

// The JSON pointer of the value the parser reads next: the key last met in
// an object, the element after the last one in an array.
std::string pending_pointer(const Frames& frames) {
    std::string path;
    for (std::size_t j = 0; j < frames.size(); ++j) {
        const Frame& f = frames[j];
        const long next = j + 1 == frames.size() ? 1 : 0;
        path += "/" + (f.array ? std::to_string(f.index + next) : f.key);
    }
    return path;
}

// The keys of every object as the parser meets them, so that a key given
// twice (which the JSON library would keep silently, the last one) is
// refused with its place. The frames are the caller's, so that a failure
// of the parser can be placed too.
class KeyWatch {
public:
    explicit KeyWatch(Frames& frames) : frames_(&frames) {}

    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                count_element();
                frames_->push_back(Frame{event == json::parse_event_t::array_start, -1, {}, {}});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames_->pop_back();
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
    void count_element() {
        if (!frames_->empty() && frames_->back().array) {
            ++frames_->back().index;
        }
    }

    void note_key(const std::string& key) {
        Frame& frame = frames_->back();
        frame.key = key;
        if (!frame.keys.insert(key).second) {
            throw SystemFileError(pointer(), "the key '" + key + "' appears twice in one object");
        }
    }

    std::string pointer() const {
        std::string path;
        for (const Frame& f : *frames_) {
            path += "/" + (f.array ? std::to_string(f.index) : f.key);
        }
        return path;
    }

    Frames* frames_;
};

// "LINE:COLUMN" of the byte before `offset` (1-based, as the parser counts).
std::string line_column(std::string_view text, std::size_t offset) {
    // The parser's offset can lie one past the end when the text stops too early, hence the limit.
    const std::size_t end = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 0;
    // The byte at fault is itself counted: for "{", a newline, two blanks and "x", offset 5 gives
    // "2:3". Columns are bytes, so a two-byte UTF-8 letter takes two.
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    // The column is still 0 when the last byte counted is a newline, or none was counted; it is
    // shown as 1.
    return std::to_string(line) + ":" + std::to_string(std::max<std::size_t>(column, 1));
}

// The parser's own words after its "[json.exception...] parse error at
// line L, column C: " prefix, which where() replaces.
std::string syntax_rule(const json::parse_error& e) {
    const std::string what = e.what();
    // The first ": " ends the prefix; later ones belong to the parser's message and stay in it.
    const std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The number a "number overflow parsing '1e400'" message quotes, its first
// 20 characters and its length when it is longer (a whole number of 400
// digits).
std::string quoted_number(const std::string& what) {
    constexpr std::size_t shown = 20;
    const std::size_t open = what.find('\'');
    const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    if (close == std::string::npos) {
        return {};
    }
    const std::string number = what.substr(open + 1, close - open - 1);
    return number.size() <= shown ? "'" + number + "'"
                                  : "'" + number.substr(0, shown) + "...' (" +
                                        std::to_string(number.size()) + " characters)";
}

json parse_json(std::string_view text) {
    Frames frames;
    try {
        return json::parse(text.begin(), text.end(), KeyWatch{frames});
    } catch (const json::parse_error& e) {
        throw SystemFileError(line_column(text, e.byte), syntax_rule(e));
    } catch (const json::out_of_range& e) {
        // The only such failure of parsing: a number beyond a double.
        throw SystemFileError(pending_pointer(frames),
                              "the number " + quoted_number(e.what()) +
                                  " is beyond the range of a double (about 1.8e308)");
    }
}

// "a, b and c" (or "a, b or c").
std::string listed(const std::vector<std::string>& words, const std::string& last) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == words.size() ? last : ", ") + words[i];
    }
    return text;
}

// One object of the file with the keys it may have.
class Fields {
public:
    Fields(const json& value, std::string path, const std::vector<std::string>& allowed)
        : value_(value), path_(std::move(path)) {
        if (!value_.is_object()) {
            throw SystemFileError(path_,
                                  "must be an object with the keys " + listed(allowed, " and "));
        }
        for (const auto& item : value_.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                throw SystemFileError(at(item.key()), "is not a key here: the keys are " +
                                                          listed(allowed, " and "));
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

    bool has(const std::string& key) const { return value_.find(key) != value_.end(); }

    // A one-line text of at most `longest` bytes, "" when the key is absent.
    std::string note(const std::string& key, std::size_t longest) const {
        if (!has(key)) {
            return {};
        }
        const std::string given = text(key);
        const bool one_line = std::none_of(given.begin(), given.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
        if (given.empty() || given.size() > longest || !one_line) {
            throw SystemFileError(at(key), "must be one line of text, 1 to " +
                                               std::to_string(longest) +
                                               " bytes, without control characters");
        }
        return given;
    }

    // The factor of the unit named at `key`, in any letter case ("AU",
    // "Jupiter"). An absent key is refused, naming `what` is measured
    // and the units, unless the unit has a default, the first of `units`.
    double unit(const std::string& key, const std::vector<std::pair<std::string, double>>& units,
                const std::string& what, bool defaulted) const {
        std::vector<std::string> names;
        for (const auto& u : units) {
            names.push_back(u.first);
        }
        if (!has(key)) {
            if (defaulted) {
                return units.front().second;
            }
            throw SystemFileError(at(key), "is missing: give the unit of " + what + ", " +
                                               listed(names, " or "));
        }
        const std::string name = text(key);
        for (const auto& [unit, factor] : units) {
            if (same_letters(unit, name)) {
                return factor;
            }
        }
        throw SystemFileError(at(key), "'" + name + "' is not a unit here: the units are " +
                                           listed(names, " and ") + ", in any letter case");
    }

private:
    static bool same_letters(const std::string& x, const std::string& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
            return std::tolower(static_cast<unsigned char>(c)) ==
                   std::tolower(static_cast<unsigned char>(d));
        });
    }

    // A reference into the parsed tree, which must outlive this object.
    const json& value_;
    std::string path_;
};

using Units = std::vector<std::pair<std::string, double>>;

// The longest reference or comment, bytes.
constexpr std::size_t longest_note = 1000;

// Each unit's factor into the description's units. Made on first use, so
// that a description read during another file's static initialisation finds
// them.
const Units& mass_units() {
    static const Units units = {
        {"sun", jupiters_per_sun}, {"jupiter", 1.0}, {"earth", jupiters_per_earth}};
    return units;
}

// The central body is kept in solar masses but the companions in Jupiter masses, so the same unit
// name has a different factor here than in mass_units().
const Units& central_mass_units() {
    static const Units units = {
        {"sun", 1.0}, {"jupiter", 1.0 / jupiters_per_sun}, {"earth", 1.0 / suns_per_earth}};
    return units;
}

const Units& length_units() {
    // Io's 421800 km, for example, becomes about 0.00282 au.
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
    // The empty test comes first because front() and back() need at least one character.
    if (name.empty() || name.size() > 60 || !printable || name.front() == ' ' ||
        name.back() == ' ') {
        throw SystemFileError(where,
                              "must be 1 to 60 printable ASCII characters, "
                              "not beginning or ending with a space");
    }
}

CentralBody central_body(const json& value) {
    const Fields f(value, "/central", {"name", "mass", "mass_unit"});
    CentralBody body{f.text("name"),
                     f.number("mass") * f.unit("mass_unit", central_mass_units(), "mass", false)};
    check_label(f.at("name"), body.name);
    return body;
}

// A companion's a: given, or from its period about the central body.
double companion_a(const Fields& f, double mass, const CentralBody& central) {
    if (f.has("a") == f.has("period")) {
        throw SystemFileError(f.at("a"), f.has("a") ? "and period exclude each other: give one"
                                                    : "is missing: give a or period (days)");
    }
    if (f.has("a")) {
        return f.number("a") * f.unit("a_unit", length_units(), "length", true);
    }
    if (f.has("a_unit")) {
        throw SystemFileError(f.at("a_unit"), "goes with a: a period is in days");
    }
    const double period = f.number("period");
    if (!(period > 0.0) || !std::isfinite(period)) {
        throw SystemFileError(f.at("period"), "must be a finite number of days above 0");
    }
    return kepler_radius(period, mass, central.mass);
}

Companion companion(const json& value, std::size_t j, const CentralBody& central) {
    const Fields f(value, "/companions/" + std::to_string(j),
                   {"name", "a", "a_unit", "period", "mass", "mass_unit"});
    const std::string name = f.text("name");
    const double mass = f.number("mass") * f.unit("mass_unit", mass_units(), "mass", false);
    return Companion{name, companion_a(f, mass, central), mass};
}

// The pointer to the value a fault of find_system_fault() is about: for
// the a of a companion given by its period, the period.
std::string fault_pointer(const SystemFault& fault, const json& list) {
    if (!fault.companion) {
        return fault.field == "central mass" ? "/central/mass" : "/companions";
    }
    const bool by_period = fault.field == "a" && list[*fault.companion].contains("period");
    return "/companions/" + std::to_string(*fault.companion) + "/" +
           (by_period ? std::string("period") : fault.field);
}

}  // namespace

// The base is initialised before the members, so the message is built while where and rule still
// hold their text; the moves come after.
SystemFileError::SystemFileError(std::string where, std::string rule)
    : InvalidInput(where + ": " + rule), where_(std::move(where)), rule_(std::move(rule)) {}

SystemDescription parse_system_file(std::string_view text) {
    const json root = parse_json(text);
    const Fields top(root, "", {"name", "central", "companions", "reference", "comment"});
    SystemDescription system{top.text("name"), central_body(top.required("central")), {}};
    check_label("/name", system.name);
    system.reference = top.note("reference", longest_note);
    system.comment = top.note("comment", longest_note);
    const json& list = top.required("companions");
    if (!list.is_array()) {
        throw SystemFileError("/companions", "must be an array of companions");
    }
    for (std::size_t j = 0; j < list.size(); ++j) {
        system.companions.push_back(companion(list[j], j, system.central));
    }
    if (const auto fault = find_system_fault(system)) {
        throw SystemFileError(fault_pointer(*fault, list), fault->rule);
    }
    return system;
}

}  // namespace tbres
