// The files a key script's events name: where they lie, that they stay inside the script's
// folder, and every use of them, for the checks made before a run.
#pragma once

#include <string>
#include <vector>

#include "app/host_options.hpp"
#include "app/key_script.hpp"

namespace biosrt {

// The folder a script's FILEs are relative to: the script's own; empty, the current one, for
// a script that lies in no folder (a pipe, a terminal, /dev/stdin, /dev/fd/N).
std::string script_folder(const std::string& script);

// Where the event's FILE lies.
std::string event_path(const std::string& folder, const TickEvent& event);

// Where an expect's failure picture `what` ("actual" or "diff") goes: beside FILE
// ("shots/walk.png" gives "shots/walk.actual.png"), or by the script's name for FILE inside
// `output_folder` when one is given.
std::string event_output(const std::string& folder, const std::string& output_folder,
                         const TickEvent& event, const char* what);

// "LINE: what is wrong" for the first event whose FILE, or a failure picture written beside
// it, would lie outside `folder`: an absolute name, a ".." in it, or a symbolic link that leads
// out; empty when every one stays inside, so that a shared script writes nowhere else.
std::string event_file_problem(const std::vector<TickEvent>& events, const std::string& folder,
                               const std::string& output_folder);

// Every file the events read or write, for the check that no two uses meet in one file.
// Events of one kind that name one file alike are one use: a snap written anew, an expect
// compared again.
std::vector<NamedFile> event_files(const std::vector<TickEvent>& events, const std::string& folder,
                                   const std::string& output_folder, bool update_expected);

}  // namespace biosrt
