# Run by ctest: registers one test per GoogleTest suite of a test program, so that a suite's tests share one process
# (its start-up is most of a short test's time). SURCANO_EXE, SURCANO_ENV, SURCANO_TIMEOUT and SURCANO_CMAKE are set by the caller.
set(list_file "${SURCANO_EXE}.suites.cmake")
if(NOT EXISTS "${SURCANO_EXE}")
  # Not built (a folder where only the benchmarks were): one test under the program's name, which ctest reports as
  # not run, so that a run of the tests shows it and a run of the benchmarks alone goes on.
  get_filename_component(program "${SURCANO_EXE}" NAME)
  add_test("${program}" "${SURCANO_EXE}")
elseif(NOT EXISTS "${list_file}" OR "${SURCANO_EXE}" IS_NEWER_THAN "${list_file}" OR
       "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${list_file}")
  execute_process(COMMAND "${SURCANO_CMAKE}" -E env ${SURCANO_ENV} "${SURCANO_EXE}" --gtest_list_tests
                  OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${SURCANO_EXE} --gtest_list_tests failed (${rc}): ${err}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "")
  set(suite "")
  set(count 0)
  macro(close_suite)
    if(suite)
      math(EXPR timeout "${count} * 60")
      if(timeout LESS ${SURCANO_TIMEOUT})
        set(timeout ${SURCANO_TIMEOUT})
      endif()
      # A suite whose tests all skipped (a drive that cannot be mounted) is shown skipped, not passed; one with a
      # failure fails, whatever skipped (TestEnv::exitCode).
      string(APPEND script "add_test([==[${suite}]==] [==[${SURCANO_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
             "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT [==[${SURCANO_ENV}]==] TIMEOUT ${timeout} "
             "SKIP_RETURN_CODE 77)\n")
    endif()
  endmacro()
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      close_suite()
      set(suite "${CMAKE_MATCH_1}")
      set(count 0)
    elseif(line MATCHES "^  [^ ]")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  close_suite()
  file(WRITE "${list_file}" "${script}")
endif()
if(EXISTS "${list_file}")
  include("${list_file}")
endif()
