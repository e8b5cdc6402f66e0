// Tiled's JSON map and tile set files, through nlohmann::json; every field the converter needs
// is checked, so that a file it cannot take is named in one line.
#include "tools/assets/tiled_map.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tools/assets/asset_error.hpp"

namespace biosrt::assets {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// The longest side of a layer's map in cells. The message in read_map spells the 32 out, so the
// two have to change together.
constexpr int kMapSide = 32;

// Reads a whole file into a JSON object, for maps and tile set files alike. Whatever goes wrong
// becomes an AssetError that begins with the path.
json read_json(const std::string& path) {
    // With an error code the folder check does not throw for a path that does not exist; it
    // answers false, and opening the file then gives the message.
    std::error_code ignored;
    // Asked before opening, because some systems open a folder as a stream without complaint and
    // fail only when it is read.
    if (fs::is_directory(path, ignored)) {
        throw AssetError(path + ": a folder, not a Tiled JSON file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw AssetError(path + ": cannot be read");
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        // The byte counts from 1, and for a text that breaks off it is one past the end: the 12
        // characters {"width": 4, are reported at byte 13.
        throw AssetError(path + ": not JSON (at byte " + std::to_string(error.byte) + ")");
    }
    // The readers look up their keys in this document by name, which an array or a bare number has
    // none of.
    if (!document.is_object()) {
        throw AssetError(path + ": not a Tiled JSON file (no JSON object)");
    }
    return document;
}

// A field of an object: `where` names the object in the message when it is missing or is not
// of its kind.
const json& field(const json& object, const char* key, const std::string& where) {
    const auto place = object.find(key);
    if (place == object.end()) {
        throw AssetError(where + " has no \"" + key + "\"");
    }
    return *place;
}

// Only a missing key gives the fallback; a key that is there with a negative number, a fraction or
// another kind of value throws.
int whole_number(const json& object, const char* key, const std::string& where, int fallback) {
    const auto place = object.find(key);
    if (place == object.end()) {
        return fallback;
    }
    if (!place->is_number_integer() || *place < 0) {
        throw AssetError(where + ": \"" + key + "\" is not a whole number");
    }
    return place->get<int>();
}

std::string text_of(const json& object, const char* key, const std::string& where) {
    const json& value = field(object, key, where);
    if (!value.is_string()) {
        throw AssetError(where + ": \"" + key + "\" is not a text");
    }
    return value.get<std::string>();
}

std::optional<Rgba> colour_of(const json& object, const char* key, const std::string& where) {
    const auto place = object.find(key);
    if (place == object.end()) {
        return std::nullopt;
    }
    const std::string text = place->is_string() ? place->get<std::string>() : "";
    // #RRGGBB, or #AARRGGBB whose alpha plays no part.
    const std::string digits = text.size() == 9 ? text.substr(3) : text.substr(1);
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw AssetError(where + ": \"" + key + "\" is not a colour #RRGGBB");
    }
    const unsigned long value = std::stoul(digits, nullptr, 16);
    // For "#ff00ff" the value is 0xFF00FF, and the casts keep its bytes 0xFF, 0x00 and 0xFF. The
    // alpha is fixed at 255 because tileset_picture compares the colour with pixels whose alpha it
    // has set to 255.
    return Rgba{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                static_cast<uint8_t>(value), 255};
}

// A missing size reads as 0 and is refused by the same message. Both the map and its tile set go
// through here, as each states a tile size of its own.
void check_eight_by_eight(const json& object, const std::string& where) {
    const int width = whole_number(object, "tilewidth", where, 0);
    const int height = whole_number(object, "tileheight", where, 0);
    if (width != 8 || height != 8) {
        throw AssetError(where + ": tiles of " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels; the console's are 8 x 8");
    }
}

// The tile set of a map's entry: embedded, or in the file its "source" names.
TiledTileset read_tileset(const json& entry, const std::string& map_path, InputFiles& inputs) {
    TiledTileset tileset;
    const auto first_gid = entry.find("firstgid");
    // An id of 0 marks an empty cell, so a tile set cannot begin there. An entry that is no object
    // has no "firstgid" to find and ends here as well.
    if (first_gid == entry.end() || !first_gid->is_number_unsigned() || *first_gid == 0) {
        throw AssetError(map_path + ": a tile set without a \"firstgid\" of 1 or more");
    }
    tileset.first_gid = first_gid->get<uint32_t>();
    json file_tileset;
    // Points at whichever object describes the tile set: the map's entry, or `file_tileset`, which
    // is declared outside the branch so that it lives as long as this pointer. The "firstgid" is
    // taken from the map's entry in either case.
    const json* object = &entry;
    std::string where = map_path;
    fs::path folder = fs::path(map_path).parent_path();
    if (const auto source = entry.find("source"); source != entry.end()) {
        const std::string name = source->is_string() ? source->get<std::string>() : "";
        const std::string path = (folder / name).string();
        // Checked before the file is touched, so a .tsx gets this message whether or not it
        // exists.
        if (fs::path(name).extension() == ".tsx") {
            throw AssetError(map_path + ": the tile set " + name +
                             " is Tiled's XML; save it as a JSON tile set (.tsj) or embed it");
        }
        // Added before it is read, so that an output naming the same file is refused first.
        inputs.add(path, "the tile set");
        file_tileset = read_json(path);
        object = &file_tileset;
        where = path;
        // The picture's path is relative to the file that names it: a tile set "sets/t.tsj" with
        // the image "a.png" means "sets/a.png" beside the map.
        folder = fs::path(path).parent_path();
    }
    tileset.name = object->contains("name") ? text_of(*object, "name", where) : "";
    const std::string named =
        tileset.name.empty() ? where : where + ": tile set \"" + tileset.name + "\"";
    if (!object->contains("image")) {
        throw AssetError(named +
                         " is a collection of pictures; the converter takes a tile set "
                         "of one picture");
    }
    check_eight_by_eight(*object, named);
    tileset.image = (folder / text_of(*object, "image", named)).string();
    tileset.columns = whole_number(*object, "columns", named, 0);
    tileset.tile_count = whole_number(*object, "tilecount", named, 0);
    tileset.margin = whole_number(*object, "margin", named, 0);
    tileset.spacing = whole_number(*object, "spacing", named, 0);
    tileset.transparent = colour_of(*object, "transparentcolor", named);
    return tileset;
}

// Decodes Base64 into little-endian 32-bit tile ids. Line breaks, spaces and the padding are
// passed over, and another character outside the alphabet throws.
std::vector<uint32_t> base64_words(const std::string& text, const std::string& where) {
    static const std::string kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=' || c == '\n' || c == '\r' || c == ' ') {
            continue;
        }
        const std::size_t digit = kDigits.find(c);
        if (digit == std::string::npos) {
            throw AssetError(where + ": its Base64 data holds a '" + std::string(1, c) + "'");
        }
        bits = bits << 6 | static_cast<uint32_t>(digit);
        // `count` is the number of bits not yet handed out. For "Aw" it reaches 12 at the second
        // digit: 8 go out as 110000 >> 4 = 3, and 4 wait for the next digit. Older bits stay in
        // `bits` above them, and the cast to a byte cuts them off.
        if ((count += 6) >= 8) {
            count -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    std::vector<uint32_t> words;
    // Only full groups of four bytes make a word; read_layer then compares the number of words
    // with the map's cells.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        words.push_back(static_cast<uint32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                              static_cast<uint32_t>(bytes[i + 3]) << 24));
    }
    return words;
}

// Gives a layer whose ids number exactly `cells`, from either way of storing them. The flip flags
// stay in the ids for lay_out_tiled to take apart.
TiledLayer read_layer(const json& layer, const std::string& where, int cells) {
    TiledLayer out;
    out.name = layer.contains("name") ? text_of(layer, "name", where) : "";
    const std::string named = where + ": layer \"" + out.name + "\"";
    const json& data = field(layer, "data", named);
    if (data.is_array()) {
        for (const json& gid : data) {
            // Ids are read as unsigned because a horizontal flip sets the top bit: 2147483650 is
            // tile id 2 flipped, and does not fit an int.
            if (!gid.is_number_unsigned()) {
                throw AssetError(named + ": its data holds what is not a tile id");
            }
            out.gids.push_back(gid.get<uint32_t>());
        }
    } else {
        const std::string encoding =
            layer.contains("encoding") ? text_of(layer, "encoding", named) : "";
        const std::string compression =
            layer.contains("compression") ? text_of(layer, "compression", named) : "";
        if (encoding != "base64" || !data.is_string()) {
            throw AssetError(named + ": data neither CSV nor Base64");
        }
        // Asked after the encoding, so compressed Base64 is told apart from data of an unknown
        // form. An empty "compression" counts as none.
        if (!compression.empty()) {
            throw AssetError(named + ": " + compression +
                             "-compressed data; save the map's tile layers as CSV or as Base64 "
                             "uncompressed");
        }
        out.gids = base64_words(data.get<std::string>(), named);
    }
    // lay_out_tiled works out a cell's column and row from its position in the list, which holds
    // only when the list is as long as the map.
    if (static_cast<int>(out.gids.size()) != cells) {
        throw AssetError(named + ": " + std::to_string(out.gids.size()) + " cells, not the map's " +
                         std::to_string(cells));
    }
    return out;
}

TiledMap read_map(const std::string& path, InputFiles& inputs) {
    const json document = read_json(path);
    TiledMap map;
    // Tiled stores an infinite map's cells in chunks and not in a "data" field, so this comes
    // before the layers; they would otherwise be refused for a missing field.
    if (document.value("infinite", false)) {
        throw AssetError(path + ": an infinite map; the converter takes a map of a fixed size");
    }
    if (document.contains("orientation") &&
        text_of(document, "orientation", path) != "orthogonal") {
        throw AssetError(path + ": a " + text_of(document, "orientation", path) +
                         " map; the console's maps are orthogonal");
    }
    check_eight_by_eight(document, path);
    map.width = whole_number(document, "width", path, 0);
    map.height = whole_number(document, "height", path, 0);
    // A missing width or height reads as 0 and is refused here. The limit also keeps the number of
    // cells to 32 x 32 = 1024 at most.
    if (map.width == 0 || map.height == 0 || map.width > kMapSide || map.height > kMapSide) {
        throw AssetError(path + ": " + std::to_string(map.width) + " x " +
                         std::to_string(map.height) +
                         " cells; a layer's map is 1 to 32 cells wide and high");
    }
    const json& tilesets = field(document, "tilesets", path);
    if (!tilesets.is_array() || tilesets.size() != 1) {
        throw AssetError(path + ": " + std::to_string(tilesets.is_array() ? tilesets.size() : 0) +
                         " tile sets; the converter takes a map of one tile set");
    }
    map.tileset = read_tileset(tilesets.front(), path, inputs);
    const json& layers = field(document, "layers", path);
    // Something other than an array counts as no layers at all, and the check after the loop then
    // reports 0 tile layers.
    for (const json& layer : layers.is_array() ? layers : json::array()) {
        const std::string type = layer.value("type", "");
        // Refused and not passed over, since tile layers inside the group would go missing without
        // a word. Other kinds, such as object groups, are passed over.
        if (type == "group") {
            throw AssetError(path + ": layer \"" + layer.value("name", "") +
                             "\" is a group; the converter takes tile layers outside groups");
        }
        if (type == "tilelayer") {
            map.layers.push_back(read_layer(layer, path, map.width * map.height));
        }
    }
    if (map.layers.empty() || map.layers.size() > 2) {
        throw AssetError(path + ": " + std::to_string(map.layers.size()) +
                         " tile layers; the console has layers 1 and 2");
    }
    return map;
}

}  // namespace

// The extension alone decides, in lower case as written here; the file is not opened.
bool is_tiled_map_path(const std::string& path) {
    const fs::path extension = fs::path(path).extension();
    return extension == ".tmj" || extension == ".json";
}

// Turns the JSON library's own exceptions into the one-line form. They come from fields read
// without a check of their kind, such as an "infinite" that is a text and not a boolean.
TiledMap read_tiled_map(const std::string& path, InputFiles& inputs) {
    try {
        return read_map(path, inputs);
    } catch (const nlohmann::json::exception& error) {
        throw AssetError(path + ": a field of a kind Tiled does not write (" + error.what() + ")");
    }
}

}  // namespace biosrt::assets
