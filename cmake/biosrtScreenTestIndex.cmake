# Writes biosrt_screen_tests.html (BIOSRT_INDEX): a table of the screen tests that
# BIOSRT_LIST names, each with the result it left at its last run and a link to its report.
# One page with no script, which opens from disk.

include("${BIOSRT_LIST}")

function(escaped text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

get_filename_component(index_folder "${BIOSRT_INDEX}" DIRECTORY)
set(rows "")
set(passed 0)
set(failed 0)
set(not_run 0)
foreach(name output IN ZIP_LISTS names outputs)
  escaped("${name}" shown)
  set(result_file "${output}/result.txt")
  set(report "${output}/report.html")
  if(EXISTS "${report}")
    file(RELATIVE_PATH link "${index_folder}" "${report}")
    escaped("${link}" link)
    set(shown "<a href=\"${link}\">${shown}</a>")
  endif()
  if(EXISTS "${result_file}")
    file(READ "${result_file}" result)
    file(TIMESTAMP "${result_file}" when "%Y-%m-%d %H:%M:%S")
    string(FIND "${result}" "\n" end)
    string(SUBSTRING "${result}" 0 ${end} word)
    math(EXPR after "${end} + 1")
    string(SUBSTRING "${result}" ${after} -1 line)
    string(STRIP "${line}" line)
    escaped("${line}" line)
    math(EXPR ${word} "${${word}} + 1")
  else()
    set(word "not run")
    set(when "")
    set(line "")
    math(EXPR not_run "${not_run} + 1")
  endif()
  string(APPEND rows "<tr><td>${shown}</td><td class=\"${word}\">${word}</td><td>${when}</td>"
    "<td class=\"line\">${line}</td></tr>\n")
endforeach()

list(LENGTH names count)
set(summary "${count} screen tests: ${passed} passed, ${failed} failed")
if(not_run GREATER 0)
  string(APPEND summary ", ${not_run} not run")
endif()
file(WRITE "${BIOSRT_INDEX}.tmp" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>Screen tests</title>
<style>
body { font: 14px/1.4 sans-serif; margin: 1em 2em; color: #111; background: #fff; }
table { border-collapse: collapse; }
th, td { padding: 2px 10px; text-align: left; border-bottom: 1px solid #ccc; }
.passed { color: #070; } .failed { color: #b00; font-weight: bold; } .line { font-family: monospace; }
</style>
</head>
<body>
<h1>Screen tests</h1>
<p class=\"summary\">${summary}.</p>
<table>
<tr><th>test</th><th>result</th><th>last run</th><th></th></tr>
${rows}</table>
</body>
</html>
")
file(RENAME "${BIOSRT_INDEX}.tmp" "${BIOSRT_INDEX}")
message(STATUS "${summary}; see file://${BIOSRT_INDEX}")
