# Writes the man page from the command's own help texts:
#   cmake -DKARNOVA=... -DGZIP=... -DOUTPUT=karnova.1.gz -P ManPage.cmake
# NAME and DESCRIPTION come from "karnova --help", SYNOPSIS from its usage
# lines, and each subcommand named there ("karnova simplify ...") gets a
# section holding its own "--help" text as printed.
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

roff(summary_roff "${summary}")
roff(first_roff "${first}")
roff(rest_roff "${rest}")
roff(usage_roff "${usage}")
string(REGEX REPLACE "(^|\n)karnova" "\\1\\\\fBkarnova\\\\fR" usage_roff "${usage_roff}")

set(page ".TH KARNOVA 1 \"\" \"${version}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nkarnova \\- ${summary_roff}\n")
string(APPEND page ".SH SYNOPSIS\n.nf\n${usage_roff}\n.fi\n")
string(APPEND page ".SH DESCRIPTION\n${first_roff}\n.PP\n${rest_roff}\n")
foreach(line IN LISTS subcommands)
  string(REGEX REPLACE "^\n?karnova " "" name "${line}")
  karnova_output(sub_help ${name} --help)
  roff(sub_roff "${sub_help}")
  string(TOUPPER "${name}" upper)
  string(APPEND page ".SH \"KARNOVA ${upper}\"\n.nf\n${sub_roff}.fi\n")
endforeach()

get_filename_component(folder "${OUTPUT}" DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE "${plain}" "${page}")
execute_process(COMMAND ${GZIP} -9nf "${plain}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed: ${rc}")
endif()
