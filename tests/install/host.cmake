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
# The imported regsvr, on the imported library file.
add_custom_target(version_record COMMAND Sevlit::regsvr --version $<TARGET_FILE:Sevlit::Sevlit>)
