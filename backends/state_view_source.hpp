// What a backend's state viewer asks of the program it shows: pictures of the console's state, a
// line about what lies under a point of one, and a state dump written at once or handed over.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "pc/rgb_image.hpp"

namespace biosrt {

enum class StateView { tiles, layer1, layer2, sprites, palettes, picture };
inline constexpr int kStateViewCount = 6;

// What the picture view leaves out or adds, drawn into that view only: never into the host
// screen, a dump or a recording.
struct PictureToggles {
    bool layer1_hidden = false;
    bool layer2_hidden = false;
    bool sprites_hidden = false;
    bool masks_shown = false;  // where the layer-2 window and the sprite window mask

    bool operator==(const PictureToggles&) const = default;
};

using StateViewImages = std::array<RgbImage, kStateViewCount>;
using StateViewChanges = std::array<bool, kStateViewCount>;

// The files of a state dump before they are written: each picture and the state document,
// each with its file name.
struct StateDumpFiles {
    std::vector<std::pair<std::string, RgbImage>> pictures;
    std::string document_name;
    std::string document;
};

class StateViewSource {
  public:
    virtual ~StateViewSource() = default;

    // Brings the views up to date with the state as it is now and tells which of them
    // changed; the first call draws them all. Each view keeps its own size.
    virtual StateViewChanges update_views() = 0;
    virtual const StateViewImages& views() const = 0;
    // What lies at pixel (x, y) of a view: a number and its fields; empty where nothing does.
    virtual std::string describe(StateView view, int x, int y) = 0;
    // Writes the whole state dump into a new numbered folder and says where, or why not.
    virtual std::string dump_now() = 0;
    // The whole state dump as it is now, for a backend that has no files to write it into.
    virtual StateDumpFiles dump_files() = 0;
    // The picture view's toggles from now on.
    virtual void set_picture_toggles(const PictureToggles& toggles) = 0;
    // A line on the run as it goes (the ticks' times), for the title; empty for none.
    virtual std::string status() const = 0;
};

}  // namespace biosrt
