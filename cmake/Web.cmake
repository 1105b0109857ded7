# The browser build, configured through emcmake (make web): the game and
# engine compiled to WebAssembly against the libraries that
# scripts/web-deps.sh builds from Debian's sources, and the site around it in
# <build>/site: the page, the script and the wasm, the packed resources, the
# web app manifest with its icons and the service worker.

set(VOSKET_WEB_PREFIX "" CACHE PATH "The WebAssembly libraries (the folder scripts/web-deps.sh prints)")
if(NOT VOSKET_WEB_PREFIX OR NOT EXISTS "${VOSKET_WEB_PREFIX}/.complete")
    message(FATAL_ERROR "VOSKET_WEB_PREFIX must name the libraries scripts/web-deps.sh built (make web does this)")
endif()
list(APPEND CMAKE_PREFIX_PATH "${VOSKET_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${VOSKET_WEB_PREFIX}")
# Emscripten's sysroot carries package files of its own ports (which would
# download their sources): name ours outright.
foreach(pkg SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype harfbuzz pugixml)
    set(${pkg}_DIR "${VOSKET_WEB_PREFIX}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
set(FREETYPE_INCLUDE_DIR_ft2build "${VOSKET_WEB_PREFIX}/include/freetype2" CACHE PATH "" FORCE)
set(FREETYPE_INCLUDE_DIR_freetype2 "${VOSKET_WEB_PREFIX}/include/freetype2" CACHE PATH "" FORCE)
set(FREETYPE_LIBRARY "${VOSKET_WEB_PREFIX}/lib/libfreetype.a" CACHE FILEPATH "" FORCE)

# Nothing but the game itself runs in the browser.
set(VOSKET_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(VOSKET_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(VOSKET_BUILD_TOOLS OFF CACHE BOOL "" FORCE)
set(VOSKET_FUZZ OFF CACHE BOOL "" FORCE)
set(VOSKET_SANITIZE OFF CACHE BOOL "" FORCE)

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image reads PNG and JPG with its own stb_image, yet its package file
# still asks for libpng and libjpeg; nothing links them.
foreach(unused JPEG::JPEG PNG::PNG)
    if(NOT TARGET ${unused})
        add_library(${unused} INTERFACE IMPORTED)
    endif()
endforeach()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)

# The SDL targets spell SDL.h without the SDL2/ folder, as pkg-config does on the desktop.
set(VOSKET_PLATFORM_LIBS SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
    SDL2::SDL2-static pugixml::pugixml)

# wasm-ld takes whole archives as GNU ld does; CMake's Emscripten platform
# does not say so.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The table layer reports malformed data with an exception, caught at start-up.
# WebAssembly's own exceptions (in every major browser since 2022): a call that may
# throw costs nothing until one is thrown, where Emscripten's emulation
# would route it through JavaScript, and the wasm is 0.25 MB smaller.
add_compile_options(-fwasm-exceptions)
# The coroutines come from libc++'s experimental header there (Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

find_program(VOSKET_PYTHON /usr/bin/python3 python3 REQUIRED)
set(VOSKET_FILE_PACKAGER "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
if(NOT EXISTS "${VOSKET_FILE_PACKAGER}")
    find_file(VOSKET_FILE_PACKAGER file_packager.py PATHS /usr/share/emscripten/tools NO_DEFAULT_PATH REQUIRED)
endif()

# The site: the game linked with its resources and fonts preloaded, then the
# page, manifest, icons and service worker keyed by all of it.
function(vosket_web_site target)
    set(site "${CMAKE_BINARY_DIR}/site")
    set(page "${CMAKE_SOURCE_DIR}/src/platform/web/site")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
    # SDL's audio and main loop call these runtime helpers, which Emscripten's
    # own SDL port would have brought in (a file: the names start with $).
    file(WRITE "${CMAKE_BINARY_DIR}/runtime-helpers.rsp"
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

    # The Noto faces subset to the characters of the tables, templates and
    # the game's fixed texts: a base set and one per CJK language.
    file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
        "${CMAKE_SOURCE_DIR}/resources/*.xml" "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
    set(fonts "${CMAKE_BINARY_DIR}/fonts")
    add_custom_command(OUTPUT "${fonts}/.stamp"
        COMMAND "${VOSKET_PYTHON}" "${CMAKE_SOURCE_DIR}/scripts/web/subset_fonts.py" "${fonts}" "${CMAKE_SOURCE_DIR}"
        COMMAND "${CMAKE_COMMAND}" -E touch "${fonts}/.stamp"
        DEPENDS ${text_sources} "${CMAKE_SOURCE_DIR}/scripts/web/subset_fonts.py"
        COMMENT "Subsetting the Noto faces to the game's characters"
        VERBATIM)

    # resources/ (notes left behind) as a phone fetches it: sounds and the
    # movie re-encoded for the web, what the first stage needs packed into
    # vosket.data (at /resources, /fonts and /pieces.txt), the rest as
    # pieces in site/pieces/ that the page fetches while the player plays.
    # The game relinks when any of it changes.
    file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/*")
    list(FILTER resource_files EXCLUDE REGEX "\\.md$")
    set(staged "${CMAKE_BINARY_DIR}/staged")
    add_custom_command(OUTPUT "${staged}/.stamp"
        COMMAND "${VOSKET_PYTHON}" "${CMAKE_SOURCE_DIR}/scripts/web/stage_resources.py"
            "${CMAKE_SOURCE_DIR}" "${fonts}" "${staged}" "${site}"
        COMMAND "${CMAKE_COMMAND}" -E touch "${staged}/.stamp"
        DEPENDS ${resource_files} "${fonts}/.stamp" "${CMAKE_SOURCE_DIR}/scripts/web/stage_resources.py"
        COMMENT "The resources for the web: re-encoded, split into the start and the pieces after it"
        VERBATIM)
    add_custom_target(web_resources DEPENDS "${staged}/.stamp")
    add_dependencies(${target} web_resources)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${staged}/.stamp")

    # The bridge to the page (PageBridge.h): the game's calls to the page in
    # one JavaScript library, the page's calls into the game exported by the
    # names the header marks. Either side missing fails the link.
    set(bridge "${CMAKE_SOURCE_DIR}/src/platform/web/PageBridge")
    file(STRINGS "${bridge}.h" from_page REGEX "^VOSKET_FROM_PAGE ")
    set(exports _main)
    foreach(line ${from_page})
        string(REGEX MATCH "(vosket_web_[a-z_]+)\\(" name "${line}")
        list(APPEND exports "_${CMAKE_MATCH_1}")
    endforeach()
    list(JOIN exports "," exports)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${bridge}.js")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${bridge}.h")

    target_link_options(${target} PRIVATE
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=64MB
        -sFORCE_FILESYSTEM=1
        -sEXIT_RUNTIME=0
        -sENVIRONMENT=web
        -sMIN_WEBGL_VERSION=1
        -sMAX_WEBGL_VERSION=2
        -sEXPORTED_RUNTIME_METHODS=FS,callMain,ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8
        -sEXPORTED_FUNCTIONS=${exports}
        "SHELL:--js-library ${bridge}.js"
        "@${CMAKE_BINARY_DIR}/runtime-helpers.rsp"
        "SHELL:--preload-file ${staged}/start/resources@/resources"
        "SHELL:--preload-file ${staged}/start/fonts@/fonts"
        "SHELL:--preload-file ${staged}/start/pieces.txt@/pieces.txt")

    file(GLOB page_sources CONFIGURE_DEPENDS "${page}/*")
    set(icon "${CMAKE_SOURCE_DIR}/resources/Textures/Icon/app_icon.svg")
    add_custom_command(OUTPUT "${site}/sw.js"
        COMMAND "${VOSKET_PYTHON}" "${CMAKE_SOURCE_DIR}/scripts/web/finish_site.py" "${site}" "${page}" "${icon}"
        DEPENDS ${target} ${page_sources} "${icon}" "${CMAKE_SOURCE_DIR}/scripts/web/finish_site.py"
        COMMENT "The page, manifest, icons and service worker"
        VERBATIM)
    add_custom_target(site ALL DEPENDS "${site}/sw.js")
endfunction()
