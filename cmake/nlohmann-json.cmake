# nlohmann/json is header-only. The cross build takes Debian's headers through a folder that
# holds nothing else (all of /usr/include would bring in the Linux C library's headers).
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(nlohmann_json_dir ${CMAKE_BINARY_DIR}/nlohmann-json-include)
  file(MAKE_DIRECTORY ${nlohmann_json_dir})
  file(CREATE_LINK /usr/include/nlohmann ${nlohmann_json_dir}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${nlohmann_json_dir})
endif()
