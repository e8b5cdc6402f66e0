// The state dump: the state views as PNG files and the state in words as state.json, written
// at the end of a run (--dump-state) or at once from the window (F8, into numbered folders), or
// handed to a page, which has no files, to download.
#pragma once

#include <string>
#include <vector>

#include "backends/state_view_source.hpp"
#include "extras/state_views.hpp"
#include "runtime/runtime.hpp"

namespace biosrt {

// Writes tiles.png, layer1.png, layer2.png, sprites.png, palettes.png and state.json into
// `directory`, making it when it does not exist (its parent must). Gives the path that could
// not be written (errno telling why), or empty when all were.
std::string write_state_dump(const std::string& directory, const Runtime& runtime,
                             int sheet_palette);

// The names of the files write_state_dump writes into its folder.
std::vector<std::string> state_dump_file_names();

// What write_state_dump writes, not yet encoded: the pictures and the document.
StateDumpFiles state_dump_files(const Runtime& runtime, int sheet_palette);

// The window's state viewer looking at one runtime. Its dumps go into the next free numbered
// folder (001, 002, ...) under `root`.
class RuntimeViewSource final : public StateViewSource {
  public:
    RuntimeViewSource(const Runtime& runtime, int sheet_palette, std::string root,
                      std::string program);

    StateViewChanges update_views() override;
    const StateViewImages& views() const override { return views_.images(); }
    std::string describe(StateView view, int x, int y) override;
    std::string dump_now() override;
    StateDumpFiles dump_files() override { return state_dump_files(runtime_, sheet_palette_); }
    void set_picture_toggles(const PictureToggles& toggles) override { toggles_ = toggles; }
    std::string status() const override;

  private:
    const Runtime& runtime_;
    int sheet_palette_;
    std::string root_;
    std::string program_;
    int last_number_ = 0;
    PictureToggles toggles_;
    StateViewSet views_;
};

}  // namespace biosrt
