# Writes the man page from the command's own help texts:
#   cmake -DKARNOVA=... -DGZIP=... -DOUTPUT=karnova.1.gz -P ManPage.cmake
# From "karnova --help": NAME (its first line), SYNOPSIS (its usage lines),
# DESCRIPTION (its plain paragraphs), and OPTIONS, FILES and EXIT STATUS (its
# paragraphs headed "Options:", "Files:" and "Exit status:"). Each subcommand
# named in the usage lines ("karnova simplify ...") gets a section holding its
# own "--help" text: the usage lines kept as printed, option lists as tagged
# paragraphs, a line such as "Formats:" as a subsection, the rest filled.
cmake_minimum_required(VERSION 3.25)
foreach(var KARNOVA GZIP OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake needs -D${var}=...")
  endif()
endforeach()

function(karnova_output out)
  execute_process(COMMAND ${KARNOVA} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "karnova ${ARGN} failed: ${rc}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# roff: a backslash is \e, a minus \-, and no line opens with . or '
function(roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A line of text for the page: one that opens with . or ' would be a request.
function(text_line out text)
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}\n" PARENT_SCOPE)
endfunction()

# Semicolons would split the lists of lines below: they travel as a mark.
set(semicolon "@KARNOVA_SEMICOLON@")

# The lines of a text, as a list.
function(text_lines out text)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# A help text as roff. Usage lines (and the lines indented below them) stay
# as printed, "  --option ARG text" and "  TAG  text" lines and their
# indented continuations become tagged paragraphs, a line "Heading:" a
# subsection, the rest filled paragraphs.
function(help_roff out text)
  text_lines(lines "${text}")
  set(page "")
  set(state none) # none, usage, list, prose
  foreach(line IN LISTS lines)
    roff(line "${line}")
    if(line STREQUAL "")
      if(state STREQUAL "usage")
        string(APPEND page ".fi\n")
      endif()
      set(state none)
    elseif(line MATCHES "^Usage: (.*)$")
      string(REGEX REPLACE "^karnova( [a-z]+)?" "\\\\fB\\0\\\\fR" line "${CMAKE_MATCH_1}")
      string(APPEND page ".PP\n.nf\n${line}\n")
      set(state usage)
    elseif(state STREQUAL "usage")
      string(REGEX REPLACE "^       " "" line "${line}")
      string(APPEND page "${line}\n")
    elseif(line MATCHES "^  ((\\\\-[-a-z\\\\]+)(, \\\\-[-a-z\\\\]+)*( [A-Z]+)?) +([^ ].*)$")
      text_line(text "${CMAKE_MATCH_5}")
      string(APPEND page ".TP\n.B ${CMAKE_MATCH_1}\n${text}")
      set(state list)
    elseif(line MATCHES "^  ([^ ]+( [^ ]+)*)  +([^ ].*)$")
      text_line(text "${CMAKE_MATCH_3}")
      string(APPEND page ".TP\n.B ${CMAKE_MATCH_1}\n${text}")
      set(state list)
    elseif(state STREQUAL "list" AND line MATCHES "^ +([^ ].*)$")
      text_line(text "${CMAKE_MATCH_1}")
      string(APPEND page "${text}")
    elseif(state STREQUAL "none" AND line MATCHES "^([A-Z][a-z ]*):$")
      string(APPEND page ".SS ${CMAKE_MATCH_1}\n")
      set(state list)
    else()
      if(state STREQUAL "none")
        string(APPEND page ".PP\n")
      endif()
      string(REGEX REPLACE "^ +" "" line "${line}")
      text_line(text "${line}")
      string(APPEND page "${text}")
      set(state prose)
    endif()
  endforeach()
  if(state STREQUAL "usage")
    string(APPEND page ".fi\n")
  endif()
  string(REPLACE "${semicolon}" ";" page "${page}")
  string(REGEX REPLACE "^\\.PP\n" "" page "${page}") # the section's first
  set(${out} "${page}" PARENT_SCOPE)
endfunction()

# The paragraph of a help text that opens with "heading" (without it), and
# the text without that paragraph.
function(take_paragraph text heading paragraph rest)
  string(REGEX MATCH "(^|\n)${heading}[^\n]*(\n[^\n]+)*" found "${text}")
  string(REPLACE "${found}" "" text "${text}")
  string(REGEX REPLACE "^\n?${heading} *\n?" "" found "${found}")
  set(${paragraph} "${found}" PARENT_SCOPE)
  set(${rest} "${text}" PARENT_SCOPE)
endfunction()

karnova_output(version --version) # karnova 0.1.0
string(STRIP "${version}" version)
karnova_output(help --help)

# the first line, "karnova 0.1.0: what it does.", then the usage lines up to
# a blank line, then the rest
string(REGEX MATCH "^[^\n]*" first "${help}")
string(REGEX REPLACE "^[^:]*: *" "" summary "${first}")
string(REGEX REPLACE "\\.$" "" summary "${summary}")
string(REGEX MATCH "Usage:[^\n]*(\n[ \t]+[^\n]+)*" usage "${help}")
string(FIND "${help}" "${usage}" usage_at)
string(LENGTH "${usage}" usage_length)
math(EXPR rest_at "${usage_at} + ${usage_length}")
string(SUBSTRING "${help}" ${rest_at} -1 rest)
string(STRIP "${rest}" rest)
# "Usage: " and the indent below it are as wide; continued lines keep the rest
string(REGEX REPLACE "^Usage: " "       " usage "${usage}")
string(REGEX REPLACE "(^|\n)       " "\\1" usage "${usage}")
string(REGEX MATCHALL "(^|\n)karnova [a-z][a-z-]*" subcommands "${usage}")
# a subcommand of several usage lines gets one section
list(TRANSFORM subcommands REPLACE "^\n" "")
list(REMOVE_DUPLICATES subcommands)

take_paragraph("${rest}" "Options:" options rest)
take_paragraph("${rest}" "Files:" files rest)
take_paragraph("${rest}" "Exit status:" exit_status rest)
take_paragraph("${rest}" "Run 'karnova" pointer rest) # the sections below say it

roff(summary_roff "${summary}")
roff(usage_roff "${usage}")
string(REGEX REPLACE "(^|\n)karnova" "\\1\\\\fBkarnova\\\\fR" usage_roff "${usage_roff}")
help_roff(description_roff "${rest}")
help_roff(options_roff "${options}")
help_roff(files_roff "${files}")
help_roff(exit_roff "${exit_status}")

set(page ".TH KARNOVA 1 \"\" \"${version}\" \"User Commands\"\n.nh\n") # no hyphens in option names
string(APPEND page ".SH NAME\nkarnova \\- ${summary_roff}\n")
string(APPEND page ".SH SYNOPSIS\n.nf\n${usage_roff}\n.fi\n")
string(APPEND page ".SH DESCRIPTION\n${description_roff}")
string(APPEND page ".SH OPTIONS\n${options_roff}")
foreach(line IN LISTS subcommands)
  string(REGEX REPLACE "^\n?karnova " "" name "${line}")
  karnova_output(sub_help ${name} --help)
  help_roff(sub_roff "${sub_help}")
  string(TOUPPER "${name}" upper)
  string(APPEND page ".SH \"KARNOVA ${upper}\"\n${sub_roff}")
endforeach()
string(APPEND page ".SH FILES\n${files_roff}")
string(APPEND page ".SH \"EXIT STATUS\"\n${exit_roff}")

get_filename_component(folder "${OUTPUT}" DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE "${plain}" "${page}")
execute_process(COMMAND ${GZIP} -9nf "${plain}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed: ${rc}")
endif()
