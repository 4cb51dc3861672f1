# nlohmann/json, header-only, as the target tunesafe_json. It is found in the build machine's
# /usr/include; the Windows build must not see the rest of that folder, so every build gets a
# folder of its own that holds the library's headers alone.
if(NOT TARGET tunesafe_json)
  find_path(TUNESAFE_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(tunesafe_json_include ${CMAKE_BINARY_DIR}/json-include)
  file(MAKE_DIRECTORY ${tunesafe_json_include})
  if(NOT EXISTS ${tunesafe_json_include}/nlohmann)
    file(CREATE_LINK ${TUNESAFE_JSON_DIR}/nlohmann ${tunesafe_json_include}/nlohmann SYMBOLIC)
  endif()
  add_library(tunesafe_json INTERFACE)
  target_include_directories(tunesafe_json SYSTEM INTERFACE ${tunesafe_json_include})
endif()
