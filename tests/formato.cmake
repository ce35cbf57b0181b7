# Fails, naming them, when a source file of the project is not as .clang-format writes it. Run by ctest:
#   cmake -DSOURCE_DIR=<tree> -P formato.cmake
# Other versions of clang-format lay some lines out otherwise: the one Debian ships (14) is the reference.
find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(NOT CLANG_FORMAT)
  message("clang-format not found: format check skipped (scripts/setup.sh installs it)")
  return()
endif()

file(GLOB_RECURSE fuentes LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/tests/*.h"
     "${SOURCE_DIR}/tools/*.cpp" "${SOURCE_DIR}/tools/*.h")
list(SORT fuentes)
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${fuentes}
                WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE resultado
                OUTPUT_VARIABLE salida
                ERROR_VARIABLE salida)
if(resultado EQUAL 0)
  return()
endif()

# Each change clang-format would make is reported as "file:line:col: error: ...": name each file once.
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" avisos "${salida}")
set(mal "")
foreach(aviso IN LISTS avisos)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" fichero "${aviso}")
  list(APPEND mal "${fichero}")
endforeach()
list(REMOVE_DUPLICATES mal)
if(NOT mal)
  message(FATAL_ERROR "clang-format failed:\n${salida}")
endif()
list(LENGTH mal n)
list(JOIN mal "\n  " lista)
message(FATAL_ERROR "${n} file(s) not formatted (clang-format -i <file> formats one):\n  ${lista}")
