# Scenario suites: bash scripts that drive the real Tunesafe.exe under Xvfb + Wine through the
# shared library scripts/lib/harness.sh.
#
# tunesafe_add_scenario_suite(LABEL PREFIX TOOL TIMEOUT [EXTRA target...])
# registers every PREFIX*.sh of the calling folder (its *_lib.sh aside) as a test labelled
# LABEL, run as
#   <script> Tunesafe.exe <TOOL's file> probe.exe <build>/LABEL-artifacts [EXTRA's files...]
# when Tunesafe, the probe, TOOL and every EXTRA target exist. Exit code 77 marks a test
# skipped: the machine lacks what it needs (the test says which).
function(tunesafe_add_scenario_suite label prefix tool timeout)
  set(extras ${ARGN})
  list(REMOVE_ITEM extras EXTRA)
  set(extra_files "")
  foreach(target Tunesafe tunesafe_probe ${tool} ${extras})
    if(NOT TARGET ${target})
      return()
    endif()
    if(target IN_LIST extras)
      list(APPEND extra_files $<TARGET_FILE:${target}>)
    endif()
  endforeach()
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}*.sh)
  list(FILTER scripts EXCLUDE REGEX "_lib\\.sh$")
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME ${name}
             COMMAND bash ${script} $<TARGET_FILE:Tunesafe> $<TARGET_FILE:${tool}>
                     $<TARGET_FILE:tunesafe_probe> ${CMAKE_BINARY_DIR}/${label}-artifacts
                     ${extra_files})
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE TIMEOUT ${timeout} LABELS ${label}
                                            SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
