// The state viewer on a page, the state views in canvases beside the picture at the window's
// viewer's pace, and F8's state dump, which a page downloads as one zip.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/state_view_source.hpp"
#include "backends/viewer_pace.hpp"
#include "input/set1_key.hpp"

namespace biosrt {

// The line over the views names what lies under the pointer; keys 1-4 typed into the viewer
// toggle the picture view's layers and masks.
class PageStateViewer {
  public:
    // What the viewer shows and F8 dumps; nullptr closes the viewer and makes both do nothing.
    void set_source(StateViewSource* source);
    void toggle();
    void close();

    // At a tick presented at `now`: the views follow the state at the viewer's pace.
    void follow(ViewerPace::Clock::time_point now);
    // Where a tick left the views behind the state: for a program that paused or waits.
    void catch_up();
    // Takes where the pointer moved over the views, and names what lies there.
    void read_pointer();
    // A key typed into the viewer (its KeyboardEvent.code): true for keys 1-4, pressed,
    // repeated or released, which go no further.
    bool take_key(std::string_view code, KeyAction action);

    void download_dump();

  private:
    // Draws the views that changed; `all` draws every one.
    void redraw(bool all);
    void show_line();

    StateViewSource* source_ = nullptr;
    bool open_ = false;
    PictureToggles toggles_;
    ViewerPace pace_;
    int redraws_ = 0;
    int pointer_view_ = -1;  // the view under the pointer, and its pixel there
    int pointer_x_ = 0;
    int pointer_y_ = 0;
    std::string line_;
    std::array<std::vector<uint32_t>, kStateViewCount> rgba_;  // each view as the page takes it
};

}  // namespace biosrt
