# Writes the manual page of a command-line tool from its own --help text, so
# the two never disagree, and compresses it as Debian wants it.
# cmake -DTOOL=<program> -DNAME=<name> -DSUMMARY=<one line> -DVERSION=<v> -DOUT=<file.1> -P man_page.cmake
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help failed (${rc})")
endif()

# roff: a backslash is written \e; a line starting with . or ' would be a request.
string(REPLACE "\\" "\\e" help "${help}")
set(help "\n${help}")
string(REPLACE "\n." "\n\\&." help "${help}")
string(REPLACE "\n'" "\n\\&'" help "${help}")
string(SUBSTRING "${help}" 1 -1 help)
# The first line is the usage line: it becomes the synopsis.
string(REGEX MATCH "^Usage: [^ \n]+ ?([^\n]*)\n" usage "${help}")
set(args "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^Usage: [^\n]*\n" "" body "${help}")
# Options are minus signs, not hyphens.
string(REPLACE "-" "\\-" args "${args}")
string(REPLACE "-" "\\-" body "${body}")
string(REPLACE "-" "\\-" summary "${SUMMARY}")
string(TOUPPER "${NAME}" title)
set(seeAlso "")
foreach(other kt5530 kt5530ctl kt5530-sim)
  if(NOT other STREQUAL NAME)
    string(REPLACE "-" "\\-" other "${other}")
    string(APPEND seeAlso ".BR ${other} (1)\n")
  endif()
endforeach()

file(WRITE ${OUT}
".TH ${title} 1 \"\" \"kt5530 ${VERSION}\" \"User Commands\"
.SH NAME
${NAME} \\- ${summary}
.SH SYNOPSIS
.B ${NAME}
${args}
.SH DESCRIPTION
.nf
${body}.fi
.SH SEE ALSO
${seeAlso}")
execute_process(COMMAND gzip -9nf ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip ${OUT} failed")
endif()
