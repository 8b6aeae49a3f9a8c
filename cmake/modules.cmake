set(VARNELT_STANDARD_HEADERS
    <algorithm> <array> <chrono> <cmath> <cstdint> <deque> <filesystem> <functional> <map> <memory> <optional>
    <ranges> <set> <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>)

# Sets `out` to every source file below `folder`.
function(varnelt_sources out folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# varnelt_module(<name> [USES <module>...] [LIBRARIES <library>...])
# Makes the folder src/<name> a library. LIBRARIES stay private: no header shows them.
function(varnelt_module name)
    cmake_parse_arguments(PARSE_ARGV 1 module "" "" "USES;LIBRARIES")
    varnelt_sources(sources ${PROJECT_SOURCE_DIR}/src/${name})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${module_USES})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${module_USES} PRIVATE ${module_LIBRARIES})
    if(name MATCHES "^(platform|mvc)$")
        target_precompile_headers(${name} PRIVATE ${VARNELT_STANDARD_HEADERS})
    else()
        target_precompile_headers(${name} REUSE_FROM mvc)
    endif()
endfunction()

# Makes `target` wait for the packed artwork.
# The artwork's folder is defined after the modules, so the link waits until the whole project has been read.
function(varnelt_needs_app_folder target)
    # A deferred call reads its arguments when it runs, so the name is written into it now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL varnelt_link_app_folder ${target})")
endfunction()
function(varnelt_link_app_folder target)
    if(TARGET app-folder)
        add_dependencies(${target} app-folder)
    endif()
endfunction()
