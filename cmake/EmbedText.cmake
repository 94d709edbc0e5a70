# SPDX-License-Identifier: MIT
# Writes a C++ source that gives the text of a file as a std::string_view, so that data a
# program needs is part of it and cannot go missing: cmake -DINPUT=FILE -DOUTPUT=SOURCE
# -DFUNCTION=NAME -P EmbedText.cmake. The function is declared in namespace vaskor.
file(READ "${INPUT}" text)
set(delimiter "vaskor_text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} holds the raw string delimiter ${delimiter}")
endif()
file(WRITE "${OUTPUT}.new" "// Written by cmake/EmbedText.cmake from ${INPUT}; do not edit.
#include <string_view>

namespace vaskor {

std::string_view ${FUNCTION}() {
    return R\"${delimiter}(${text})${delimiter}\";
}

} // namespace vaskor
")
# Only a changed text rebuilds what uses it.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
