# Another project that uses the installed library (copied as CMakeLists.txt by install_test.sh).
cmake_minimum_required(VERSION 3.25)
project(sevlit_host LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Sevlit 1.1 REQUIRED)
message(STATUS "Sevlit library file: ${Sevlit_LIBRARY_FILE}")
message(STATUS "Sevlit regsvr: ${Sevlit_REGSVR}")
message(STATUS "Sevlit headers: ${Sevlit_INCLUDE_DIR}")
add_executable(host host.cpp)
target_link_libraries(host PRIVATE Sevlit::platform)
target_compile_definitions(host PRIVATE SEVLIT_LIBRARY_FILE="${Sevlit_LIBRARY_FILE}")
# Every installed header on its own, from the prefix alone: what a host includes is whole
# (built by install_test.sh as a step of its own).
file(GLOB_RECURSE installed_headers RELATIVE "${Sevlit_INCLUDE_DIR}" "${Sevlit_INCLUDE_DIR}/*.h")
list(LENGTH installed_headers header_count)
message(STATUS "Sevlit installed headers: ${header_count}")
set(header_sources "")
foreach(header IN LISTS installed_headers)
  string(MAKE_C_IDENTIFIER "${header}" name)
  file(WRITE "${CMAKE_BINARY_DIR}/headers/${name}.cpp" "#include \"${header}\"\n")
  list(APPEND header_sources "${CMAKE_BINARY_DIR}/headers/${name}.cpp")
endforeach()
add_library(installed_headers OBJECT EXCLUDE_FROM_ALL ${header_sources})
target_link_libraries(installed_headers PRIVATE Sevlit::Widgets)
# The imported regsvr, on the imported library file.
add_custom_target(version_record COMMAND Sevlit::regsvr --version $<TARGET_FILE:Sevlit::Sevlit>)

# The QML module, where the package says it is: quick_check loads a QML file with the four types
# from there.
find_package(Qt6 QUIET COMPONENTS Quick Qml)
if(Sevlit_QML_IMPORT_DIR AND Qt6Quick_FOUND)
  message(STATUS "Sevlit QML modules: ${Sevlit_QML_IMPORT_DIR}")
  add_executable(quick_check quick_check.cpp)
  target_link_libraries(quick_check PRIVATE Qt6::Quick Qt6::Qml)
  target_compile_definitions(quick_check PRIVATE SEVLIT_QML_IMPORT_DIR="${Sevlit_QML_IMPORT_DIR}")
endif()
